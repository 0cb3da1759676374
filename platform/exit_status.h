#pragma once
// The exit statuses of both programs and every command of the tool, in one
// place: a script that runs them tells the outcomes apart by these numbers.

namespace platform {

inline constexpr int kExitClean = 0;
inline constexpr int kExitRecorded = 1;       // compiled and written, an error kind recorded
inline constexpr int kExitStopped = 2;        // stopped without output
inline constexpr int kExitPartialOutput = 3;  // the output set only partly replaced
inline constexpr int kExitUsage = 64;
// A file an author may have edited stands where the command would write, with
// other bytes; nothing written (EX_CANTCREAT).
inline constexpr int kExitCantCreate = 73;
inline constexpr int kExitUnavailable = 69;  // serve: the port cannot be listened on

}  // namespace platform
