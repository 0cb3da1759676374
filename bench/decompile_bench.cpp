// The decompile of a compiled scenario, for the embedded scenario and the
// generated longest line, from the three files' bytes in memory to the two
// texts (compiling them once more to check them included), beside its first
// part alone, decoding the files. BM_CompileInMemory (compile_bench.cpp) is
// the compile of the same scenario to compare with.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/scenario_case.h"
#include "decompiler/decompile.h"
#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"

namespace {

using bench::ScenarioCase;
using bench::ScenarioKind;

struct Files {
  std::string route;
  std::string scenario;
  std::string line_data;
};

Files files_of(const ScenarioCase& scenario) {
  const compiler::CompiledModel& model = scenario.stamped();
  return {compiler::encode_route_file(model.route), compiler::encode_scenario_file(model.scenario_table),
          compiler::encode_line_data_file(model.track_plan)};
}

void BM_Decompile(benchmark::State& state, ScenarioKind kind) {
  const Files files = files_of(ScenarioCase::get(kind));
  for (auto _ : state) {
    const decompiler::Decompiled texts = decompiler::decompile_bytes(
        {"S_T.dat", "S_T.sim", "S_linea.dat", files.route, files.scenario, files.line_data}, "a benchmark");
    if (!texts.ok()) {
      state.SkipWithError("the decompiler refused the files");
      break;
    }
    benchmark::DoNotOptimize(texts.line_text.data());
  }
  state.counters["input_MB"] =
      static_cast<double>(files.route.size() + files.scenario.size() + files.line_data.size()) / 1e6;
}

void BM_DecodeFiles(benchmark::State& state, ScenarioKind kind) {
  const Files files = files_of(ScenarioCase::get(kind));
  for (auto _ : state) {
    benchmark::DoNotOptimize(compiler::decode_route_file(files.route).value.data());
    benchmark::DoNotOptimize(compiler::decode_scenario_file(files.scenario).value.data());
    benchmark::DoNotOptimize(compiler::decode_line_data_file(files.line_data).value.x.data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Decompile, embedded, ScenarioKind::kEmbedded)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decompile, longest, ScenarioKind::kLongest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFiles, embedded, ScenarioKind::kEmbedded)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFiles, longest, ScenarioKind::kLongest)->Unit(benchmark::kMillisecond);
