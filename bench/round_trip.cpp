#include "bench/round_trip.h"

#include <optional>

#include "compiler/compile.h"
#include "compiler/output.h"
#include "decompiler/decompile.h"
#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"
#include "naming/file_names.h"

namespace bench {
namespace {

struct Files {
  std::string route;
  std::string scenario;
  std::optional<std::string> line_data;
};

std::optional<Files> compile(std::string_view line, std::string_view train, const std::string& scenario_id,
                             const std::string& train_id, bool with_plan) {
  compiler::CompileRequest request;
  request.scenario_id = scenario_id;
  request.train_id = train_id;
  request.j = with_plan ? 1 : 0;
  request.sources.line = compiler::in_memory(naming::line_description_name(scenario_id), std::string(line));
  request.sources.train =
      compiler::in_memory(naming::train_description_name(scenario_id, train_id), std::string(train));
  compiler::CompiledModel model;
  // A failed compile, or a non-zero result from stamp, gives no files at all, so the caller cannot
  // tell which of the two happened.
  if (!compiler::compile_model(model, request) || compiler::stamp(model)) return std::nullopt;
  Files files;
  files.route = compiler::encode_route_file(model.route);
  files.scenario = compiler::encode_scenario_file(model.scenario_table);
  // The line data file is produced only with a plan; without one it stays empty and later compares
  // as an empty string.
  if (with_plan) files.line_data = compiler::encode_line_data_file(model.track_plan);
  return files;
}

decompiler::Decompiled decompile(const Files& files) {
  decompiler::CompiledBytes bytes;
  // The same fixed names are passed whatever scenario_id and train_id were compiled.
  bytes.route_name = "S_T.dat";
  bytes.scenario_name = "S_T.sim";
  bytes.line_data_name = "S_linea.dat";
  bytes.route = files.route;
  bytes.scenario = files.scenario;
  if (files.line_data) bytes.line_data = *files.line_data;
  return decompiler::decompile_bytes(bytes, "the decompiler's round trip");
}

// "route file differs at byte 330 (sizes 31215 and 31215)", or nothing.
std::string difference(const char* what, const std::string& expected, const std::string& actual) {
  // For "abc" against "abd" the scan stops at 2, giving "differs at byte 2 (sizes 3 and 3)"; when
  // one is a prefix of the other, it stops at the shorter size.
  if (expected == actual) return {};
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return std::string(what) + " differs at byte " + std::to_string(at) + " (sizes " + std::to_string(expected.size()) +
         " and " + std::to_string(actual.size()) + ")";
}

}  // namespace

RoundTrip decompile_round_trip(std::string_view line, std::string_view train, const std::string& scenario_id,
                               const std::string& train_id, bool with_plan) {
  RoundTrip result;
  const std::optional<Files> first = compile(line, train, scenario_id, train_id, with_plan);
  if (!first) {
    result.outcome = RoundTrip::Outcome::kNoOutput;
    return result;
  }
  const decompiler::Decompiled texts = decompile(*first);
  // A refusal collects every rendered diagnostic into detail; no texts are kept.
  if (!texts.ok()) {
    result.outcome = RoundTrip::Outcome::kRefused;
    for (const compiler::Diagnostic& diagnostic : texts.diagnostics) {
      result.detail += compiler::render_diagnostic(diagnostic);
    }
    return result;
  }
  result.line_text = texts.line_text;
  result.train_text = texts.train_text;
  const std::optional<Files> second = compile(texts.line_text, texts.train_text, scenario_id, train_id, with_plan);
  if (!second) {
    // A failed second compile counts as differing files, not as kNoOutput, because the first pair
    // did compile.
    result.outcome = RoundTrip::Outcome::kFilesDiffer;
    result.detail = "the decompiled texts compile to no files";
    return result;
  }
  // All three differences are collected, so detail can name more than one file, one per line.
  for (const std::string& problem : {difference("route file", first->route, second->route),
                                     difference("scenario file", first->scenario, second->scenario),
                                     difference("line data file", first->line_data.value_or(""),
                                                second->line_data.value_or(""))}) {
    if (!problem.empty()) {
      result.outcome = RoundTrip::Outcome::kFilesDiffer;
      result.detail += problem + "\n";
    }
  }
  if (result.outcome != RoundTrip::Outcome::kSame) return result;
  const decompiler::Decompiled again = decompile(*second);
  if (again.line_text != texts.line_text || again.train_text != texts.train_text) {
    result.outcome = RoundTrip::Outcome::kTextsDiffer;
    // When both texts differ, only the line description is named.
    result.detail = again.line_text != texts.line_text ? "the line description differs" : "the train description differs";
  }
  return result;
}

std::string_view outcome_name(RoundTrip::Outcome outcome) {
  switch (outcome) {
    case RoundTrip::Outcome::kSame: return "same";
    case RoundTrip::Outcome::kNoOutput: return "no output";
    case RoundTrip::Outcome::kRefused: return "refused";
    case RoundTrip::Outcome::kFilesDiffer: return "files differ";
    case RoundTrip::Outcome::kTextsDiffer: return "texts differ";
  }
  // Reached only for a value outside the enum's five cases.
  return "?";
}

}  // namespace bench
