#pragma once
// Files an author may have edited since a command last wrote them: the
// description texts, the documents, the editor files. Every command that
// writes such files goes through write_author_files, which never replaces a
// file whose bytes differ from the new ones unless told to (--force), and
// writes the files as one set.

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tools {

// One file to write: its path and its whole content.
struct AuthorFile {
  std::string path;
  std::string bytes;
};

// How a command writes its files.
struct AuthorFilesWriting {
  // How to go on besides --force, after "give --force to replace them, or":
  // "another DIR".
  std::string_view elsewhere;
  bool force = false;
};

// The help of the --force option, the same in every command that has it.
inline constexpr const char* kForceHelp =
    "Replace files that hold other bytes (edited ones) instead of refusing; the set is still written as one";

// Writes files as one set: every new file to a temporary beside its target,
// then all renamed into place (platform::OutputSet), the folders they need
// made first. A file that already holds exactly its new bytes is no
// conflict and is left as it is. Without force, any file that holds other
// bytes stops the whole set before anything is written: the failure names
// each one, with how to go on, and its exit status is kExitCantCreate
// (platform/exit_status.h). Other failures: kExitStopped when a file cannot
// be read or written (nothing written), kExitPartialOutput when the renames
// stopped part-way (the rendered text names the new files).
platform::Status write_author_files(const std::vector<AuthorFile>& files, const AuthorFilesWriting& how);

}  // namespace tools
