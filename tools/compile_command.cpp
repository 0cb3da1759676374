/*
 * Implements the compile command, which turns a line and a train description into binary files in
 * an output folder. run_compile settles the scenario identifier and then the train identifier,
 * where a typed option wins over the file name and the train file's name is matched against the
 * scenario identifier as typed. It then settles the silenced warning rules and checks that the
 * output folder exists, and only after that reads the sources and compiles. A compile that
 * recorded an error still writes its files, and incomplete_set_summary writes the last line saying
 * what they lack. compile_command binds the CLI options to run_compile through a shared
 * CompileOptions.
 */
#include <filesystem>
#include <memory>
#include <ostream>

#include "compiler/compile.h"
#include "naming/file_names.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "authoring/hints.h"
#include "tools/identifiers.h"
#include "text/escape.h"

namespace tools {

using naming::scenario_id_from_line_name;
using naming::train_id_from_train_name;

namespace {

// Settles one identifier: the option when given, else the one the file
// name gives. Prints why when neither serves.
std::optional<std::string> settle_identifier(const std::optional<std::string>& typed,
                                             const std::optional<std::string>& from_name,
                                             const char* option, std::ostream& err) {
  // Only when both are absent is there nothing to try. A given option always wins over the file
  // name, even when the name would have served.
  if (!typed && !from_name) {
    err << "scenario_tool compile: the file names do not follow the naming rule; give " << option << '\n';
    return std::nullopt;
  }
  // Whichever text is chosen still goes through typed_identifier, which may refuse it and leave
  // nothing.
  return typed_identifier(typed ? *typed : *from_name, "scenario_tool compile", option, err);
}

// The last line of a compile that recorded an error kind: the files are
// written all the same, so it says that they are incomplete and from where,
// rather than "compiled".
std::string incomplete_set_summary(const compiler::CompileReport& report, const std::string& folder) {
  const compiler::Diagnostic& error = *report.recorded;
  std::vector<std::string> gaps;
  for (const auto& [file, line] : report.stopped) {
    gaps.push_back(line > 0 ? "the reading of " + file + " stopped at line " + std::to_string(line) +
                                  ": nothing after it is in the files"
                            : file + " was not read: nothing of it is in the files");
  }
  // When no stop was recorded, the gap is worked out from the recorded error alone: first by its
  // line, then by whether its kind is a route error.
  if (gaps.empty()) {
    const std::string record = "the record at line " + std::to_string(error.line) + " of " + error.file;
    if (error.line <= 0) {
      gaps.push_back(error.file + " was not read: nothing of it is in the files");
    } else if (compiler::is_route_error(error.kind)) {
      gaps.push_back("the route lacks a lowering point that " + record + " needs");
    } else {
      gaps.push_back(record + " is not in the files as written");
    }
  }
  // The folder passes through terminal_path, so any control byte in it reaches the terminal as
  // \xNN.
  std::string text = "scenario_tool compile: wrote an incomplete set into " + text::terminal_path(folder) + ": ";
  for (std::size_t i = 0; i < gaps.size(); ++i) text += (i > 0 ? "; " : "") + gaps[i];
  // The recorded kind is named by its number, so the user can look it up with the explain hint.
  return text + " (error " + std::to_string(compiler::number(error.kind)) + "); fix it and compile again\n";
}

}  // namespace

int run_compile(const CompileOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> scenario_from_name = scenario_id_from_line_name(options.line_path);
  const auto scenario_id = settle_identifier(options.scenario_id, scenario_from_name, "--scenario-id", err);
  if (!scenario_id) return kExitUsage;
  // The train file's name is matched against the scenario identifier as typed.
  const std::string typed_scenario = options.scenario_id ? *options.scenario_id : *scenario_from_name;
  const std::optional<std::string> train_from_name = train_id_from_train_name(options.train_path, typed_scenario);
  const auto train_id = settle_identifier(options.train_id, train_from_name, "--train-id", err);
  if (!train_id) return kExitUsage;

  // A file that cannot be read is the compile's to report: kLineMissing for the
  // line description (no file written), kReadingFailure for the train description
  // (the files written from the line alone).
  const auto silenced = rules_turned_off(options.no_warn, "scenario_tool compile", err);
  // This runs after both identifiers are settled, so an identifier problem is reported before a
  // bad -W name.
  if (!silenced) return kExitUsage;
  // A folder that is not there is told in one sentence, before anything is
  // compiled; the compile itself never makes one.
  std::error_code no_folder;
  // The error_code overload does not throw, so a failed lookup also counts as not a folder.
  if (!std::filesystem::is_directory(options.output_folder, no_folder)) {
    // exists only chooses the wording: in both cases nothing is compiled and the run ends with
    // kExitStopped.
    const bool exists = std::filesystem::exists(options.output_folder, no_folder);
    err << "scenario_tool compile: the output folder " << text::terminal_path(options.output_folder)
        << (exists ? " is not a folder" : " does not exist") << "; nothing written; make it first or give another "
        << "with -o\n";
    return kExitStopped;
  }
  const compiler::DescriptionFiles files{options.line_path, options.train_path, /*consume=*/false};
  compiler::CompileRequest request;
  request.silenced = *silenced;
  request.output_folder = options.output_folder;
  request.scenario_id = *scenario_id;
  request.train_id = *train_id;
  request.j = options.no_plan ? 0 : 1;
  // The sources are read with consume off, the same way the check command reads them.
  request.sources = compiler::read_sources(files);

  compiler::CompiledModel model;
  // memorizza_percorso fills model and returns the status, the report and the exit status that are
  // used below.
  const compiler::CompileResult result = compiler::memorizza_percorso(model, request);
  // The outcome is described on err for every status, with the explain and check hints, before any
  // final line.
  err << compiler::describe_outcome(result, {explain_hint, kCheckHint});
  // A set that was written while an error was recorded ends with the incomplete-set summary
  // instead of the "compiled" line, so that last line never claims a clean compile.
  if (result.status == compiler::CompileStatus::kWritten && result.report.recorded) {
    err << incomplete_set_summary(result.report, options.output_folder);
  } else if (result.status == compiler::CompileStatus::kWritten) {
    out << "compiled " << options.line_path << " and " << options.train_path << " into " << options.output_folder
        << '\n';
  }
  // Apart from the usage and missing-folder exits above, the exit status comes from the compile
  // result.
  return result.exit_status();
}

// The command line of `scenario_tool compile`.
Command compile_command() {
  return {"compile",
          "Compile a line and a train description into the three binary files; the inputs are left as they are.",
          [](CLI::App& command) {
            // The options are shared with the runner lambda so that the values the parser fills in
            // are still there when the command runs.
            auto options = std::make_shared<CompileOptions>();
            command.add_option("LINE", options->line_path, "Line description file (S_linea.txt)")->required();
            command.add_option("TRAIN", options->train_path, "Train description file (S_T-.txt)")->required();
            // capture_default_str shows the default "." in the help text.
            command.add_option("-o,--output", options->output_folder, "Folder for the binary files")
                ->capture_default_str();
            command.add_option("--scenario-id", options->scenario_id,
                               "Scenario identifier S (default: from LINE's name, S_linea.txt)");
            command.add_option("--train-id", options->train_id,
                               "Train identifier T (default: from TRAIN's name, S_T-.txt)");
            command.add_flag("--no-plan", options->no_plan, "No track plan and no line data file");
            command.add_option("-W,--no-warn", options->no_warn, kNoWarnHelp)->allow_extra_args(false);
            // The footer's exit statuses must be kept in step with the early returns of
            // run_compile and with result.exit_status().
            command.footer("With an error kind recorded the files are still written, as the format wants, but "
                           "they hold only what was read before the error: the last line says so and where the "
                           "reading stopped. The output folder must exist.\n"
                           "Exit status: 0 compiled cleanly, 1 an error kind recorded (an incomplete set written), "
                           "2 stopped without output (every earlier file unchanged; a missing output folder too), "
                           "3 the new files only partly renamed into place (the message says which are new; "
                           "compile again), 64 bad usage.");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_compile(*options, out, err);
            });
          }};
}

}  // namespace tools
