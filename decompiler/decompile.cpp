#include "decompiler/decompile.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <set>

#include "compiler/codes.h"
#include "compiler/compile.h"
#include "compiler/output.h"
#include "decompiler/records.h"
#include "formats/route_file.h"
#include "model/cell_kinds.h"
#include "model/rounding.h"
#include "naming/file_names.h"

namespace decompiler {

// ---------------------------------------------------------------- refusals

namespace {

std::string num(std::int64_t value) { return std::to_string(value); }

compiler::Diagnostic error_at(const std::string& file, const std::string& message) {
  compiler::Diagnostic diagnostic;
  diagnostic.severity = compiler::Severity::kError;
  diagnostic.file = file;
  diagnostic.message = message;
  return diagnostic;
}

// A damaged file can be wrong everywhere; the first few places say enough.
constexpr std::size_t kMostRefusals = 20;

}  // namespace

void Refusals::add(const std::string& file, const std::string& message) {
  if (diagnostics_.size() < kMostRefusals) diagnostics_.push_back(error_at(file, message));
}

void Refusals::cell(std::int64_t index, std::string_view field, const std::string& why) {
  add(route_name_, "cell " + num(index) + " (" + num(index * compiler::kCellLength) + " m), " + std::string(field) +
                       ": " + why);
}

void Refusals::entry(std::int64_t index, std::string_view field, const std::string& why) {
  add(scenario_name_, "entry " + num(index) + ", " + std::string(field) + ": " + why);
}

void Refusals::metre(std::int64_t metre, std::string_view field, const std::string& why) {
  add(line_data_name_, "metre " + num(metre) + ", " + std::string(field) + ": " + why);
}

namespace {

using compiler::RouteCell;
using compiler::ScenarioEntry;

// ---------------------------------------------------------------- fields

// The fields of a cell and an entry by name, for the checks and for telling
// where two differ.
struct CellField {
  const char* name;
  std::int64_t (*get)(const RouteCell&);
};
constexpr CellField kCellFields[] = {
    {"kind", [](const RouteCell& c) -> std::int64_t { return c.kind; }},
    {"param1", [](const RouteCell& c) -> std::int64_t { return c.param1; }},
    {"param2", [](const RouteCell& c) -> std::int64_t { return c.param2; }},
    {"param3", [](const RouteCell& c) -> std::int64_t { return c.param3; }},
    {"param4", [](const RouteCell& c) -> std::int64_t { return c.param4; }},
    {"param5", [](const RouteCell& c) -> std::int64_t { return c.param5; }},
    {"marker", [](const RouteCell& c) -> std::int64_t { return c.marker; }},
    {"tunnel", [](const RouteCell& c) -> std::int64_t { return c.tunnel; }},
    {"speed_limit", [](const RouteCell& c) -> std::int64_t { return c.speed_limit; }},
    {"gradient", [](const RouteCell& c) -> std::int64_t { return c.gradient; }},
    {"adhesion", [](const RouteCell& c) -> std::int64_t { return c.adhesion; }},
};

struct EntryField {
  const char* name;
  std::int64_t (*get)(const ScenarioEntry&);
};
constexpr EntryField kEntryFields[] = {
    {"code", [](const ScenarioEntry& e) -> std::int64_t { return e.code; }},
    {"value1", [](const ScenarioEntry& e) -> std::int64_t { return e.value1; }},
    {"value2", [](const ScenarioEntry& e) -> std::int64_t { return e.value2; }},
    {"value3", [](const ScenarioEntry& e) -> std::int64_t { return e.value3; }},
    {"flag", [](const ScenarioEntry& e) -> std::int64_t { return e.flag; }},
    {"word1", [](const ScenarioEntry& e) -> std::int64_t { return e.word1; }},
    {"word2", [](const ScenarioEntry& e) -> std::int64_t { return e.word2; }},
    {"word3", [](const ScenarioEntry& e) -> std::int64_t { return e.word3; }},
    {"word4", [](const ScenarioEntry& e) -> std::int64_t { return e.word4; }},
    {"word5", [](const ScenarioEntry& e) -> std::int64_t { return e.word5; }},
    {"byte1", [](const ScenarioEntry& e) -> std::int64_t { return e.byte1; }},
    {"byte2", [](const ScenarioEntry& e) -> std::int64_t { return e.byte2; }},
    {"byte3", [](const ScenarioEntry& e) -> std::int64_t { return e.byte3; }},
    {"byte4", [](const ScenarioEntry& e) -> std::int64_t { return e.byte4; }},
    {"seconds", [](const ScenarioEntry& e) -> std::int64_t { return e.seconds; }},
};

// The fields a header entry may hold; every other field of it stays 0.
bool header_field_used(int entry, std::string_view field) {
  const auto any_of = [field](std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
      if (name == field) return true;
    }
    return false;
  };
  switch (entry) {
    case 81:
    case 82:
    case 83:
    case compiler::kTrainHeaderEntry:
      return any_of({"value1", "value2", "value3"});
    case compiler::kScenarioHeaderEntry:
      return any_of({"value1", "value2", "value3", "word1", "seconds"});
    case compiler::kTrainIdEntry:
      return any_of({"value1", "value2", "value3", "word1", "word3", "word4", "word5"});
    default:
      return false;
  }
}

// ---------------------------------------------------------------- checks

// What every compile writes whatever its texts: the marks and codes, the
// route's size from the line's length, the cleared entries, the cell kinds
// that exist. Refusals for each place that differs.
void check_frame(const CompiledSet& set, Refusals& refusals) {
  const auto& table = set.table;
  const ScenarioEntry& scenario = table[compiler::kScenarioHeaderEntry];
  const ScenarioEntry& train = table[compiler::kTrainIdEntry];
  if (set.route.size() < 2) {
    refusals.route_file("a route of " + num(static_cast<std::int64_t>(set.route.size())) +
                        " cells has no cell 1 for its mark; every compiled route has more");
    return;
  }
  if (scenario.word1 != compiler::kTableMark) {
    refusals.entry(compiler::kScenarioHeaderEntry, "word1",
                   "holds " + num(scenario.word1) + " where every compile stamps the mark 610");
  }
  const std::int32_t table_code = compiler::table_code(train.text, scenario.text);
  if (scenario.seconds != table_code) {
    refusals.entry(compiler::kScenarioHeaderEntry, "seconds",
                   "holds " + num(scenario.seconds) + " where the identifiers give the code " + num(table_code));
  }
  if (set.route[1].param1 != compiler::kRouteMark) {
    refusals.cell(1, "param1", "holds " + num(set.route[1].param1) + " where every compile stamps the mark 5121");
  }
  const std::int16_t route_code = compiler::route_code(train.text, scenario.text);
  if (set.route[1].param2 != route_code) {
    refusals.cell(1, "param2",
                  "holds " + num(set.route[1].param2) + " where the identifiers give the code " + num(route_code));
  }
  const std::int64_t length = table[compiler::kTrainHeaderEntry].value2;
  if (length > compiler::kMaxLineLength) {
    refusals.entry(compiler::kTrainHeaderEntry, "value2",
                   "a line of " + num(length) + " m is longer than the 1000000 m any compile accepts");
  }
  const std::int64_t cells = compiler::round_div(length + compiler::kExtraTrackLength, compiler::kCellLength) + 1;
  if (cells != static_cast<std::int64_t>(set.route.size())) {
    refusals.entry(compiler::kTrainHeaderEntry, "value2",
                   "a line of " + num(length) + " m gives a route of " + num(cells) + " cells; " + set.route_name +
                       " holds " + num(static_cast<std::int64_t>(set.route.size())));
  }
  for (int index : {0, 81, 82, 83, compiler::kTrainHeaderEntry, compiler::kScenarioHeaderEntry,
                    compiler::kTrainIdEntry}) {
    const ScenarioEntry& entry = table[static_cast<std::size_t>(index)];
    for (const EntryField& field : kEntryFields) {
      if (field.get(entry) != 0 && !header_field_used(index, field.name)) {
        refusals.entry(index, field.name,
                       "holds " + num(field.get(entry)) + "; the compile leaves this field of entry " + num(index) +
                           " at 0");
      }
    }
    if (!entry.text.empty() && index != compiler::kScenarioHeaderEntry && index != compiler::kTrainIdEntry) {
      refusals.entry(index, "text", "the compile leaves the text of entry " + num(index) + " empty");
    }
  }
  for (std::size_t index = 0; index < set.route.size(); ++index) {
    const RouteCell& cell = set.route[index];
    const auto at = static_cast<std::int64_t>(index);
    switch (cell.kind) {
      case compiler::kNoObject:
      case compiler::kTunnelMarker:
        for (const CellField& field : kCellFields) {
          const std::string_view name = field.name;
          const bool object_field = name.starts_with("param");
          if (object_field && field.get(cell) != 0 && !(index == 1 && (name == "param1" || name == "param2"))) {
            refusals.cell(at, field.name,
                          "holds " + num(field.get(cell)) + " in a cell with no object; only objects write it");
            break;
          }
        }
        break;
      default:
        if (!compiler::compile_writes_kind(cell.kind)) {
          refusals.cell(at, "kind", num(cell.kind) + " is no kind the compile writes");
        }
    }
  }
}

// ---------------------------------------------------------------- compiling

struct Compiled {
  bool written = false;  // a route was sized and stamped
  compiler::CompiledModel model;
};

// The texts compiled in memory, as `compile` would, stamped but not written.
Compiled compile_texts(const std::string& scenario_id, const std::string& train_id, const std::string& line_text,
                       const std::string& train_text, bool with_plan) {
  compiler::CompileRequest request;
  request.scenario_id = scenario_id;
  request.train_id = train_id;
  request.j = with_plan ? 1 : 0;
  request.sources.line = compiler::in_memory(naming::line_description_name(scenario_id), line_text);
  request.sources.train = compiler::in_memory(naming::train_description_name(scenario_id, train_id), train_text);
  Compiled compiled;
  if (!compiler::compile_model(compiled.model, request)) return compiled;
  compiled.written = !compiler::stamp(compiled.model).has_value();
  return compiled;
}

std::string compared(std::int64_t expected, std::int64_t actual) {
  return "holds " + num(expected) + " where the texts found for the rest of the set give " + num(actual) +
         ": no description text gives this value here";
}

// The first place where the compiled texts differ from the set.
void refuse_difference(const CompiledSet& set, const Compiled& compiled, Refusals& refusals) {
  const compiler::CompiledModel& model = compiled.model;
  if (!compiled.written || model.route.size() != set.route.size()) {
    refusals.route_file("no description texts found that give this route");
    return;
  }
  for (std::size_t index = 0; index < set.route.size(); ++index) {
    for (const CellField& field : kCellFields) {
      const std::int64_t expected = field.get(set.route[index]);
      const std::int64_t actual = field.get(model.route[index]);
      if (expected != actual) return refusals.cell(static_cast<std::int64_t>(index), field.name, compared(expected, actual));
    }
  }
  for (std::size_t index = 0; index < set.table.size(); ++index) {
    const ScenarioEntry& expected = set.table[index];
    const ScenarioEntry& actual = model.scenario_table[index];
    for (const EntryField& field : kEntryFields) {
      if (field.get(expected) != field.get(actual)) {
        return refusals.entry(static_cast<std::int64_t>(index), field.name,
                              compared(field.get(expected), field.get(actual)));
      }
    }
    if (expected.text != actual.text) {
      return refusals.entry(static_cast<std::int64_t>(index), "text", "no description text gives this text here");
    }
  }
  if (!set.line_data) return;
  const compiler::TrackPlan& plan = model.track_plan;
  for (std::int64_t metre = 0; metre <= plan.last_metre(); ++metre) {
    const auto m = static_cast<std::size_t>(metre);
    const compiler::PlanTag tag = plan.tag(static_cast<std::int32_t>(metre));
    for (int column = 0; column < 2; ++column) {
      const compiler::PlanElement& element = (column == 0 ? set.line_data->x : set.line_data->y)[m];
      const double value = tag == compiler::PlanTag::kEmpty ? 0.0
                           : column == 0                      ? plan.x(static_cast<std::int32_t>(metre))
                                                              : plan.y(static_cast<std::int32_t>(metre));
      if (element.tag != tag || std::bit_cast<std::uint64_t>(element.value) != std::bit_cast<std::uint64_t>(value)) {
        return refusals.metre(metre, column == 0 ? "x" : "y",
                              "no curve records give this point with the rest of the plan");
      }
    }
  }
}

// True when the compiled texts give the set itself.
bool same_set(const CompiledSet& set, const Compiled& compiled) {
  Refusals differences("", "", "");
  refuse_difference(set, compiled, differences);
  return !differences.any();
}

bool lowering_point(const std::vector<RouteCell>& route, std::size_t index) {
  return index < route.size() && route[index].kind == compiler::kLoweringPoint && route[index].param1 == 180;
}

// The first cell where the compiled texts and the set disagree about a
// lowering point of value 180; none when they agree (or the texts compile
// to nothing, which the check then reports).
struct LoweringDifference {
  std::int64_t cell = 0;
  bool wanted = false;  // the set has the point, the texts do not
};
std::optional<LoweringDifference> first_lowering_difference(const CompiledSet& set, const Compiled& compiled) {
  if (!compiled.written) return std::nullopt;
  for (std::size_t index = 0; index < set.route.size(); ++index) {
    const bool want = lowering_point(set.route, index);
    if (want != lowering_point(compiled.model.route, index)) {
      return LoweringDifference{static_cast<std::int64_t>(index), want};
    }
  }
  return std::nullopt;
}

// The points that may be lowering records where the set and the texts
// disagree, the likeliest first: a point the texts lack is a record itself,
// or stands beside one that moved the post-pass's walk a cell aside, or two
// cells after one (the walk's cell was taken and the record held the cell
// before it, so the walk's point went to the cell after); a point the texts
// have too many comes after a point taken for the post-pass's own that was a
// record.
std::vector<std::int64_t> record_candidates(const CompiledSet& set, const LoweringDifference& difference,
                                            const std::set<std::int64_t>& records) {
  std::vector<std::int64_t> candidates;
  const auto add = [&](std::int64_t cell) {
    if (cell >= 0 && lowering_point(set.route, static_cast<std::size_t>(cell)) && !records.count(cell)) {
      candidates.push_back(cell);
    }
  };
  if (difference.wanted) {
    add(difference.cell);
    add(difference.cell + 1);
    add(difference.cell - 1);
    add(difference.cell - 2);
  } else {
    for (std::int64_t earlier = difference.cell - 1; earlier >= difference.cell - 9; --earlier) add(earlier);
  }
  return candidates;
}

// Compiles spent on telling lowering records from the post-pass's points,
// at most, before the texts are given as they stand (and checked): a set
// made to need more takes a bounded time to be refused.
constexpr int kLoweringTrials = 64;

}  // namespace

