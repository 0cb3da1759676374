#include <filesystem>
#include <memory>
#include <ostream>

#include "compiler/compile.h"
#include "decompiler/decompile.h"
#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"
#include "naming/file_names.h"
#include "platform/files.h"
#include "authoring/author_files.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "tools/identifiers.h"
#include "text/escape.h"

namespace tools {
namespace {

// Prefix of every message this command prints.
constexpr std::string_view kCommand = "scenario_tool decompile";

struct DecompileOptions {
  std::vector<std::string> inputs;  // a folder, or the compiled files themselves
  // Either both identifiers are given or neither; input_paths enforces this, and accepts them only
  // together with a folder operand.
  std::optional<std::string> scenario_id;  // UTF-8, as typed
  std::optional<std::string> train_id;
  // "." writes into the current directory; capture_default_str shows this default in the help.
  std::string output_folder = ".";
  // Handed to write_author_files as the third field of its options.
  bool force = false;  // replace texts that hold other bytes
};

// When returned, route and scenario always hold a path; line_data is set only when a line data
// file was named or exists in the folder.
struct InputPaths {
  std::string route;
  std::string scenario;
  std::optional<std::string> line_data;
};

// The only scenario file in folder, by the identifiers its entries 85 and
// 86 hold (S and T may both hold "_", so the name alone does not tell).
std::optional<InputPaths> only_scenario_in(const std::string& folder, std::ostream& err, int& status) {
  // Every directory entry whose name parses as a compiled scenario file with a non-empty stem.
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code overload a folder that cannot be listed yields no entries instead of
  // throwing, so it is reported as having no scenario file.
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    const auto file = naming::compiled_file_name(name);
    if (file && file->kind == naming::CompiledFile::kScenario && !file->stem.empty()) names.push_back(name);
  }
  // Exactly one is needed: none stops with kExitStopped, while two or more is a usage error
  // because only the identifiers can tell them apart.
  if (names.size() != 1) {
    err << kCommand << ": " << text::terminal_path(folder)
        << (names.empty() ? ": no scenario file (S_T.sim) in this folder\n"
                          : " holds several scenarios; give --scenario-id and --train-id\n");
    status = names.empty() ? kExitStopped : kExitUsage;
    return std::nullopt;
  }
  const std::string path = platform::join_path(folder, names[0]);
  std::optional<std::string> bytes;
  try {
    // Bounded by the largest scenario file a compile writes; a file that is missing by now becomes
    // empty bytes for the decoder below.
    bytes = platform::read_file(path, compiler::kMaxScenarioFileBytes);
  } catch (const platform::FileError& failure) {
    err << kCommand << ": " << text::terminal_path(path) << ": " << failure.reason() << '\n';
    status = kExitStopped;
    return std::nullopt;
  }
  const auto table = compiler::decode_scenario_file(bytes.value_or(""));
  // The identifiers are taken from the decoded entries only when the decode succeeded; otherwise
  // they stay empty and the check below fails.
  const std::string scenario_id = table.ok() ? table.value[compiler::kScenarioHeaderEntry].text : "";
  const std::string train_id = table.ok() ? table.value[compiler::kTrainIdEntry].text : "";
  // The name is rebuilt from the identifiers the file holds and must equal the name found; only
  // then can the route and line data names be derived from the same identifiers.
  if (!table.ok() || naming::scenario_file_name(scenario_id, train_id) != names[0]) {
    err << kCommand << ": " << text::terminal_path(path)
        << ": its name does not follow from the identifiers it holds; give --scenario-id and --train-id\n";
    status = kExitUsage;
    return std::nullopt;
  }
  InputPaths paths;
  paths.scenario = path;
  // The route file is not checked here: if it is missing, read_input reports it later.
  paths.route = platform::join_path(folder, naming::route_file_name(scenario_id, train_id));
  const std::string line_data = platform::join_path(folder, naming::line_data_name(scenario_id));
  // An existence check that fails with an error counts as no line data file.
  if (std::filesystem::exists(line_data, error)) paths.line_data = line_data;
  return paths;
}

// The compiled files named by the operands: one folder, or two or three
// files told apart by their names.
std::optional<InputPaths> input_paths(const DecompileOptions& options, std::ostream& err, int& status) {
  // Preset so that every early return below reports bad usage; only_scenario_in sets its own
  // status.
  status = kExitUsage;
  // Exactly one of the two identifiers given is refused.
  if (options.scenario_id.has_value() != options.train_id.has_value()) {
    err << kCommand << ": give --scenario-id and --train-id together\n";
    return std::nullopt;
  }
  std::error_code error;
  // Folder mode needs exactly one operand that is a directory; a single operand that is not a
  // directory is classified as a file below.
  if (options.inputs.size() == 1 && std::filesystem::is_directory(options.inputs[0], error)) {
    const std::string& folder = options.inputs[0];
    if (!options.scenario_id) return only_scenario_in(folder, err, status);
    // Both identifiers are checked before either result is tested, so each gets its turn to report
    // on err.
    const auto scenario_id = typed_identifier(*options.scenario_id, kCommand, "--scenario-id", err);
    const auto train_id = typed_identifier(*options.train_id, kCommand, "--train-id", err);
    if (!scenario_id || !train_id) return std::nullopt;
    InputPaths paths;
    // Names are derived from the typed identifiers without checking that the files exist; a
    // missing route or scenario file is reported when it is read.
    paths.scenario = platform::join_path(folder, naming::scenario_file_name(*scenario_id, *train_id));
    paths.route = platform::join_path(folder, naming::route_file_name(*scenario_id, *train_id));
    const std::string line_data = platform::join_path(folder, naming::line_data_name(*scenario_id));
    if (std::filesystem::exists(line_data, error)) paths.line_data = line_data;
    return paths;
  }
  if (options.scenario_id) {
    err << kCommand << ": --scenario-id and --train-id go with a folder; the files name themselves\n";
    return std::nullopt;
  }
  InputPaths paths;
  // Each operand is classified by its file name alone, not by its bytes.
  for (const std::string& input : options.inputs) {
    const auto file = naming::compiled_file_name(input);
    std::string* slot = nullptr;
    if (file && file->kind == naming::CompiledFile::kRoute) slot = &paths.route;
    if (file && file->kind == naming::CompiledFile::kScenario) slot = &paths.scenario;
    std::string line_data;
    if (file && file->kind == naming::CompiledFile::kLineData) slot = paths.line_data ? &*paths.line_data : &line_data;
    // No slot means the name is not a compiled file name; a non-empty slot means a second file of
    // a kind, e.g. two .sim operands, where the second finds scenario already set.
    if (!slot || !slot->empty()) {
      err << kCommand << ": " << text::terminal_path(input)
          << (slot ? ": a second file of the same kind\n"
                   : ": not a folder nor a compiled file name (S_linea.dat, S_T.sim or S_T.dat)\n");
      return std::nullopt;
    }
    *slot = input;
    if (slot == &line_data) paths.line_data = input;
  }
  // Route and scenario are both required; line data stays optional.
  if (paths.route.empty() || paths.scenario.empty()) {
    err << kCommand << ": give a folder, or the route file (S_T.dat) and the scenario file (S_T.sim), with the "
        << "line data file (S_linea.dat) if there is one\n";
    return std::nullopt;
  }
  return paths;
}

// Every file read whole, each bounded by the largest a compile writes.
std::optional<std::string> read_input(const std::string& path, std::uint64_t limit, std::ostream& err) {
  try {
    auto bytes = platform::read_file(path, limit);
    if (!bytes) err << kCommand << ": " << text::terminal_path(path) << ": no such file\n";
    return bytes;
  } catch (const platform::FileError& failure) {
    err << kCommand << ": " << text::terminal_path(path) << ": " << failure.reason() << '\n';
    return std::nullopt;
  }
}

int run_decompile(const DecompileOptions& options, std::ostream& out, std::ostream& err) {
  // Overwritten by input_paths with the status of any failure it finds.
  int status = kExitUsage;
  const auto paths = input_paths(options, err, status);
  if (!paths) return status;
  // Route and scenario are both read before either result is tested, so a failure of each is
  // printed.
  const auto route = read_input(paths->route, compiler::kMaxRouteFileBytes, err);
  const auto scenario = read_input(paths->scenario, compiler::kMaxScenarioFileBytes, err);
  std::optional<std::string> line_data;
  if (paths->line_data) {
    line_data = read_input(*paths->line_data, compiler::kMaxLineDataFileBytes, err);
    // A named line data file that cannot be read stops the command at once.
    if (!line_data) return kExitStopped;
  }
  if (!route || !scenario) return kExitStopped;

  // The paths go with the bytes; with no line data file the name stays empty and no line data
  // bytes are set.
  decompiler::CompiledBytes files;
  files.route_name = paths->route;
  files.scenario_name = paths->scenario;
  files.line_data_name = paths->line_data.value_or("");
  files.route = *route;
  files.scenario = *scenario;
  if (line_data) files.line_data = *line_data;
  const decompiler::Decompiled texts = decompiler::decompile_bytes(files);
  // When no texts give these files, every diagnostic is printed and nothing is written.
  if (!texts.ok()) {
    for (const compiler::Diagnostic& diagnostic : texts.diagnostics) err << compiler::render_diagnostic(diagnostic);
    err << "no description texts give these files; nothing written\n";
    return kExitRecorded;
  }

  const std::string line_path =
      platform::join_path(options.output_folder, naming::line_description_name(texts.scenario_id));
  const std::string train_path = platform::join_path(
      options.output_folder, naming::train_description_name(texts.scenario_id, texts.train_id));
  // Both texts go to one call so that they are written together; the options carry the command
  // name, the hint for a conflicting text and the force flag.
  const int written = write_author_files({{line_path, texts.line_text}, {train_path, texts.train_text}},
                                         {kCommand, "another folder (-o DIR)", options.force}, err);
  // Any other status from the writer, e.g. 73 for an existing text with other bytes, is returned
  // as it is.
  if (written != kExitClean) return written;
  out << "wrote " << text::terminal_path(line_path) << " and " << text::terminal_path(train_path) << '\n';
  // Without line data the description holds no curves, so the note points to --no-plan for a
  // compile that gives back the same two files.
  if (!paths->line_data) {
    out << "no line data file: the line description holds no curves; compile with --no-plan for the same two "
           "files\n";
  }
  return kExitClean;
}

}  // namespace

// The command line of `scenario_tool decompile`.
Command decompile_command() {
  // The runner captures the shared options, so the values CLI11 parses into stay alive until the
  // command runs.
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
