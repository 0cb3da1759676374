#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/compile.h"
#include "compiler/output.h"
#include "decompiler/decompile.h"
#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"
#include "fuzz/targets/fuzz_targets.h"

namespace fuzz {
namespace {

// The line data file of a decoded plan, element by element.
std::string encode_plan(const compiler::LineData& plan) {
  std::string out;
  for (const auto* column : {&plan.x, &plan.y}) {
    for (const compiler::PlanElement& element : *column) {
      compiler::put_u16(out, static_cast<std::uint16_t>(element.tag));
      if (element.tag == compiler::PlanTag::kInt16) compiler::put_i16(out, static_cast<std::int16_t>(element.value));
      if (element.tag == compiler::PlanTag::kDouble) compiler::put_f64(out, element.value);
    }
  }
  return out;
}

// A small scenario with an object of every kind, whose files stand in for
// the two that the fuzzed bytes do not replace.
constexpr std::string_view kLine =
    "[generale]\r\nlunghezza percorso, 3000\r\nripetizione segnali 4 codici, 1000, 2500\r\n[curve]\r\n"
    "curvas3, 600, 300\r\ncurvad5, 1400, 150\r\npendenza, 0, 3\r\npendenza, 1200, -4\r\n"
    "montagna, 1500, 2200, 12\r\nindicatori_vmax, 300, 90, 100, 105, 1, , , , 0\r\n"
    "cartello_indicatore, 1450, (GALLERIA)(PROVA)\r\n[fine]\r\n";
constexpr std::string_view kTrain =
    "[generale]\r\nnumero vetture, 6\r\npercentuale massa frenata, 120\r\nsabbia, 200\r\norologio, 8, 0, 0\r\n"
    "aderenza, 0, 100\r\nvelocita, 0, 30\r\nvelocita, 600, 100\r\n"
    "stazione, 0, 8, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 1, 8, 0, 0, PARTENZA\r\n"
    "stazione, 2500, 12, 400, 0, 0, 1, 1, 1, 0, 4, 1, 1, 0, 8, 7, 0, ARRIVO\r\n"
    "rallentamento, 2000, 60, 300, 0, 1, 10\r\nabbattimento, 1100, 150\r\n"
    "segnale, 450, 2, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\nsegnale, 2250, 1, 4, 0, 0, 0, 1, 1, 0, 0, 0\r\n[codici]\r\n[fine]\r\n";

struct Files {
  std::string route;
  std::string scenario;
  std::string line_data;
};

std::optional<Files> compiled(std::string_view line, std::string_view train) {
  compiler::CompileRequest request;
  request.scenario_id = "S";
  request.train_id = "T";
  request.sources.line = compiler::in_memory("S_linea.txt", std::string(line));
  request.sources.train = compiler::in_memory("S_T-.txt", std::string(train));
  compiler::CompiledModel model;
  if (!compiler::compile_model(model, request) || compiler::stamp(model)) return std::nullopt;
  return Files{compiler::encode_route_file(model.route), compiler::encode_scenario_file(model.scenario_table),
               compiler::encode_line_data_file(model.track_plan)};
}

const Files& base_files() {
  static const Files files = *compiled(kLine, kTrain);
  return files;
}

// Decompiles the set, and when it gives texts, holds them to their promise:
// they compile to the very same bytes, and decompile to themselves.
void decompile_set(const Files& set) {
  decompiler::CompiledBytes bytes{"S_T.dat", "S_T.sim", "S_linea.dat", set.route, set.scenario, set.line_data};
  const decompiler::Decompiled texts = decompiler::decompile_bytes(bytes, "a fuzz target");
  if (!texts.ok()) {
    if (!texts.line_text.empty() || !texts.train_text.empty()) std::abort();
    return;
  }
  if (texts.scenario_id != "S" || texts.train_id != "T") return;  // other identifiers: other file names
  const std::optional<Files> again = compiled(texts.line_text, texts.train_text);
  if (!again || again->route != set.route || again->scenario != set.scenario || again->line_data != set.line_data) {
    std::abort();
  }
  const decompiler::Decompiled twice = decompiler::decompile_bytes(bytes, "a fuzz target");
  if (twice.line_text != texts.line_text || twice.train_text != texts.train_text) std::abort();
}

}  // namespace

// A decoded file must encode back to exactly the bytes it came from, and
// the decompiler must take it in place of its kind in a compiled set:
// refuse it, or give texts that compile to exactly that set.
int decoders(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto route = compiler::decode_route_file(bytes); route.ok()) {
    if (compiler::encode_route_file(route.value) != bytes) std::abort();
    Files set = base_files();
    set.route.assign(bytes);
    decompile_set(set);
  }
  if (auto table = compiler::decode_scenario_file(bytes); table.ok()) {
    if (compiler::encode_scenario_file(table.value) != bytes) std::abort();
    Files set = base_files();
    set.scenario.assign(bytes);
    decompile_set(set);
  }
  if (auto plan = compiler::decode_line_data_file(bytes); plan.ok()) {
    if (plan.value.x.size() != plan.value.y.size()) std::abort();
    if (encode_plan(plan.value) != bytes) std::abort();
    Files set = base_files();
    set.line_data.assign(bytes);
    decompile_set(set);
  }
  return 0;
}

}  // namespace fuzz