Decompiled decompile(const CompiledSet& set, std::string_view written_by) {
  Decompiled result;
  Refusals refusals(set.route_name, set.scenario_name, set.line_data_name);
  check_frame(set, refusals);
  if (refusals.any()) {
    result.diagnostics = refusals.take();
    return result;
  }
  result.scenario_id = set.table[compiler::kScenarioHeaderEntry].text;
  result.train_id = set.table[compiler::kTrainIdEntry].text;

  // The model before stamping.
  Unstamped unstamped;
  unstamped.route = set.route;
  unstamped.route[1].param1 = 0;
  unstamped.route[1].param2 = 0;
  unstamped.table = set.table;
  unstamped.table[compiler::kScenarioHeaderEntry].word1 = 0;
  unstamped.table[compiler::kScenarioHeaderEntry].seconds = 0;
  unstamped.line_data = set.line_data ? &*set.line_data : nullptr;
  unstamped.last_cell = static_cast<std::int32_t>(set.route.size()) - 1;

  LineRecords line = infer_line(unstamped, refusals);
  TrainRecords train = infer_train(unstamped, line, refusals);
  if (refusals.any()) {
    result.diagnostics = refusals.take();
    return result;
  }
  const std::string line_text = write_line_text(line, written_by);
  // The post-pass places most lowering points of value 180 itself; only
  // those it does not are written as lowering records. The texts start with
  // none; while they and the set disagree, each round compiles (without the
  // plan) the candidates for the first difference and keeps the one that
  // moves it furthest on.
  std::set<std::int64_t> records;
  const auto texts_with = [written_by](const TrainRecords& records_found, const std::set<std::int64_t>& cells) {
    TrainRecords with_records = records_found;
    add_lowering_points(with_records, std::vector<std::int64_t>(cells.begin(), cells.end()));
    return write_train_text(with_records, written_by);
  };
  const auto difference_with = [&](const std::string& text) {
    return first_lowering_difference(set, compile_texts(result.scenario_id, result.train_id, line_text, text, false));
  };
  // The texts without any lowering record of value 180 first, compiled
  // whole: most sets are done with that one compile.
  std::string train_text = texts_with(train, records);
  Compiled compiled =
      compile_texts(result.scenario_id, result.train_id, line_text, train_text, set.line_data.has_value());
  std::optional<LoweringDifference> difference = first_lowering_difference(set, compiled);
  const bool rounds = difference.has_value();
  // Should the rounds run out, every point these texts lack is a record.
  std::set<std::int64_t> lacking;
  for (std::size_t index = 0; rounds && compiled.written && index < set.route.size(); ++index) {
    if (lowering_point(set.route, index) && !lowering_point(compiled.model.route, index)) {
      lacking.insert(static_cast<std::int64_t>(index));
    }
  }
  int trials = 0;
  while (difference && trials < kLoweringTrials) {
    std::optional<std::int64_t> best;
    std::optional<LoweringDifference> best_after;
    std::int64_t best_reach = difference->cell;  // a candidate must move the difference on
    for (const std::int64_t candidate : record_candidates(set, *difference, records)) {
      std::set<std::int64_t> trial = records;
      trial.insert(candidate);
      if (++trials > kLoweringTrials) break;
      const std::optional<LoweringDifference> after = difference_with(texts_with(train, trial));
      const std::int64_t reach = after ? after->cell : INT64_MAX;
      if (reach > best_reach) {
        best = candidate;
        best_after = after;
        best_reach = reach;
      }
      if (!after) break;
    }
    if (!best) break;
    records.insert(*best);
    difference = best_after;
  }
  if (rounds) {
    train_text = texts_with(train, records);
    compiled = compile_texts(result.scenario_id, result.train_id, line_text, train_text, set.line_data.has_value());
    if (!same_set(set, compiled) && records != lacking) {
      const std::string text = texts_with(train, lacking);
      Compiled with_lacking =
          compile_texts(result.scenario_id, result.train_id, line_text, text, set.line_data.has_value());
      if (same_set(set, with_lacking)) {
        records = lacking;
        train_text = text;
        compiled = std::move(with_lacking);
      }
    }
  }
  // The first place where the texts and the set differ, found once: the
  // compare runs over every cell, entry and metre (two million elements of
  // the longest line's plan).
  Refusals differences(set.route_name, set.scenario_name, set.line_data_name);
  refuse_difference(set, compiled, differences);
  if (differences.any()) {
    // A set whose train reading stopped on an error has profiles that were
    // never run on to the route's end: texts whose reading stops at the same
    // record need each profile to end with a record of its own. When the
    // reading stopped at the last station, every other record stood before
    // it.
    TrainRecords ended = train;
    end_profiles(ended, unstamped);
    TrainRecords last = train;
    last.last_station_last = true;
    TrainRecords ended_last = ended;
    ended_last.last_station_last = true;
    for (const TrainRecords* variant : {&ended, &last, &ended_last}) {
      const std::string text = texts_with(*variant, records);
      if (same_set(set, compile_texts(result.scenario_id, result.train_id, line_text, text,
                                      set.line_data.has_value()))) {
        train_text = text;
        differences.take();  // these texts give the set
        break;
      }
    }
  }
  if (differences.any()) {
    result.diagnostics = differences.take();
    return result;
  }
  result.line_text = line_text;
  result.train_text = train_text;
  return result;
}

