#include <filesystem>
#include <memory>
#include <ostream>

#include "compiler/compile.h"
#include "decompiler/decompile.h"
#include "naming/file_names.h"
#include "platform/files.h"
#include "authoring/author_files.h"
#include "compiled/compiled_scenario.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "tools/identifiers.h"
#include "tools/report.h"

namespace tools {
namespace {

using platform::Status;

constexpr std::string_view kCommand = "scenario_tool decompile";

struct DecompileOptions {
  std::vector<std::string> inputs;  // a folder, or the compiled files themselves
  std::optional<std::string> scenario_id;  // UTF-8, as typed
  std::optional<std::string> train_id;
  std::string output_folder = ".";
  bool force = false;  // replace texts that hold other bytes
};

// The compiled files named by the operands: one folder, or two or three
// files told apart by their names. A typed identifier that cannot name
// files is told on err at once (typed_identifier), its failure has no line.
Status input_files(const DecompileOptions& options, CompiledSetFiles& files, std::ostream& err) {
  if (options.scenario_id.has_value() != options.train_id.has_value()) {
    return Status::failure(kExitUsage, "give --scenario-id and --train-id together");
  }
  std::error_code error;
  if (options.inputs.size() == 1 && std::filesystem::is_directory(options.inputs[0], error)) {
    if (!options.scenario_id) return find_compiled_set(options.inputs[0], std::nullopt, std::nullopt, files);
    const auto scenario_id = typed_identifier(*options.scenario_id, kCommand, "--scenario-id", err);
    const auto train_id = typed_identifier(*options.train_id, kCommand, "--train-id", err);
    if (!scenario_id || !train_id) return {kExitUsage, {}, {}};
    return find_compiled_set(options.inputs[0], scenario_id, train_id, files);
  }
  if (options.scenario_id) {
    return Status::failure(kExitUsage, "--scenario-id and --train-id go with a folder; the files name themselves");
  }
  for (const std::string& input : options.inputs) {
    const auto file = naming::compiled_file_name(input);
    std::string* slot = nullptr;
    if (file && file->kind == naming::CompiledFile::kRoute) slot = &files.route_path;
    if (file && file->kind == naming::CompiledFile::kScenario) slot = &files.scenario_path;
    if (file && file->kind == naming::CompiledFile::kLineData) slot = &files.line_data_path;
    if (!slot || !slot->empty()) {
      return Status::failure(kExitUsage, input,
                             slot ? ": a second file of the same kind"
                                  : ": not a folder nor a compiled file name (S_linea.dat, S_T.sim or S_T.dat)");
    }
    *slot = input;
  }
  files.line_data_present = !files.line_data_path.empty();
  if (files.route_path.empty() || files.scenario_path.empty()) {
    return Status::failure(kExitUsage,
                           "give a folder, or the route file (S_T.dat) and the scenario file (S_T.sim), with the "
                           "line data file (S_linea.dat) if there is one");
  }
  return {};
}

int run_decompile(const DecompileOptions& options, std::ostream& out, std::ostream& err) {
  CompiledSetFiles paths;
  if (Status found = input_files(options, paths, err); !found.ok()) return report(err, kCommand, found);
  CompiledSetBytes bytes;
  if (Status read = read_compiled_set(paths, bytes); !read.ok()) return report(err, kCommand, read);

  decompiler::CompiledBytes files;
  files.route_name = paths.route_path;
  files.scenario_name = paths.scenario_path;
  if (bytes.line_data) files.line_data_name = paths.line_data_path;
  files.route = bytes.route;
  files.scenario = bytes.scenario;
  if (bytes.line_data) files.line_data = *bytes.line_data;
  const decompiler::Decompiled texts = decompiler::decompile_bytes(files, kDecompiledBy);
  if (!texts.ok()) {
    for (const compiler::Diagnostic& diagnostic : texts.diagnostics) err << compiler::render_diagnostic(diagnostic);
    err << "no description texts give these files; nothing written\n";
    return kExitRecorded;
  }

  const std::string line_path =
      platform::join_path(options.output_folder, naming::line_description_name(texts.scenario_id));
  const std::string train_path = platform::join_path(
      options.output_folder, naming::train_description_name(texts.scenario_id, texts.train_id));
  const Status written = write_author_files({{line_path, texts.line_text}, {train_path, texts.train_text}},
                                            {"another folder (-o DIR)", options.force});
  if (!written.ok()) return report(err, kCommand, written);
  out << "wrote " << shown_path(line_path) << " and " << shown_path(train_path) << '\n';
  if (!bytes.line_data) {
    out << "no line data file: the line description holds no curves; compile with --no-plan for the same two "
           "files\n";
  }
  return kExitClean;
}

}  // namespace

// The command line of `scenario_tool decompile`.
Command decompile_command() {
  return {"decompile",
          "Write the line and train description that compile to a compiled scenario's files, byte for byte.",
          [](CLI::App& command) {
            auto options = std::make_shared<DecompileOptions>();
            command.add_option("INPUT", options->inputs,
                               "Folder of the compiled scenario, or its files: S_T.dat, S_T.sim and S_linea.dat")
                ->required();
            command.add_option("--scenario-id", options->scenario_id, "Scenario identifier S (with a folder)");
            command.add_option("--train-id", options->train_id, "Train identifier T (with a folder)");
            command.add_option("-o,--output", options->output_folder, "Folder to write S_linea.txt and S_T-.txt into")
                ->capture_default_str();
            command.add_flag("--force", options->force, kForceHelp);
            command.footer(std::string(decompiler::what_does_not_come_back()) +
                           "\n\nA text already in the output folder with the same bytes is left as it is; one with "
                           "other bytes (an edited copy) stops the command before anything is written, unless "
                           "--force is given. The two are renamed into place together.\n"
                           "Exit status: 0 written; 1 no texts give these files (the diagnostics name the file, "
                           "cell, entry or metre and the field), nothing written; 2 a file cannot be read or "
                           "written; 3 the texts only partly replaced; 64 bad usage; 73 a text in the output "
                           "folder holds other bytes, nothing written (give --force, or another folder with -o).");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_decompile(*options, out, err);
            });
          }};
}

}  // namespace tools
