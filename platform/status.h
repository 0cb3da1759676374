#pragma once
// The outcome of loading or writing files, one type for every room of the
// tool and every command: ok, or a failure with the exit status it gives
// (exit_status.h) and what to tell the author.
//
// A failure's message is kept as lines, each in three parts around the path
// it concerns: the path stays the file system's raw bytes (any byte but NUL
// and '/' may stand in a file name), and the one reporter of the tool shows
// it escaped for a terminal. The text around it is UTF-8 and safe as it
// stands.

#include <string>
#include <utility>
#include <vector>

#include "platform/exit_status.h"

namespace platform {

// One line of a failure: "LEAD PATH REST", e.g. "cannot write " + path +
// ": No space left on device", or path + ": no such file".
struct StatusLine {
  std::string lead;  // before the path
  std::string path;  // raw bytes; empty when the line names no path
  std::string rest;  // after the path
};

struct Status {
  int exit_status = kExitClean;
  std::vector<StatusLine> lines;
  // Text already in its terminal form (a rendered diagnostic), shown after
  // the lines as it stands.
  std::string rendered;

  bool ok() const { return exit_status == kExitClean; }

  // A failure of one line: a message that names no path, path + rest, or
  // lead + path + rest.
  static Status failure(int exit_status, std::string message) {
    return {exit_status, {{std::move(message), {}, {}}}, {}};
  }
  static Status failure(int exit_status, std::string path, std::string rest) {
    return {exit_status, {{{}, std::move(path), std::move(rest)}}, {}};
  }
  static Status failure(int exit_status, std::string lead, std::string path, std::string rest) {
    return {exit_status, {{std::move(lead), std::move(path), std::move(rest)}}, {}};
  }

  // The message with its paths unescaped, for a reader that escapes text
  // of its own (the JSON of the live viewer): the lines joined by "; ".
  std::string raw_text() const {
    std::string text;
    for (const StatusLine& line : lines) text += (text.empty() ? "" : "; ") + line.lead + line.path + line.rest;
    return text;
  }
};

}  // namespace platform
