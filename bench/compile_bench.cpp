// The compile of a scenario stage by stage and whole, for the embedded
// scenario and for the generated longest line: in memory, and with the three
// files written to a temporary folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "bench/scenario_case.h"
#include "compiler/compile.h"
#include "compiler/line_parser.h"
#include "compiler/output.h"
#include "compiler/post_pass.h"
#include "compiler/recording_sink.h"
#include "compiler/track_plan.h"
#include "compiler/train_parser.h"
#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"
#include "reading/description_file.h"

namespace {

using bench::ScenarioCase;
using bench::ScenarioKind;

// For a stage that changes its input: each iteration copies the input
// outside the measured time and measures only the stage.
template <typename Stage>
void measure_on_copy(benchmark::State& state, const compiler::CompiledModel& input, Stage stage) {
  // Each iteration copies the same input before start, so a stage that rewrites the model always
  // sees identical data and the copy is left out of the time.
  for (auto _ : state) {
    compiler::CompiledModel model = input;
    const auto start = std::chrono::steady_clock::now();
    stage(model);
    const auto stop = std::chrono::steady_clock::now();
    // Reading the route after stop keeps the stage's work from being dropped as unused, and the
    // read is not timed.
    benchmark::DoNotOptimize(model.route.data());
    // This time counts only for benchmarks registered with UseManualTime, which the MANUAL_TIME
    // macro below adds.
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}

// The sizes come from the case's stamped model: the line data size, the encoded scenario file's
// length, and the route's cell count times kRouteCellBytes.
std::size_t output_bytes(const ScenarioCase& scenario) {
  const compiler::CompiledModel& model = scenario.stamped();
  return compiler::line_data_size(model.track_plan) + compiler::encode_scenario_file(model.scenario_table).size() +
         model.route.size() * compiler::kRouteCellBytes;
}

// The line half in order: prepare_model on the request, then LineParser reading through a context
// built on both source texts, its records going to a sink bound to the same model.
void run_line_half(compiler::CompiledModel& model, const compiler::CompileRequest& request) {
  compiler::prepare_model(model, request);
  compiler::RecordingSink sink(model);
  compiler::ReadingContext context(request.sources.line, request.sources.train, sink);
  compiler::LineParser(model, context).run();
}

// Differs from BM_LineHalf only in using request_without_plan; a new model is built in every
// iteration, so its construction is timed too.
void BM_LineHalfWithoutPlan(benchmark::State& state, ScenarioKind kind) {
  const ScenarioCase& scenario = ScenarioCase::get(kind);
  for (auto _ : state) {
    compiler::CompiledModel model;
    run_line_half(model, scenario.request_without_plan());
    benchmark::DoNotOptimize(model.route.data());
  }
}

// Drives the track plan steps directly with the case's curve records, with no text parsed: size,
// start, one curve_step per curve, then finish.
void BM_TrackPlan(benchmark::State& state, ScenarioKind kind) {
  const ScenarioCase& scenario = ScenarioCase::get(kind);
  for (auto _ : state) {
    compiler::TrackPlan plan;
    plan.size(scenario.track_length());
    compiler::start_track_plan(plan);
    for (const bench::CurveRecord& curve : scenario.curves()) {
      // A refused curve marks the run as failed, but the loop goes on and the remaining curves are
      // still timed.
      if (!compiler::curve_step(plan, curve.keyword, curve.position, curve.length)) state.SkipWithError("curve");
    }
    compiler::finish_track_plan(plan);
    // The last point written is at cursor() - 1; reading its x keeps the finished plan in use.
    benchmark::DoNotOptimize(plan.x(plan.cursor() - 1));
  }
  // track_length cells bound track_length + 1 points; the counter is set once, after the loop.
  state.counters["points"] = static_cast<double>(scenario.track_length()) + 1;
}

void BM_LineHalf(benchmark::State& state, ScenarioKind kind) {
  const ScenarioCase& scenario = ScenarioCase::get(kind);
  for (auto _ : state) {
    compiler::CompiledModel model;
    run_line_half(model, scenario.request());
    benchmark::DoNotOptimize(model.route.data());
  }
}

// The sources are looked up once, outside the loop; each timed call parses the train half into a
// copy of the model the line half left.
void BM_TrainHalf(benchmark::State& state, ScenarioKind kind) {
  const ScenarioCase& scenario = ScenarioCase::get(kind);
  const compiler::DescriptionSources& sources = scenario.request().sources;
  measure_on_copy(state, scenario.after_line_half(), [&](compiler::CompiledModel& model) {
    compiler::RecordingSink sink(model);
    compiler::ReadingContext context(sources.line, sources.train, sink);
    compiler::TrainParser(model, context).run();
  });
}

// The input already has both halves parsed, so only route_post_pass is timed.
void BM_PostPass(benchmark::State& state, ScenarioKind kind) {
  measure_on_copy(state, ScenarioCase::get(kind).after_parsing(),
                  [](compiler::CompiledModel& model) { compiler::route_post_pass(model); });
}

// The line data file is encoded into a block of its own, as the output
// stage does before it writes the set; here the block is only looked at.
std::size_t encode_line_data(const compiler::TrackPlan& plan) {
  const platform::ZeroedArray<char> block = compiler::encode_line_data_block(plan);
  benchmark::DoNotOptimize(block.data());
  return block.size();
}

void BM_EncodeLineData(benchmark::State& state, ScenarioKind kind) {
  const compiler::CompiledModel& model = ScenarioCase::get(kind).stamped();
  for (auto _ : state) benchmark::DoNotOptimize(encode_line_data(model.track_plan));
  // The bytes reported are line_data_size per iteration, so the report shows a throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(compiler::line_data_size(model.track_plan)));
}

void BM_EncodeScenario(benchmark::State& state, ScenarioKind kind) {
  const compiler::CompiledModel& model = ScenarioCase::get(kind).stamped();
  // These encoders read the stamped model cached in the case, so only the encoding is timed.
  for (auto _ : state) benchmark::DoNotOptimize(compiler::encode_scenario_file(model.scenario_table));
}

void BM_EncodeRoute(benchmark::State& state, ScenarioKind kind) {
  const compiler::CompiledModel& model = ScenarioCase::get(kind).stamped();
  for (auto _ : state) benchmark::DoNotOptimize(compiler::encode_route_file(model.route));
}

// Everything but the disk: clear, parse both halves (from the texts in
// memory), post-pass, stamp and encode the three files.
void BM_CompileInMemory(benchmark::State& state, ScenarioKind kind) {
  const ScenarioCase& scenario = ScenarioCase::get(kind);
  for (auto _ : state) {
    compiler::CompiledModel model;
    // A false result from compile_model or a true one from stamp ends the whole benchmark with an
    // error at the first such iteration.
    if (!compiler::compile_model(model, scenario.request()) || compiler::stamp(model)) {
      state.SkipWithError("the compile stopped");
      break;
    }
    benchmark::DoNotOptimize(encode_line_data(model.track_plan));
    benchmark::DoNotOptimize(compiler::encode_scenario_file(model.scenario_table));
    benchmark::DoNotOptimize(compiler::encode_route_file(model.route));
  }
  // The counter uses the case's stamped model, not the last iteration's, in units of 10^6 bytes.
  state.counters["output_MB"] = static_cast<double>(output_bytes(scenario)) / 1e6;
}

void BM_WriteFiles(benchmark::State& state, ScenarioKind kind) {
  const ScenarioCase& scenario = ScenarioCase::get(kind);
  // Every iteration writes the same stamped model to the request's output folder.
  for (auto _ : state) compiler::write_output_files(scenario.stamped(), scenario.request().output_folder);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(output_bytes(scenario)));
}

// The whole compile sequence: the two descriptions read from their files,
// the three files written.
void BM_CompileWithFiles(benchmark::State& state, ScenarioKind kind) {
  const ScenarioCase& scenario = ScenarioCase::get(kind);
  for (auto _ : state) {
    compiler::CompileRequest request = scenario.request();
    // read_sources runs inside the loop, so reading the two description files from disk is timed.
    request.sources = compiler::read_sources(scenario.files());
    compiler::CompiledModel model;
    const compiler::CompileResult result = compiler::memorizza_percorso(model, request);
    // Any nonzero exit status, not only a failed compile, ends the run with an error.
    if (result.exit_status() != 0) {
      state.SkipWithError("the compile did not end clean");
      break;
    }
  }
}

// Registers the function twice, for the embedded scenario and for the longest line, both reported
// in the given unit.
#define SCENARIO_BENCHMARK(function, unit)                                           \
  BENCHMARK_CAPTURE(function, embedded, ScenarioKind::kEmbedded)->Unit(unit);        \
  BENCHMARK_CAPTURE(function, longest, ScenarioKind::kLongest)->Unit(unit)

// The same pair with manual timing, for the benchmarks that time a stage on a copy of the model.
#define SCENARIO_BENCHMARK_MANUAL_TIME(function, unit)                                              \
  BENCHMARK_CAPTURE(function, embedded, ScenarioKind::kEmbedded)->Unit(unit)->UseManualTime();      \
  BENCHMARK_CAPTURE(function, longest, ScenarioKind::kLongest)->Unit(unit)->UseManualTime()

SCENARIO_BENCHMARK(BM_LineHalfWithoutPlan, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_TrackPlan, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_LineHalf, benchmark::kMicrosecond);
SCENARIO_BENCHMARK_MANUAL_TIME(BM_TrainHalf, benchmark::kMicrosecond);
SCENARIO_BENCHMARK_MANUAL_TIME(BM_PostPass, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_EncodeLineData, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_EncodeScenario, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_EncodeRoute, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_CompileInMemory, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_WriteFiles, benchmark::kMicrosecond);
SCENARIO_BENCHMARK(BM_CompileWithFiles, benchmark::kMicrosecond);

}  // namespace
