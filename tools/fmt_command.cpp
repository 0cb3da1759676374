/*
 * Rewrites description files into the formatter's layout, or with --check only lists the ones that
 * would change. For each path, run_fmt reads the text, formats it with format_description and the
 * description kind description_of_file finds, and leaves a file whose formatted text equals the
 * original alone. A file that cannot be read or written is reported and skipped, and the rest are
 * still done. The exit status is then kExitStopped; otherwise it is kExitRecorded when --check
 * found a change, else kExitClean.
 */
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "authoring/formatter.h"
#include "tools/report.h"

namespace tools {
namespace {

using platform::Status;

constexpr std::string_view kCommand = "scenario_tool fmt";

// Reads the whole file without a size bound; a missing file becomes its own failure, separate from
// a read error.
Status read_description(const std::string& path, std::string& text) {
  try {
    std::optional<std::string> bytes = platform::read_file(path);
    if (!bytes) return Status::failure(kExitStopped, path, " does not exist");
    text = std::move(*bytes);
    return {};
  } catch (const platform::FileError& error) {
    return Status::failure(kExitStopped, "cannot read ", path, ": " + error.reason());
  }
}

// Any write failure platform::rewrite_file throws as FileError becomes a kExitStopped status that
// names the path.
Status rewrite_description(const std::string& path, const std::string& text) {
  try {
    platform::rewrite_file(path, text);
    return {};
  } catch (const platform::FileError& error) {
    return Status::failure(kExitStopped, "cannot write ", path, ": " + error.reason());
  }
}

}  // namespace

int run_fmt(const FmtOptions& options, std::ostream& out, std::ostream& err) {
  // A read or write failure outranks a change found by --check: the command then exits with
  // kExitStopped, not kExitRecorded.
  bool failed = false;
  bool would_change = false;
  for (const std::string& path : options.files) {
    std::string text;
    if (const Status read = read_description(path, text); !read.ok()) {
      report(err, kCommand, read);
      failed = true;
      continue;
    }
    const std::string formatted = format_description(text, description_of_file(path, text));
    // A file already in the layout is not touched: its time stays too.
    if (formatted == text) continue;
    // With --check the path is listed and the file is left untouched.
    if (options.check) {
      out << shown_path(path) << '\n';
      would_change = true;
      continue;
    }
    if (const Status written = rewrite_description(path, formatted); !written.ok()) {
      report(err, kCommand, written);
      failed = true;
      continue;
    }
    out << "formatted " << shown_path(path) << '\n';
  }
  // Only after every file has been tried is the exit status decided.
  if (failed) return kExitStopped;
  return would_change ? kExitRecorded : kExitClean;
}

// The command line of `scenario_tool fmt`.
Command fmt_command() {
  return {"fmt",
          "Rewrite description files in the canonical layout (one record a line, aligned fields, CR LF), "
          "changing nothing the compile reads.",
          [](CLI::App& command) {
            // Shared so that the runner keeps the parsed file list and flag alive until the
            // command runs.
            auto options = std::make_shared<FmtOptions>();
            command.add_option("FILE", options->files, "Line or train description file (S_linea.txt, S_T-.txt)")
                ->required();
            command.add_flag("--check", options->check,
                             "Write nothing: list the files that would change, and exit with status 1 if any "
                             "would");
            command.footer(
                "A file named S_linea.txt is a line description and one named S_T-.txt a train description; "
                "another name is told by its records. Only a file that changes is written, whole, through a "
                "temporary file beside it, keeping its permissions. Lines the compile passes over, records of "
                "another shape, lines with a warning or an error, and the text before [generale] stay as they "
                "are.\n"
                "Exit status: 0 done (or, with --check, nothing would change), 1 with --check: a file would "
                "change, 2 a file could not be read or written (the others are still done), 64 bad usage.");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_fmt(*options, out, err);
            });
          }};
}

}  // namespace tools
