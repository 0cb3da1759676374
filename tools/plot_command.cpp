/*
 * Draws a compiled scenario as one SVG file. run_plot requires the scenario and train identifiers
 * together or not at all, and converts them. It then loads the compiled set from the folder,
 * letting the loader choose when no identifiers are given. It builds the picture and writes it to
 * -o or to a drawing name inside the folder. Every failure goes through report under the command
 * name, so the exit status comes from the failing Status.
 */
#include <memory>
#include <ostream>

#include "naming/file_names.h"
#include "platform/files.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "compiled/compiled_scenario.h"
#include "tools/identifiers.h"
#include "pictures/scenario_picture.h"
#include "tools/report.h"

namespace tools {
namespace {

constexpr std::string_view kCommand = "scenario_tool plot";

std::string default_output(const PlotOptions& options, const CompiledScenario& scenario) {
  return platform::join_path(options.folder, naming::drawing_name(scenario.scenario_id, scenario.train_id));
}

// Turns a FileError from replace_file into a kExitStopped status naming the path, so a write
// failure is reported like the other failures instead of escaping as an exception.
platform::Status write_picture(const std::string& path, const std::string& svg) {
  try {
    platform::replace_file(path, svg);
    return {};
  } catch (const platform::FileError& error) {
    return platform::Status::failure(kExitStopped, "cannot write ", error.path(), ": " + error.reason());
  }
}

}  // namespace

int run_plot(const PlotOptions& options, std::ostream& out, std::ostream& err) {
  // Only one of the two given is a usage error: with just --train-id set, false differs from true.
  if (options.scenario_id.has_value() != options.train_id.has_value()) {
    return report(err, kCommand,
                  platform::Status::failure(kExitUsage, "give --scenario-id and --train-id together, or neither"));
  }
  std::optional<std::string> scenario_id;
  std::optional<std::string> train_id;
  if (options.scenario_id) {
    // Both are converted before the check, so a bad scenario identifier and a bad train identifier
    // each print their own message.
    scenario_id = typed_identifier(*options.scenario_id, kCommand, "--scenario-id", err);
    train_id = typed_identifier(*options.train_id, kCommand, "--train-id", err);
    if (!scenario_id || !train_id) return kExitUsage;
  }

  const LoadedScenario loaded = load_compiled_scenario(options.folder, scenario_id, train_id);
  if (!loaded.scenario) return report(err, kCommand, loaded.status);
  const Picture picture = scenario_picture(*loaded.scenario);
  if (!picture.ok()) return report(err, kCommand, picture.status);
  // The default name uses the loaded scenario's identifiers rather than the typed ones, so it also
  // works when the loader picked the only scenario in the folder.
  const std::string output = options.output ? *options.output : default_output(options, *loaded.scenario);
  if (const platform::Status written = write_picture(output, picture.svg); !written.ok()) {
    return report(err, kCommand, written);
  }
  out << "wrote " << shown_path(output) << '\n';
  return kExitClean;
}

// The command line of `scenario_tool plot`.
Command plot_command() {
  return {"plot", "Draw the plan and profile of the compiled scenario in DIR as one SVG file.", [](CLI::App& command) {
            auto options = std::make_shared<PlotOptions>();
            command
                .add_option("DIR", options->folder,
                            "Folder holding S_T.dat, S_T.sim and (unless --no-plan) S_linea.dat")
                ->required();
            command.add_option("-o,--output", options->output, "SVG file to write (default: S_T.svg in DIR)");
            command.add_option("--scenario-id", options->scenario_id,
                               "Scenario identifier S (default: the only scenario in DIR)");
            command.add_option("--train-id", options->train_id,
                               "Train identifier T (default: the only scenario in DIR)");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_plot(*options, out, err);
            });
          }};
}

}  // namespace tools
