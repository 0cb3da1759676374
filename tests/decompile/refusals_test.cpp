// Compiled sets that no description text gives: a small compiled scenario
// with one field changed as a hand or a damaged disk would change it. Each
// is refused with a diagnostic at its file, its cell, entry or metre and its
// field, and no texts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compiler/codes.h"
#include "compiler/compile.h"
#include "compiler/output.h"
#include "decompiler/decompile.h"
#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"

namespace {

// A 3000 m line (route cells 0 to 200) with an object of every kind:
// speed boards in cell 4, a signal in cell 10 and one in cell 46, a
// lowering record in cell 22, an indication board in cell 30 (entry 80), a
// tunnel over cells 30 to 43, stations 1 and 2 (stop cells 7 and 54), a
// slowdown from cell 41 to 47 with its warning in 17 and boards in 16 to 13.
constexpr std::string_view kLine =
    "[generale]\r\nlunghezza percorso, 3000\r\nripetizione segnali 4 codici, 1000, 2500\r\n[curve]\r\n"
    "curvas3, 600, 300\r\ncurvad5, 1400, 150\r\npendenza, 0, 3\r\npendenza, 1200, -4\r\n"
    "montagna, 1500, 2200, 12\r\nindicatori_vmax, 150, 90, 100, 105, 1, , , , 0\r\n"
    "cartello_indicatore, 1450, (GALLERIA)(PROVA)\r\n[fine]\r\n";
constexpr std::string_view kTrain =
    "[generale]\r\nnumero vetture, 6\r\npercentuale massa frenata, 120\r\nsabbia, 200\r\norologio, 8, 0, 0\r\n"
    "aderenza, 0, 100\r\nvelocita, 0, 30\r\nvelocita, 600, 100\r\n"
    "stazione, 0, 8, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 1, 8, 0, 0, PARTENZA\r\n"
    "stazione, 2500, 12, 400, 0, 0, 1, 1, 1, 0, 4, 1, 1, 0, 8, 7, 0, ARRIVO\r\n"
    "rallentamento, 2000, 60, 300, 0, 1, 10\r\nabbattimento, 1100, 150\r\n"
    "segnale, 450, 2, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\nsegnale, 2250, 1, 4, 0, 0, 0, 1, 1, 0, 0, 0\r\n[codici]\r\n[fine]\r\n";

decompiler::CompiledSet compiled_fixture() {
  compiler::CompileRequest request;
  request.scenario_id = "S";
  request.train_id = "T";
  request.sources.line = compiler::in_memory("S_linea.txt", std::string(kLine));
  request.sources.train = compiler::in_memory("S_T-.txt", std::string(kTrain));
  compiler::CompiledModel model;
  EXPECT_TRUE(compiler::compile_model(model, request));
  EXPECT_EQ(model.error_code, 0);
  EXPECT_FALSE(compiler::stamp(model).has_value());
  decompiler::CompiledSet set;
  set.route_name = "S_T.dat";
  set.scenario_name = "S_T.sim";
  set.line_data_name = "S_linea.dat";
  set.route = model.route;
  set.table = model.scenario_table;
  set.line_data = compiler::decode_line_data_file(compiler::encode_line_data_file(model.track_plan)).value;
  return set;
}

std::string rendered(const decompiler::Decompiled& result) {
  std::string text;
  for (const compiler::Diagnostic& diagnostic : result.diagnostics) text += compiler::render_diagnostic(diagnostic);
  return text;
}

TEST(DecompileRefusals, TheFixtureItselfDecompiles) {
  const decompiler::Decompiled result = decompiler::decompile(compiled_fixture(), "a test");
  EXPECT_TRUE(result.ok()) << rendered(result);
  EXPECT_NE(result.train_text.find("rallentamento,    2000,  60,     300,   0,   1,  10"), std::string::npos)
      << result.train_text;
}

struct Refusal {
  const char* what;
  std::function<void(decompiler::CompiledSet&)> change;
  std::string diagnostics;  // every diagnostic, as the tool shows it
};

TEST(DecompileRefusals, EachSetNoTextGivesIsRefusedAtItsField) {
  const std::int16_t route_code = compiler::route_code("T", "S");
  const std::vector<Refusal> refusals = {
      {"entry 0 holds a station kind", [](auto& set) { set.table[0].code = 12; },
       "S_T.sim:1:1: error: entry 0, code: holds 12; the compile leaves this field of entry 0 at 0\n"},
      {"a header entry holds a text", [](auto& set) { set.table[84].text = "X"; },
       "S_T.sim:1:1: error: entry 84, text: the compile leaves the text of entry 84 empty\n"},
      {"the table's mark", [](auto& set) { set.table[85].word1 = 611; },
       "S_T.sim:1:1: error: entry 85, word1: holds 611 where every compile stamps the mark 610\n"},
      {"the route's code", [&](auto& set) { set.route[1].param2 = static_cast<std::int16_t>(route_code + 1); },
       "S_T.dat:1:1: error: cell 1 (50 m), param2: holds " + std::to_string(route_code + 1) +
           " where the identifiers give the code " + std::to_string(route_code) + "\n"},
      {"a line length that gives another route", [](auto& set) { set.table[84].value2 = 4000; },
       "S_T.sim:1:1: error: entry 84, value2: a line of 4000 m gives a route of 221 cells; S_T.dat holds 201\n"},
      {"a cell kind no compile writes", [](auto& set) { set.route[60].kind = 7; },
       "S_T.dat:1:1: error: cell 60 (3000 m), kind: 7 is no kind the compile writes\n"},
      {"a value in a cell with no object", [](auto& set) { set.route[60].param3 = 5; },
       "S_T.dat:1:1: error: cell 60 (3000 m), param3: holds 5 in a cell with no object; only objects write it\n"},
      {"a cab-signal code other than 4 and 9", [](auto& set) { set.table[86].value3 = 5; },
       "S_T.sim:1:1: error: entry 86, value3: the cab-signal code is 5; the compile writes 4, 9 or 0\n"},
      {"chainage entries out of order",
       [](auto& set) {
         set.table[81].value1 = 1000;
         set.table[82].value1 = 2000;
       },
       "S_T.sim:1:1: error: entry 81, value1: the chainage entries 81, 82, 83 are not ordered by position, largest "
       "first\n"},
      {"a time on a signal whose left group is 1", [](auto& set) { set.route[46].param5 = 200; },
       "S_T.dat:1:1: error: cell 46 (2300 m), param5: a signal keeps a time only when its left group is 2\n"},
      // An end whose start no cell shows, nor a stop cell keeps its values
      // (param3 7) as it would over a start.
      {"a slowdown end without its start",
       [](auto& set) {
         set.route[60].kind = compiler::kSlowdownEnd;
         set.route[60].param1 = 60;
         set.route[60].param3 = 7;
       },
       "S_T.dat:1:1: error: cell 60 (3000 m), kind: a slowdown end that belongs to no slowdown start\n"},
      {"a station length off the 100 m grid",
       [](auto& set) {
         set.table[2].value1 = 2325;
         set.table[2].value2 = 2725;
       },
       "S_T.sim:1:1: error: entry 2, value1: the stretch gives a length of 350 m, which is no multiple of 100\n"},
      {"column 5 kept by a station shorter than 600 m", [](auto& set) { set.table[2].byte4 = 3; },
       "S_T.sim:1:1: error: entry 2, byte4: a station shorter than 600 m keeps no column 5\n"},
      {"a station name no text field reads", [](auto& set) { set.table[1].text = "\"PARTENZA\""; },
       "S_T.sim:1:1: error: entry 1, text: no text field reads as this text: it starts with a double quote, or "
       "holds one together with a comma, a line end or a blank at its start\n"},
      {"an indication board naming no board entry", [](auto& set) { set.route[30].param1 = 90; },
       "S_T.dat:1:1: error: cell 30 (1500 m), param1: indication boards take the entries 80, 79, 78, ... one "
       "each; no board takes entry 90\n"},
      {"a plan point no curve gives", [](auto& set) { set.line_data->x[1000].value += 0.5; },
       "S_linea.dat:1:1: error: metre 1000, x: no straight step and no curve radius gives this point from the two "
       "before it\n"},
      {"a plan cut short",
       [](auto& set) {
         for (std::size_t metre = 9000; metre <= 9998; ++metre) {
           set.line_data->x[metre] = {};
           set.line_data->y[metre] = {};
         }
       },
       "S_linea.dat:1:1: error: metre 9000, x: the track plan stops here, before metre 9998: only a compile whose "
       "line description stopped on an error leaves it short\n"},
      {"a plan of another length", [](auto& set) { set.line_data->x.pop_back(); },
       "S_linea.dat:1:1: error: the track plan holds 9999 m where the line's length gives 10000 m of track\n"},
      // No record of a documented type writes a tunnel marker outside a
      // tunnel (only a stretch of type 0 over a marked one would): the texts
      // found for the rest give no marker there, and their check finds it.
      {"a tunnel marker outside any tunnel", [](auto& set) { set.route[100].kind = compiler::kTunnelMarker; },
       "S_T.dat:1:1: error: cell 100 (5000 m), kind: holds 11 where the texts found for the rest of the set give "
       "0: no description text gives this value here\n"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    decompiler::CompiledSet set = compiled_fixture();
    refusal.change(set);
    const decompiler::Decompiled result = decompiler::decompile(set, "a test");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(rendered(result), refusal.diagnostics);
    EXPECT_EQ(result.line_text, "");
    EXPECT_EQ(result.train_text, "");
  }
}

// Bytes that do not decode are refused at their file with the decoder's
// reason, before any decompiling.
TEST(DecompileRefusals, BytesThatDoNotDecodeAreRefusedAtTheirFile) {
  const std::string route(16, '\0');
  const std::string scenario(10, '\0');
  const decompiler::Decompiled result =
      decompiler::decompile_bytes({"S_T.dat", "S_T.sim", "S_linea.dat", route, scenario, std::nullopt}, "a test");
  ASSERT_EQ(result.diagnostics.size(), 2u);
  EXPECT_EQ(result.diagnostics[0].file, "S_T.dat");
  EXPECT_EQ(result.diagnostics[0].message, compiler::decode_route_file(route).error);
  EXPECT_EQ(result.diagnostics[1].file, "S_T.sim");
  EXPECT_EQ(result.diagnostics[1].message, compiler::decode_scenario_file(scenario).error);
}

// A damaged file may be wrong everywhere: only the first twenty places are
// told.
TEST(DecompileRefusals, ADamagedRouteIsToldInTwentyPlacesAtMost) {
  decompiler::CompiledSet set = compiled_fixture();
  for (compiler::RouteCell& cell : set.route) cell.kind = 9;
  EXPECT_EQ(decompiler::decompile(set, "a test").diagnostics.size(), 20u);
}

}  // namespace
