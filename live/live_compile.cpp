#include "live/live_compile.h"

#include "compiler/check.h"
#include "decompiler/decompile.h"
#include "compiled/compiled_scenario.h"
#include "authoring/diagnostic_json.h"

namespace tools {

namespace {

// Every diagnostic counts as an error and gets a null position; a refusal never carries a model.
LiveCompile refused(const std::vector<compiler::Diagnostic>& diagnostics) {
  LiveCompile result;
  for (const compiler::Diagnostic& diagnostic : diagnostics) {
    result.diagnostics.push_back(diagnostic_json(diagnostic));
    result.positions.push_back(nullptr);
  }
  result.errors = static_cast<int>(diagnostics.size());
  return result;
}

// The texts of a compiled set, or the diagnostics of why there are none.
std::optional<LiveCompile> decompile_folder(const LiveCompileRequest& request, compiler::CompileRequest& compile) {
  const LoadedScenario loaded =
      load_compiled_scenario(request.compiled_folder, request.scenario_id, request.train_id);
  // A set that does not load becomes one diagnostic naming the folder, with the load status as its
  // message.
  if (!loaded.scenario) {
    compiler::Diagnostic diagnostic;
    diagnostic.file = request.compiled_folder;
    diagnostic.message = loaded.status.raw_text();
    return refused({diagnostic});
  }
  const CompiledScenario& files = *loaded.scenario;
  const decompiler::Decompiled texts = decompiler::decompile(
      {files.route_path, files.scenario_path, files.line_data_path, files.route, files.table, files.line_data},
      kDecompiledBy);
  if (!texts.ok()) return refused(texts.diagnostics);
  // This overrides the no_plan choice set in compile_live: j is 1 exactly when the set has a line
  // data file.
  compile.j = files.line_data ? 1 : 0;
  compile.sources.line = compiler::in_memory(request.line_path, texts.line_text);
  compile.sources.train = compiler::in_memory(request.train_path, texts.train_text);
  // nullopt means the texts are in place and the check goes on.
  return std::nullopt;
}

}  // namespace

LiveCompile compile_live(const LiveCompileRequest& request) {
  compiler::CompileRequest compile;
  compile.scenario_id = request.scenario_id;
  compile.train_id = request.train_id;
  compile.j = request.no_plan ? 0 : 1;
  if (!request.compiled_folder.empty()) {
    if (std::optional<LiveCompile> refusal = decompile_folder(request, compile)) return std::move(*refusal);
  } else {
    compile.sources = compiler::read_sources({request.line_file.empty() ? request.line_path : request.line_file,
                                              request.train_file.empty() ? request.train_path : request.train_file,
                                              /*consume=*/false});
    // Whichever file was read, the sources keep the author's paths, so diagnostics name those.
    compile.sources.line.name = request.line_path;
    compile.sources.train.name = request.train_path;
  }

  // One reading of the saved files: the check's pass, which reads on after
  // an error and so reports every one, and whose model is the compile's
  // own wherever it met no error.
  LiveCompile result;
  auto model = std::make_unique<compiler::CompiledModel>();
  const compiler::CheckResult check = compiler::check_compile(*model, compile);
  for (const compiler::Diagnostic& diagnostic : check.diagnostics) {
    result.diagnostics.push_back(diagnostic_json(diagnostic));
    result.positions.push_back(diagnostic.position ? nlohmann::json(*diagnostic.position) : nlohmann::json(nullptr));
  }
  result.errors = static_cast<int>(check.errors);
  // Without a sized route the model is dropped, while the diagnostics and error count are still
  // returned.
  if (model->route_sized()) result.model = std::move(model);
  return result;
}

}  // namespace tools
