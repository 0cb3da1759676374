/*
 * Prints each status line with its path escaped for a terminal, then the pre-rendered text, and
 * returns the status's exit code.
 */
#include "tools/report.h"

#include <ostream>

#include "text/escape.h"

namespace tools {

std::string shown_path(std::string_view path) { return text::terminal_path(path); }

int report(std::ostream& err, std::string_view command, const platform::Status& status) {
  for (const platform::StatusLine& line : status.lines) {
    err << command << ": " << line.lead << shown_path(line.path) << line.rest << '\n';
  }
  err << status.rendered;
  return status.exit_status;
}

}  // namespace tools