std::string_view what_does_not_come_back() {
  return "The texts compile to the same files, byte for byte: decompile compiles them once more in memory before "
         "it writes them. What the compiled files do not hold cannot come back: comments and the text before the "
         "general section, the spacing, the order of records where the compile does not depend on it, records "
         "the compile passed over or covered with others, the values of fields it drops (the first station's "
         "column 5, a hidden signal's first values), and the way a value was written (a speed limit of 123 and "
         "one of 125 km/h are both stored as 25, so 125 comes back). The texts hold one record per feature, the "
         "simplest that gives the bytes, with positions on the 50 m grid where the rounding allows. Without a "
         "line data file (a set compiled with --no-plan) the texts hold no curves: compile them with --no-plan "
         "for the same two files. Where one record was written over another's cells, the texts write them in an "
         "order that covers them the same way: signals and slowdowns under a station's stop cell or approach "
         "markers come before the stations, and stations and signals whose approach markers meet stand in the "
         "order that leaves the markers the files show. What a stop cell keeps of the object under it comes back "
         "as a slowdown's cell where a slowdown needs it, as a signal where its time or one of its markers shows "
         "it, and otherwise as maximum-speed boards. A slowdown whose end is not in view (a station's stop cell "
         "covers it) comes back ending in its own start cell, of length 0: the files are the same; one that no "
         "cell keeps the speed of comes back at 30 km/h. A slowdown whose approach boards met a taken cell comes "
         "back without them. Mountain stretches that overlapped come back in layers: the stretches with markers "
         "first, then one stretch per run of a tunnel type, with an empty stretch (montagna, 0, -200, 0, which "
         "writes no cell) between two runs where the 150 m rule would turn the second into type 3; a marker on "
         "open line (which only a stretch of type 0 over a marked one leaves) is refused. A set whose reading "
         "stopped at its last station comes back with every other record before it.";
}

Decompiled decompile_bytes(const CompiledBytes& files, std::string_view written_by) {
  CompiledSet set;
  set.route_name = files.route_name;
  set.scenario_name = files.scenario_name;
  set.line_data_name = files.line_data_name;
  Decompiled refused;
  auto route = compiler::decode_route_file(files.route);
  if (!route.ok()) refused.diagnostics.push_back(error_at(files.route_name, route.error));
  auto table = compiler::decode_scenario_file(files.scenario);
  if (!table.ok()) refused.diagnostics.push_back(error_at(files.scenario_name, table.error));
  if (files.line_data) {
    auto plan = compiler::decode_line_data_file(*files.line_data);
    if (!plan.ok()) {
      refused.diagnostics.push_back(error_at(files.line_data_name, plan.error));
    } else {
      set.line_data = std::move(plan.value);
    }
  }
  if (!refused.ok()) return refused;
  set.route = std::move(route.value);
  set.table = std::move(table.value);
  return decompile(set, written_by);
}

}  // namespace decompiler
