/*
 * Turns the raw fields of route cells and scenario table entries into short English texts for
 * dumps. Packed signal and speed-board values are split into their digits, approach markers into a
 * step and two group kinds, seconds into a clock, and an entry index into its role. Each function
 * works only on the values it is given. Only entry_role reads the whole table, to find where the
 * station entries end.
 */
#include "compiled/decoded_fields.h"

#include <cstdio>
#include <cstdlib>

#include "formats/scenario_file.h"
#include "model/cell_kinds.h"

namespace tools {
namespace {

std::string number(int value) { return std::to_string(value); }

// A signal packs each group's values as decimal digits: param1 .. param3
// hold left digit times 10 plus right digit, param4 the tens digit and the
// two group kinds as left·3 + right.
std::string signal_text(const std::string& name, const compiler::RouteCell& cell) {
  // Splits a pack at the tens: 37 gives "3/7", and 105 gives "10/5", since nothing bounds the
  // tens.
  const auto pair = [](int packed) { return number(packed / 10) + "/" + number(packed % 10); };
  // The units digit of param4 holds both group kinds. For example, param4 = 25 gives tens digit 2
  // and kinds 5, so left kind 1 and right kind 2.
  const int kinds = cell.param4 % 10;
  std::string text = name + ", values (left/right) " + pair(cell.param1) + " " + pair(cell.param2) + " " +
                     pair(cell.param3) + ", tens digit " + number(cell.param4 / 10) + ", left group kind " +
                     number(kinds / 3) + ", right group kind " + number(kinds % 3);
  // A zero time is left out of the text.
  if (cell.param5 != 0) text += ", time " + number(cell.param5);
  return text;
}

// Only start and end cells pass with_f_tt, so only they show param3 as f_tt. A zero d_v is left
// out.
std::string slowdown_text(const std::string& name, const compiler::RouteCell& cell, bool with_f_tt) {
  std::string text = name + ", " + number(cell.param1) + " km/h";
  if (cell.param2 != 0) text += ", d_v " + number(cell.param2);
  if (with_f_tt) text += ", f_tt " + number(cell.param3);
  return text;
}

// True when every field but the text equals a default entry, so a wholly empty entry counts as
// text-only too. It clears the text on a copy, so the caller's entry keeps its text.
bool only_text(const compiler::ScenarioEntry& entry) {
  compiler::ScenarioEntry numbers = entry;
  numbers.text.clear();
  return numbers == compiler::ScenarioEntry{};
}

}  // namespace

// Every text starts with the kind's name from the model's table.
std::optional<std::string> cell_object_text(const compiler::RouteCell& cell) {
  const std::string name(compiler::cell_kind_name(cell.kind));
  switch (cell.kind) {
    case compiler::kNoObject: return std::nullopt;
    case compiler::kSignal: return signal_text(name, cell);
    case compiler::kSlowdownEnd: return slowdown_text(name, cell, true);
    case compiler::kSlowdownStart: return slowdown_text(name, cell, true);
    case compiler::kSlowdownWarning: return slowdown_text(name, cell, false);
    case compiler::kSlowdownApproach: return name + " " + number(cell.param1) + " of 4";
    case compiler::kSpeedBoards:
      return name + ", packed speeds " + number(cell.param1) + " " + number(cell.param2) + " " +
             number(cell.param3) + ", packed stripes " + number(cell.param4);
    case compiler::kStationStop: return name + " of entry " + number(cell.param1);
    case compiler::kTunnelMarker: return name;
    case compiler::kLoweringPoint: return name + ", value " + number(cell.param1);
    case compiler::kLoweringOther: return name + " without a value";
    case compiler::kIndicationBoard: return name + ", text in entry " + number(cell.param1);
    default: return name + " kind " + number(cell.kind);
  }
}

std::optional<std::string> marker_text(int marker) {
  if (marker == 0) return std::nullopt;
  // Markers 81 to 84 are tested first: the digit split below would read them as step 1 to 4 with
  // kinds 8.
  if (marker >= 81 && marker <= 84) return "station approach " + number(marker - 80);
  // Otherwise the units digit is the approach step and the rest is the kinds pack: 61 gives step
  // 1, left kind 2, right kind 0. A negative marker leaves step at 0 or below and ends as "unknown
  // marker".
  const int step = marker % 10;
  const int kinds = marker / 10;
  if (step >= 1 && step <= 4 && kinds <= 8) {
    return "signal approach " + number(step) + ", left group kind " + number(kinds / 3) + ", right group kind " +
           number(kinds % 3);
  }
  return "unknown marker";
}

std::string tunnel_text(int tunnel) { return tunnel == 0 ? "open line" : "tunnel type " + number(tunnel); }

std::string clock_text(std::int64_t seconds) {
  const std::int64_t magnitude = std::llabs(seconds);
  char text[40];
  // Hours get at least two digits, and more when needed: -3725 prints "-01:02:05", and 360000
  // prints "100:00:00".
  std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", seconds < 0 ? "-" : "",
                static_cast<long long>(magnitude / 3600), static_cast<long long>(magnitude / 60 % 60),
                static_cast<long long>(magnitude % 60));
  return text;
}

std::string entry_role(const compiler::ScenarioTable& table, int entry) {
  switch (entry) {
    case 0: return "unused";
    case 81:
    case 82:
    case 83: return "chainage";
    case compiler::kTrainHeaderEntry: return "train header";
    case compiler::kScenarioHeaderEntry: return "scenario header";
    case compiler::kTrainIdEntry: return "train identifier";
    default: break;
  }
  // The fixed entries above are named before this range test, so they are never "unknown".
  if (entry < 0 || entry > compiler::kFirstBoardEntry) return "unknown";
  // Stations run from entry 1 up to the first entry that holds only a text or nothing at all. That
  // entry and every entry past it is either empty or a board text.
  int first_not_station = 1;
  while (first_not_station < compiler::kFirstBoardEntry &&
         !only_text(table[static_cast<std::size_t>(first_not_station)])) {
    ++first_not_station;
  }
  if (entry < first_not_station) return "station";
  return table[static_cast<std::size_t>(entry)] == compiler::ScenarioEntry{} ? "empty" : "board text";
}

}  // namespace tools
