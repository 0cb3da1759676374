/*
 * Implements the check command. It reads both description files without consuming them, runs the
 * compiler's checks, and reports every diagnostic either as gcc-style text with counts or as JSON.
 * run_check turns the result into an exit status. check_command binds the CLI options to run_check
 * through a CommandRunner closure, which holds the same options object that the parser fills.
 */
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/check.h"
#include "compiler/parser.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "authoring/diagnostic_json.h"
#include "authoring/hints.h"

namespace tools {
namespace {

std::string counted(std::size_t count, const char* word) {
  // counted(1, "error") gives "1 error", and counted(0, "error") gives "0 errors".
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

int run_check(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  // The CLI validator already limits --format, but run_check accepts any CheckOptions, so it
  // repeats the test and treats any other value as bad usage.
  if (options.format != "text" && options.format != "json") {
    err << "scenario_tool check: --format is text or json, not '" << options.format << "'\n";
    return kExitUsage;
  }
  // An empty result means a -W name was refused, and the run ends as bad usage before any file is
  // read.
  const auto silenced = rules_turned_off(options.no_warn, "scenario_tool check", err);
  if (!silenced) return kExitUsage;
  const compiler::DescriptionFiles files{options.line_path, options.train_path, /*consume=*/false};
  const compiler::CheckResult result = compiler::check_descriptions(compiler::read_sources(files), *silenced);
  if (options.format == "json") {
    out << diagnostics_json(result.diagnostics).dump(2) << '\n';
  } else {
    for (const compiler::Diagnostic& diagnostic : result.diagnostics)
      out << compiler::render_diagnostic(diagnostic, explain_hint);
    // Diagnostics beyond those listed are only counted, for example "3 more diagnostics not
    // shown".
    if (result.dropped > 0) out << counted(result.dropped, "more diagnostic") << " not shown\n";
    out << counted(result.errors, "error") << ", " << counted(result.warnings, "warning") << '\n';
  }
  // Swapped files fail the run even when no error is counted. Warnings fail it only with
  // --warnings-as-errors.
  const bool failed =
      result.errors > 0 || result.files_swapped || (options.warnings_as_errors && result.warnings > 0);
  return failed ? kExitRecorded : kExitClean;
}

// The command line of `scenario_tool check`.
Command check_command() {
  return {"check",
          "Report every problem of a line and a train description in one run: errors, warnings, the field at "
          "fault. Writes no file.",
          [](CLI::App& command) {
            // The options are held by shared_ptr so that the runner lambda below keeps alive the
            // object the parser writes into after this setup returns.
            auto options = std::make_shared<CheckOptions>();
            command.add_option("LINE", options->line_path, "Line description file (S_linea.txt)")->required();
            command.add_option("TRAIN", options->train_path, "Train description file (S_T-.txt)")->required();
            command.add_option("--format", options->format, "text (gcc style, for a terminal) or json")
                ->check(CLI::IsMember({"text", "json"}))
                ->capture_default_str();
            // allow_extra_args(false) takes one rule per -W, so a following LINE or TRAIN is not
            // swallowed; repeat -W to turn off more rules.
            command.add_option("-W,--no-warn", options->no_warn, kNoWarnHelp)->allow_extra_args(false);
            command.add_flag("--warnings-as-errors", options->warnings_as_errors,
                             "Exit with status 1 when there is a warning too");
            command.footer(
                "Exit status: 0 no error (warnings allowed unless --warnings-as-errors), 1 errors found, 64 bad "
                "usage.");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_check(*options, out, err);
            });
          }};
}

}  // namespace tools
