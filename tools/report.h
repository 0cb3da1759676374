#pragma once
// The one way a command tells the author about a file: every message of
// the tool that names a path goes through report, which shows the path
// escaped for a terminal (a file name may hold control bytes or bytes that
// are no UTF-8, and those must not drive the terminal), after the command
// that speaks: "scenario_tool plot: cannot write PATH: reason".

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace tools {

// A path as a message shows it: its UTF-8 characters, every other byte and
// every control as \xNN.
std::string shown_path(std::string_view path);

// Writes each line of a failure as "COMMAND: LEAD PATH REST" on err (the
// path shown by shown_path), then its rendered text as it stands. command
// is the whole name, "scenario_tool plot". Returns the failure's exit
// status; an ok status writes nothing and returns kExitClean.
int report(std::ostream& err, std::string_view command, const platform::Status& status);

}  // namespace tools
