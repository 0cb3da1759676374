// From the cells, entries and plan points back to records: each record kind
// undoes what its reading wrote, choosing the simplest record where several
// give the same bytes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "decompiler/records.h"
#include "model/cell_kinds.h"
#include "model/rounding.h"

namespace decompiler {
namespace {

using compiler::kCellLength;
using compiler::RouteCell;
using compiler::round_div;
using compiler::ScenarioEntry;

// The reading's own rules, as the records are laid out.
constexpr std::int64_t kJoinedStretchGap = 150;   // a stretch this close to the previous one is type 3
constexpr std::int64_t kJoinedStretchType = 3;
constexpr std::int64_t kWarningThreshold = 1500;  // slowdowns beyond it have a warning board
constexpr std::int64_t kWarningDistance = 1200;
constexpr std::int64_t kMaxPlanCursor = 1'000'000;

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return (a - ((a % b + b) % b)) / b; }
std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return (a % b + b) % b; }

std::string num(std::int64_t value) { return std::to_string(value); }

// How round a position is: the largest of 1000, 500, 100, 50, 25, 10, 5
// that divides it, else 1.
int roundness(std::int64_t value) {
  for (const int step : {1000, 500, 100, 50, 25, 10, 5}) {
    if (value % step == 0) return step;
  }
  return 1;
}

// The metres that fall into a cell by round_div(p + offset, 50) == cell,
// roundest first, then nearest the cell's own multiple of 50.
std::vector<std::int64_t> positions_of_cell(std::int64_t cell, std::int64_t offset) {
  const std::int64_t centre = cell * kCellLength - offset;
  std::vector<std::int64_t> positions;
  for (std::int64_t p = centre - 25; p <= centre + 25; ++p) {
    if (round_div(p + offset, kCellLength) == cell) positions.push_back(p);
  }
  std::stable_sort(positions.begin(), positions.end(), [centre](std::int64_t a, std::int64_t b) {
    if (roundness(a) != roundness(b)) return roundness(a) > roundness(b);
    return std::abs(a - centre) < std::abs(b - centre);
  });
  return positions;
}

constexpr const char* kUnwritableText =
    "no text field reads as this text: it starts with a double quote, or holds one together with a comma, a "
    "line end or a blank at its start";

bool fits_int32(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// ---------------------------------------------------------------- profiles

// The records of a profile whose cells 0 .. values.size() - 1 were laid and
// the rest never: a record at cell 0 and one where the value changes. The
// reading lays at least one cell per record even when its fill has passed
// the record's cell, and the completion runs to `end` (the last cell a
// record may name): values laid past it need a record per cell there.
std::vector<ProfileStep> profile_steps(const std::vector<std::uint8_t>& values, std::int64_t end) {
  std::vector<ProfileStep> steps;
  if (values.empty()) return steps;
  steps.push_back({0, values[0]});
  std::int64_t fill = 0;
  std::uint8_t previous = values[0];
  // Lays cells fill .. cell - 1 with the previous value, then takes value.
  const auto lay_to = [&](std::int64_t cell, std::uint8_t value) {
    while (fill < cell) {
      std::int64_t record_cell = 0;
      std::int64_t next_fill = 0;
      if (fill < end) {
        record_cell = std::min(cell, end);
        next_fill = record_cell;
      } else {
        record_cell = end;
        next_fill = fill + 1;
      }
      const std::uint8_t taken = next_fill == cell ? value : previous;
      steps.push_back({record_cell, taken});
      fill = next_fill;
      previous = taken;
    }
  };
  const auto count = static_cast<std::int64_t>(values.size());
  for (std::int64_t cell = 1; cell < count; ++cell) {
    if (values[static_cast<std::size_t>(cell)] != values[static_cast<std::size_t>(cell - 1)]) {
      lay_to(cell, values[static_cast<std::size_t>(cell)]);
    }
  }
  // The completion lays up to end, and at least one cell.
  if (count > std::max(end, fill + 1)) lay_to(count - 1, previous);
  return steps;
}

// The laid cells of a profile: up to the last one that is not 0, and at
// least up to end (the completion always gets there).
std::vector<std::uint8_t> laid_values(const std::vector<RouteCell>& route, std::uint8_t RouteCell::*member,
                                      std::int64_t end) {
  std::int64_t count = std::max<std::int64_t>(end, 1);
  for (std::int64_t cell = static_cast<std::int64_t>(route.size()) - 1; cell >= count; --cell) {
    if (route[static_cast<std::size_t>(cell)].*member != 0) {
      count = cell + 1;
      break;
    }
  }
  count = std::min<std::int64_t>(count, static_cast<std::int64_t>(route.size()));
  std::vector<std::uint8_t> values;
  values.reserve(static_cast<std::size_t>(count));
  for (std::int64_t cell = 0; cell < count; ++cell) values.push_back(route[static_cast<std::size_t>(cell)].*member);
  return values;
}

// ---------------------------------------------------------------- line

LineGeneral infer_general(const Unstamped& set, Refusals& refusals) {
  const auto& table = set.table;
  LineGeneral general;
  general.length = table[compiler::kTrainHeaderEntry].value2;
  const ScenarioEntry& scenario = table[compiler::kScenarioHeaderEntry];
  general.background_uno = scenario.value1;
  general.background_tre = scenario.value2;
  general.background_due = scenario.value3;
  const ScenarioEntry& train = table[compiler::kTrainIdEntry];
  general.repetition_start = train.value1;
  general.repetition_end = train.value2;
  if (train.value3 == 9) {
    general.repetition_code = 9;
  } else if (train.value3 != 4 && train.value3 != 0) {
    refusals.entry(compiler::kTrainIdEntry, "value3",
                   "the cab-signal code is " + num(train.value3) + "; the compile writes 4, 9 or 0");
  }
  if ((train.value2 == 0) != (train.value3 == 0)) {
    refusals.entry(compiler::kTrainIdEntry, "value3",
                   train.value2 == 0 ? "a repetition without an end has the code 0, not " + num(train.value3)
                                     : "a repetition that ends at " + num(train.value2) + " m has the code 4 or 9");
  }

  // The chainage records as read, before their ordering and the 100 added
  // for flag 1: one order of the three that the ordering gives back.
  std::array<Chainage, 3> entries;  // 81, 82, 83
  std::int64_t sum = 0;
  bool all_zero = true;
  for (int i = 0; i < 3; ++i) {
    const ScenarioEntry& entry = table[static_cast<std::size_t>(compiler::kChainageEntries[i])];
    const std::int64_t value = std::int64_t{entry.value2} - (entry.value3 == 1 ? 100 : 0);
    if (!fits_int32(value)) {
      refusals.entry(compiler::kChainageEntries[i], "value2", "no chainage value gives " + num(entry.value2));
    }
    entries[static_cast<std::size_t>(i)] = {entry.value1, static_cast<std::int32_t>(value), entry.value3};
    sum += entry.value1;
    all_zero = all_zero && entry.value1 == 0 && entry.value2 == 0 && entry.value3 == 0;
  }
  if (all_zero) return general;
  const auto& [first, second, third] = entries;
  if (sum != 0) {
    // Ordered by position, largest first; a tie for the largest clears all.
    if (!(first.position > second.position && second.position >= third.position)) {
      refusals.entry(81, "value1", "the chainage entries 81, 82, 83 are not ordered by position, largest first");
    }
    general.tre = first;
    // Of the other two, the "due" record goes to entry 82 only when its
    // position is strictly greater.
    if (second.position > third.position) {
      general.due = second;
      general.uno = third;
    } else {
      general.due = third;
      general.uno = second;
    }
  } else {
    // Positions adding up to 0 keep the order of the last record whose value
    // is above 0: "uno" first when its value is.
    if (first.value <= 0) {
      refusals.entry(81, "value2",
                     "chainage positions adding up to 0 keep their records only when this value is above 0");
    }
    general.uno = first;
    general.due = second;
    general.tre = third;
  }
  return general;
}

// Curves from the plan: each metre after the first two is either a straight
// step or a curved one with one of the six curvatures.
std::vector<Curve> infer_curves(const compiler::LineData& plan, std::int64_t track_length, Refusals& refusals) {
  constexpr std::array<std::pair<char, double>, 6> kCurvatures = {
      {{'1', 0.0001}, {'2', 0.0002}, {'3', 0.0004}, {'4', 0.001}, {'5', 0.002}, {'6', 0.003}}};
  std::vector<Curve> curves;
  const std::int64_t last = track_length - 2;
  const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
  double x0 = plan.x[0].value, y0 = plan.y[0].value, x1 = plan.x[1].value, y1 = plan.y[1].value;
  // The curvature of the run being read (0: straight), and where it began.
  double run_k = 0;
  std::int64_t run_start = 0;
  const auto close_run = [&](std::int64_t end_metre) {
    if (run_k == 0) return;
    const double magnitude = run_k < 0 ? -run_k : run_k;
    Curve curve;
    curve.position = static_cast<std::int32_t>(run_start - 1);
    curve.length = static_cast<std::int32_t>(end_metre - run_start + 1);
    curve.clockwise = run_k > 0;
    for (const auto& [digit, k] : kCurvatures) {
      if (k == magnitude) curve.digit = digit;
    }
    curves.push_back(curve);
  };
  for (std::int64_t metre = 2; metre <= last; ++metre) {
    const double x = plan.x[static_cast<std::size_t>(metre)].value;
    const double y = plan.y[static_cast<std::size_t>(metre)].value;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double k = 0;
    bool found = same(x, x1 + (x1 - x0)) && same(y, y1 + (y1 - y0));
    for (std::size_t i = 0; !found && i < kCurvatures.size(); ++i) {
      for (const double signed_k : {kCurvatures[i].second, -kCurvatures[i].second}) {
        if (same(x, x1 + (dx + signed_k * dy)) && same(y, y1 + (dy - signed_k * dx))) {
          k = signed_k;
          found = true;
          break;
        }
      }
    }
    if (!found) {
      refusals.metre(metre, "x", "no straight step and no curve radius gives this point from the two before it");
      return {};
    }
    if (k != 0 && metre > kMaxPlanCursor - 1) {
      refusals.metre(metre, "x", "a curve reaches this metre; curves end before metre 1000000");
      return {};
    }
    if (k != run_k) {
      close_run(metre - 1);
      run_k = k;
      run_start = metre;
    }
    x0 = x1;
    y0 = y1;
    x1 = x;
    y1 = y;
  }
  close_run(last);
  return curves;
}

// The plan must be what a line compilation that ran to its end writes:
// metres 0 and 1 the integers (0, 0) and (0, 1), every metre up to the last
// two a double, those two empty.
bool plan_is_whole(const compiler::LineData& plan, std::int64_t track_length, Refusals& refusals) {
  if (static_cast<std::int64_t>(plan.x.size()) != track_length + 1) {
    refusals.line_data_file("the track plan holds " + num(static_cast<std::int64_t>(plan.x.size()) - 1) +
                            " m where the line's length gives " + num(track_length) + " m of track");
    return false;
  }
  using compiler::PlanTag;
  const double start[2][2] = {{0, 0}, {0, 1}};
  for (std::int64_t metre = 0; metre <= track_length; ++metre) {
    for (int column = 0; column < 2; ++column) {
      const compiler::PlanElement& element = (column == 0 ? plan.x : plan.y)[static_cast<std::size_t>(metre)];
      const char* field = column == 0 ? "x" : "y";
      const PlanTag expected = metre <= 1 ? PlanTag::kInt16 : metre <= track_length - 2 ? PlanTag::kDouble : PlanTag::kEmpty;
      if (element.tag != expected) {
        if (element.tag == PlanTag::kEmpty && metre > 1) {
          refusals.metre(metre, field,
                         "the track plan stops here, before metre " + num(track_length - 2) +
                             ": only a compile whose line description stopped on an error leaves it short");
        } else {
          refusals.metre(metre, field, "the compile writes this element as " +
                                           std::string(expected == PlanTag::kInt16    ? "a 16-bit integer"
                                                       : expected == PlanTag::kDouble ? "a double"
                                                                                      : "empty"));
        }
        return false;
      }
      if (metre <= 1 && element.value != start[metre][column]) {
        refusals.metre(metre, field, "every plan starts at (0, 0) and (0, 1)");
        return false;
      }
    }
  }
  return true;
}

// The tipo that writes `type` into the tunnel byte, with or without
// markers.
std::int32_t tipo_for(std::int64_t type, bool markers) {
  if (markers) return static_cast<std::int32_t>(type + 10);
  return static_cast<std::int32_t>(type <= 10 ? type : type - 256);
}

// Mountain stretches: a stretch per run of one tunnel type, cut where the
// tunnel markers change their step of four.
std::vector<Stretch> infer_stretches(const Unstamped& set) {
  const auto& route = set.route;
  struct Run {
    std::int64_t first, last, type;
    bool markers;
  };
  std::vector<Run> runs;
  const auto size = static_cast<std::int64_t>(route.size());
  for (std::int64_t cell = 0; cell < size;) {
    const std::uint8_t type = route[static_cast<std::size_t>(cell)].tunnel;
    if (type == 0) {
      ++cell;
      continue;
    }
    std::int64_t end = cell;
    while (end + 1 < size && route[static_cast<std::size_t>(end + 1)].tunnel == type) ++end;
    // Cut the run where a marker stands off the step of the stretch it is
    // in, or where a marker's place holds no object at all: a marker once
    // written is never cleared, only covered by an object.
    std::int64_t first = cell;
    bool markers = false;
    const auto kind_at = [&](std::int64_t c) { return route[static_cast<std::size_t>(c)].kind; };
    for (std::int64_t c = cell; c <= end; ++c) {
      const std::uint8_t kind = kind_at(c);
      if (markers) {
        const bool on_step = (c - first) % 4 == 3;
        if (on_step && kind == compiler::kNoObject) {
          // The marked stretch ends at its last step; an unmarked one goes
          // on from there (starting early keeps it within the route's reach).
          const std::int64_t next_first = std::max(first + 1, c - 3);
          runs.push_back({first, next_first - 1, type, true});
          first = next_first;
          markers = false;
        } else if (!on_step && kind == compiler::kTunnelMarker) {
          const std::int64_t next_first = std::max(first + 1, c - 3);
          runs.push_back({first, next_first - 1, type, true});
          first = next_first;
        }
      } else if (kind == compiler::kTunnelMarker && c <= first + 2 && !runs.empty() && runs.back().markers &&
                 runs.back().last + 1 == first && (c - runs.back().first) % 4 == 3) {
        // A marker of the stretch before, which ran on into these cells before
        // this one was written over it: that stretch ends here instead.
        bool reaches = true;
        for (std::int64_t k = first; k < c; ++k) {
          reaches = reaches && !((k - runs.back().first) % 4 == 3 && kind_at(k) == compiler::kNoObject);
        }
        if (reaches) {
          runs.back().last = c;
          continue;
        }
        markers = true;
      } else if (kind == compiler::kTunnelMarker) {
        // The earliest start that puts this marker on the step and no empty
        // cell on a step before it.
        std::int64_t start = c - 3;
        if (start < first) {
          // Too close to the start of this run: the stretch starts in the
          // previous run of the same type, which then ends earlier, as long
          // as no marker of that run stands in the cells it gives up.
          bool gives_up = !runs.empty() && runs.back().type == type && runs.back().last + 1 == first &&
                          start > runs.back().first;
          for (std::int64_t k = start; gives_up && k < first; ++k) gives_up = kind_at(k) != compiler::kTunnelMarker;
          if (gives_up) {
            runs.back().last = start - 1;
            first = start;
          } else {
            start = first;
          }
        }
        while (start - 4 >= first && kind_at(start - 1) != compiler::kNoObject) start -= 4;
        if (start > first) runs.push_back({first, start - 1, type, false});
        first = start;
        markers = true;
      }
    }
    runs.push_back({first, end, type, markers});
    cell = end + 1;
  }
  std::vector<Stretch> stretches;
  std::int64_t previous_end = 0;  // fine of the previous stretch
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    const std::vector<std::int64_t> starts = positions_of_cell(run.first, 0);
    // fine: round_div(fine - 50, 50) == last; past the route, anything
    // beyond is cut at the last cell.
    std::vector<std::int64_t> ends = positions_of_cell(run.last, -kCellLength);
    std::int64_t inizio = starts.front();
    const bool joined_type = run.type == kJoinedStretchType;
    if (i > 0 && !joined_type && inizio - previous_end <= kJoinedStretchGap) {
      // Move the start later (and the previous end earlier) within their
      // cells until the two are more than 150 m apart.
      const std::vector<std::int64_t> previous_ends = positions_of_cell(runs[i - 1].last, -kCellLength);
      bool moved = false;
      for (std::size_t rank = 0; !moved && rank < starts.size() + previous_ends.size(); ++rank) {
        for (std::size_t a = 0; a <= rank && !moved; ++a) {
          const std::size_t b = rank - a;
          if (a >= starts.size() || b >= previous_ends.size()) continue;
          if (starts[a] - previous_ends[b] > kJoinedStretchGap) {
            inizio = starts[a];
            stretches.back().fine = static_cast<std::int32_t>(previous_ends[b]);
            moved = true;
          }
        }
      }
    }
    const std::int64_t fine = ends.front();
    stretches.push_back({static_cast<std::int32_t>(inizio), static_cast<std::int32_t>(fine),
                         tipo_for(run.type, run.markers)});
    previous_end = fine;
  }
  return stretches;
}

// What the stretches write on a route of `size` cells that holds no object
// yet: each cell's tunnel byte, and whether it holds a tunnel marker.
struct TunnelCells {
  std::vector<std::uint8_t> tunnel;
  std::vector<bool> marker;
};
TunnelCells tunnel_cells(const std::vector<Stretch>& stretches, std::int64_t size) {
  TunnelCells cells{std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0),
                    std::vector<bool>(static_cast<std::size_t>(size), false)};
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const Stretch& stretch = stretches[i];
    const bool markers = stretch.tipo > 10;
    std::int64_t tipo = markers ? std::int64_t{stretch.tipo} - 10 : stretch.tipo;
    if (i > 0 && std::int64_t{stretch.inizio} - stretches[i - 1].fine <= kJoinedStretchGap) tipo = kJoinedStretchType;
    const std::int64_t first = round_div(stretch.inizio, kCellLength);
    const std::int64_t last = std::min(round_div(std::int64_t{stretch.fine} - kCellLength, kCellLength), size - 1);
    for (std::int64_t cell = first, count = 1; cell <= last; ++cell, ++count) {
      if (cell < 0) continue;
      cells.tunnel[static_cast<std::size_t>(cell)] = compiler::low_bits<std::uint8_t>(tipo);
      if (markers && count % 4 == 0) cells.marker[static_cast<std::size_t>(cell)] = true;
    }
  }
  return cells;
}

// Whether the stretches give the route's tunnel bytes and markers: a marker
// wherever one shows, and none where no object could have covered it.
bool stretches_give(const Unstamped& set, const std::vector<Stretch>& stretches) {
  if (stretches.size() > static_cast<std::size_t>(compiler::kTunnelSlots - 1)) return false;
  const auto size = static_cast<std::int64_t>(set.route.size());
  for (const Stretch& stretch : stretches) {
    if (std::int64_t{stretch.inizio} + 2 * kCellLength > kCellLength * std::int64_t{set.last_cell}) return false;
  }
  const TunnelCells cells = tunnel_cells(stretches, size);
  for (std::size_t c = 0; c < set.route.size(); ++c) {
    const std::uint8_t kind = set.route[c].kind;
    if (cells.tunnel[c] != set.route[c].tunnel) return false;
    if (kind == compiler::kTunnelMarker && !cells.marker[c]) return false;
    if (kind == compiler::kNoObject && cells.marker[c]) return false;
  }
  return true;
}

// A stretch that writes no cell (its end lies before its start) and ends
// far enough before any start that the next stretch keeps its type.
constexpr Stretch kEmptyStretch = {0, -200, 0};

// Stretches in layers, for routes whose stretches overlapped one another:
// the stretches found that put no marker on an empty cell, stretches with
// markers that put every other marker in its place (their tunnel bytes are
// written over), then a stretch without markers per run of cells whose
// tunnel byte is still not the route's. A run whose type is not 3 must start
// more than 150 m after the stretch before it in the file; an empty stretch
// stands between when it would not. Empty when no such layers give the
// route, or only with open line written over a marked stretch (a stretch of
// type 0, which the format does not document).
std::vector<Stretch> layered_stretches(const Unstamped& set, const std::vector<Stretch>& found) {
  const auto& route = set.route;
  const auto size = static_cast<std::int64_t>(route.size());
  const auto kind_at = [&](std::int64_t c) { return route[static_cast<std::size_t>(c)].kind; };
  std::vector<Stretch> stretches;
  std::vector<bool> placed(static_cast<std::size_t>(size), false);
  // The stretches found one per run stay, but for those that put a marker
  // where the route shows an empty cell or start where the reading refuses
  // them.
  constexpr auto kMostStretches = static_cast<std::size_t>(compiler::kTunnelSlots - 1);
  if (found.size() > kMostStretches) return {};
  for (const Stretch& stretch : found) {
    // Its markers: every fourth of its cells.
    std::vector<std::int64_t> markers;
    if (stretch.tipo > 10) {
      const std::int64_t first = round_div(stretch.inizio, kCellLength);
      const std::int64_t last = std::min(round_div(std::int64_t{stretch.fine} - kCellLength, kCellLength), size - 1);
      for (std::int64_t c = first + 3; c <= last; c += 4) {
        if (c >= 0) markers.push_back(c);
      }
    }
    const auto on_empty = [&](std::int64_t c) { return kind_at(c) == compiler::kNoObject; };
    const bool too_late = std::int64_t{stretch.inizio} + 2 * kCellLength > kCellLength * std::int64_t{set.last_cell};
    if (too_late || std::any_of(markers.begin(), markers.end(), on_empty)) continue;
    stretches.push_back(stretch);
    for (const std::int64_t c : markers) placed[static_cast<std::size_t>(c)] = true;
  }
  for (std::int64_t m = 0; m < size; ++m) {
    if (kind_at(m) != compiler::kTunnelMarker || placed[static_cast<std::size_t>(m)]) continue;
    // The last cell a stretch may start in: the reading refuses a start
    // within 100 m of the route's end.
    const std::int64_t last_start = std::int64_t{set.last_cell} - 2;
    // From three cells before the marker (or a step of four earlier, over
    // cells that hold a marker or an object, near the route's end), on every
    // fourth cell while the cells hold a marker or an object that covers one.
    std::int64_t first = m - 3;
    while (first > last_start && first - 4 >= 0 && kind_at(first - 1) != compiler::kNoObject) first -= 4;
    if (first < 0 || first > last_start) return {};
    // A marked stretch wrote its tunnel byte in every cell up to its last
    // marker: the steps end where the cells leave the tunnel.
    const auto in_tunnel = [&](std::int64_t from, std::int64_t to) {
      for (std::int64_t c = from; c <= to; ++c) {
        if (route[static_cast<std::size_t>(c)].tunnel == 0) return false;
      }
      return true;
    };
    std::int64_t last = m;
    for (std::int64_t c = first + 3; c < size && kind_at(c) != compiler::kNoObject && in_tunnel(c - 3, c); c += 4) {
      placed[static_cast<std::size_t>(c)] = true;
      last = c;
    }
    stretches.push_back({static_cast<std::int32_t>(first * kCellLength),
                         static_cast<std::int32_t>((last + 1) * kCellLength), 11});
    if (stretches.size() > kMostStretches) return {};
  }
  // The tunnel bytes, in rounds: a run that starts too near the route's end
  // starts earlier, over cells that the next round puts right.
  for (int round = 0; round < 3; ++round) {
    const TunnelCells marked = tunnel_cells(stretches, size);
    bool changed = false;
    for (std::int64_t c = 0; c < size;) {
      const std::uint8_t type = route[static_cast<std::size_t>(c)].tunnel;
      if (marked.tunnel[static_cast<std::size_t>(c)] == type) {
        ++c;
        continue;
      }
      std::int64_t end = c;
      while (end + 1 < size && route[static_cast<std::size_t>(end + 1)].tunnel == type &&
             marked.tunnel[static_cast<std::size_t>(end + 1)] != type) {
        ++end;
      }
      // Open line over a marked stretch only a stretch of type 0 (none of
      // the documented types) would give: such a route is refused.
      if (type == 0) return {};
      const std::int64_t inizio = std::min(c, std::int64_t{set.last_cell} - 2) * kCellLength;
      if (type != kJoinedStretchType && !stretches.empty() && inizio - stretches.back().fine <= kJoinedStretchGap) {
        stretches.push_back(kEmptyStretch);
      }
      stretches.push_back({static_cast<std::int32_t>(inizio), static_cast<std::int32_t>((end + 1) * kCellLength),
                           tipo_for(type, false)});
      changed = true;
      c = end + 1;
      if (stretches.size() > kMostStretches) return {};
    }
    if (!changed) break;
  }
  if (!stretches_give(set, stretches)) return {};
  return stretches;
}

// A speed word is an s speed times 20 plus a d speed divided by 5. Without
// d speeds every word is a multiple of 20; with them, the s speed is the
// multiple of 5 that leaves a d speed nearest to it.
void split_speed_word(std::int64_t word, bool with_d, std::int32_t& s, std::int32_t& d) {
  if (!with_d) {
    s = static_cast<std::int32_t>(word / 20);
    d = 0;
    return;
  }
  const std::int64_t fives = round_div(word, 101);
  s = static_cast<std::int32_t>(5 * fives);
  d = static_cast<std::int32_t>(5 * (word - 100 * fives));
}

SpeedBoards speed_boards_of(std::int64_t cell, std::int16_t p1, std::int16_t p2, std::int16_t p3, std::int16_t p4) {
  SpeedBoards boards;
  boards.posizione = static_cast<std::int32_t>((cell - 1) * kCellLength);
  const std::int16_t words[3] = {p1, p2, p3};
  boards.with_d = std::any_of(std::begin(words), std::end(words), [](std::int16_t w) { return w % 20 != 0; });
  for (int i = 0; i < 3; ++i) split_speed_word(words[i], boards.with_d, boards.s[i], boards.d[i]);
  boards.strisces = static_cast<std::int32_t>(floor_div(p4, 10));
  boards.strisced = static_cast<std::int32_t>(floor_mod(p4, 10));
  return boards;
}

// A stop cell that keeps values its station does not write stands over an
// object that was there before it: a signal (whose time only signals
// write, or whose markers show behind it) or else maximum-speed boards,
// which keep any three values.
bool hides_object(const RouteCell& cell) {
  return cell.kind == compiler::kStationStop &&
         (cell.param2 != 0 || cell.param3 != 0 || cell.param4 != 0 || cell.param5 != 0);
}

// Whether a signal in view writes `marker` into cell m.
bool marker_of_signal_in_view(const std::vector<RouteCell>& route, std::int64_t m, std::uint8_t marker) {
  for (int j = 1; j <= 4; ++j) {
    const std::int64_t c = m + 2 * j;
    if (c >= static_cast<std::int64_t>(route.size())) break;
    const RouteCell& cell = route[static_cast<std::size_t>(c)];
    if (cell.kind == compiler::kSignal && static_cast<std::uint8_t>(floor_mod(cell.param4, 10) * 10 + j) == marker) {
      return true;
    }
  }
  return false;
}

// A signal under the stop cell `cell` shows by one of its markers that no
// signal in view writes (the station's own markers cover the first two,
// unless its kind writes none, and later markers may cover any).
bool hidden_signal_markers(const std::vector<RouteCell>& route, std::int64_t cell, std::int64_t groups) {
  for (int j = 1; j <= 4; ++j) {
    const std::int64_t m = cell - 2 * j;
    if (m < 0) break;
    const auto marker = static_cast<std::uint8_t>(groups * 10 + j);
    if (route[static_cast<std::size_t>(m)].marker == marker && !marker_of_signal_in_view(route, m, marker)) return true;
  }
  return false;
}

bool hides_signal(const std::vector<RouteCell>& route, std::int64_t cell) {
  const RouteCell& c = route[static_cast<std::size_t>(cell)];
  return c.param5 != 0 || hidden_signal_markers(route, cell, floor_mod(c.param4, 10));
}

// The order in which the stations and signals are written: each marker byte
// shows the marker of the last record that writes it, and a signal under a
// station's stop cell comes before that station. The stations keep their
// order. Of the orders that do this, the one closest to the plain layout:
// signals that must come before a station first, then the stations, then
// the other signals in cell order. Empty when no order does it (the compare
// then says where the texts differ).
std::vector<Written> write_order(const std::vector<RouteCell>& route, const TrainRecords& train,
                                 const std::map<std::int64_t, std::uint8_t>& station_markers,
                                 const std::map<std::int64_t, std::size_t>& station_of_marker,
                                 const std::vector<std::int64_t>& signal_groups) {
  const std::size_t stations = train.stations.size();
  const std::size_t count = stations + train.signals.size();  // stations first, then signals
  const auto size = static_cast<std::int64_t>(route.size());
  // Who writes each marker byte, and what.
  std::map<std::int64_t, std::vector<std::pair<std::size_t, std::uint8_t>>> writers;
  for (const auto& [cell, marker] : station_markers) writers[cell].emplace_back(station_of_marker.at(cell), marker);
  for (std::size_t i = 0; i < train.signals.size(); ++i) {
    for (int j = 1; j <= 4; ++j) {
      const std::int64_t cell = train.signals[i].cell - 2 * j;
      if (cell >= 0 && cell < size) {
        writers[cell].emplace_back(stations + i, static_cast<std::uint8_t>(signal_groups[i] * 10 + j));
      }
    }
  }
  std::vector<std::set<std::size_t>> after(count);  // edges: node -> the nodes that come after it
  for (std::size_t k = 0; k + 1 < stations; ++k) after[k].insert(k + 1);
  for (std::size_t i = 0; i < train.signals.size(); ++i) {
    const RouteCell& cell = route[static_cast<std::size_t>(train.signals[i].cell)];
    if (cell.kind == compiler::kStationStop && cell.param1 >= 1 && static_cast<std::size_t>(cell.param1) <= stations) {
      after[stations + i].insert(static_cast<std::size_t>(cell.param1) - 1);
    }
  }
  bool needed = false;
  for (const auto& [cell, list] : writers) {
    if (list.size() < 2) continue;
    needed = true;
    const std::uint8_t shown = route[static_cast<std::size_t>(cell)].marker;
    // The last writer: one that writes what the cell shows, a signal
    // rather than a station, the last signal in cell order among them.
    std::optional<std::size_t> last;
    for (const auto& [node, marker] : list) {
      if (marker == shown && (!last || node > *last)) last = node;
    }
    if (!last) continue;
    for (const auto& [node, marker] : list) {
      if (node != *last && marker != shown) after[node].insert(*last);
    }
  }
  if (!needed) return {};
  // The nodes from which a station can be reached go first.
  std::vector<std::vector<std::size_t>> before(count);
  std::vector<int> incoming(count, 0);
  for (std::size_t node = 0; node < count; ++node) {
    for (const std::size_t next : after[node]) {
      before[next].push_back(node);
      ++incoming[next];
    }
  }
  std::vector<bool> before_a_station(count, false);
  std::vector<std::size_t> walk;
  for (std::size_t k = 0; k < stations; ++k) walk.push_back(k);
  while (!walk.empty()) {
    const std::size_t node = walk.back();
    walk.pop_back();
    for (const std::size_t earlier : before[node]) {
      if (earlier >= stations && !before_a_station[earlier]) {
        before_a_station[earlier] = true;
        walk.push_back(earlier);
      }
    }
  }
  const auto rank_of = [&](std::size_t node) { return node < stations ? 1 : before_a_station[node] ? 0 : 2; };
  std::set<std::size_t> ready[3];
  for (std::size_t node = 0; node < count; ++node) {
    if (incoming[node] == 0) ready[rank_of(node)].insert(node);
  }
  std::vector<Written> order;
  while (order.size() < count) {
    std::set<std::size_t>* from = nullptr;
    for (auto& queue : ready) {
      if (!queue.empty()) {
        from = &queue;
        break;
      }
    }
    if (!from) return {};  // a cycle: no order gives every marker
    const std::size_t node = *from->begin();
    from->erase(from->begin());
    for (const std::size_t next : after[node]) {
      if (--incoming[next] == 0) ready[rank_of(next)].insert(next);
    }
    order.push_back(node < stations ? Written{true, node} : Written{false, node - stations});
  }
  return order;
}

}  // namespace

LineRecords infer_line(const Unstamped& set, Refusals& refusals) {
  LineRecords line;
  line.general = infer_general(set, refusals);
  const std::int64_t track_length = std::int64_t{line.general.length} + compiler::kExtraTrackLength;
  if (set.line_data && plan_is_whole(*set.line_data, track_length, refusals)) {
    line.curves = infer_curves(*set.line_data, track_length, refusals);
  }
  const std::int64_t end = std::int64_t{set.last_cell} - 2;
  for (const ProfileStep& step : profile_steps(laid_values(set.route, &RouteCell::gradient, end), end)) {
    line.gradients.push_back(step);
  }
  line.stretches = infer_stretches(set);
  if (!stretches_give(set, line.stretches)) {
    // Stretches that overlapped: their layers give the route.
    std::vector<Stretch> layered = layered_stretches(set, line.stretches);
    if (!layered.empty()) line.stretches = std::move(layered);
  }

  // Boards, by cell; indication boards in the order of their entries.
  std::vector<std::pair<std::int64_t, std::int64_t>> indications;  // entry, cell
  for (std::int64_t cell = 0; cell < static_cast<std::int64_t>(set.route.size()); ++cell) {
    const RouteCell& c = set.route[static_cast<std::size_t>(cell)];
    if (c.kind == compiler::kSpeedBoards) {
      if (c.param5 != 0) refusals.cell(cell, "param5", "maximum-speed boards leave it 0, not " + num(c.param5));
      line.speed_boards.push_back(speed_boards_of(cell, c.param1, c.param2, c.param3, c.param4));
    } else if (hides_object(c) && !hides_signal(set.route, cell)) {
      // param1 went to the station; any speed fits in its place.
      line.speed_boards.push_back(speed_boards_of(cell, 0, c.param2, c.param3, c.param4));
    } else if (c.kind == compiler::kIndicationBoard) {
      if (c.param2 != 0 || c.param3 != 0 || c.param4 != 0 || c.param5 != 0) {
        refusals.cell(cell, "param2", "an indication board writes only param1");
      }
      indications.emplace_back(c.param1, cell);
    }
  }
  // The board texts run from entry 80 down: the entries the cells name, and
  // below them those that hold a text alone. A board whose cell a station's
  // stop cell covered names no cell any more: it is written on such a stop
  // cell again, where the station covers it the same way.
  std::map<std::int64_t, std::int64_t> cell_of_entry;
  for (const auto& [entry, cell] : indications) {
    if (entry < 1 || entry > compiler::kFirstBoardEntry || !cell_of_entry.emplace(entry, cell).second) {
      refusals.cell(cell, "param1",
                    "indication boards take the entries 80, 79, 78, ... one each; no board takes entry " + num(entry));
    }
  }
  std::int64_t lowest = compiler::kFirstBoardEntry + 1;
  for (std::int64_t entry = compiler::kFirstBoardEntry; entry >= 1; --entry) {
    ScenarioEntry numbers = set.table[static_cast<std::size_t>(entry)];
    const bool text_alone = !numbers.text.empty() && (numbers.text.clear(), numbers == ScenarioEntry{});
    if (!cell_of_entry.count(entry) && !text_alone) break;
    lowest = entry;
  }
  std::vector<std::int64_t> covering_stops;
  for (std::int64_t cell = static_cast<std::int64_t>(set.route.size()) - 1; cell >= 2; --cell) {
    const RouteCell& c = set.route[static_cast<std::size_t>(cell)];
    if (c.kind == compiler::kStationStop && !hides_object(c)) covering_stops.push_back(cell);
  }
  for (const auto& [entry, cell] : cell_of_entry) {
    if (entry < lowest) {
      refusals.cell(cell, "param1",
                    "indication boards take the entries 80, 79, 78, ... in turn; entry " + num(entry) +
                        " comes after an entry that holds no board text");
    }
  }
  for (std::int64_t entry = compiler::kFirstBoardEntry; entry >= lowest; --entry) {
    const std::string& text = set.table[static_cast<std::size_t>(entry)].text;
    if (!written_text(text)) refusals.entry(entry, "text", kUnwritableText);
    std::int64_t cell = 0;
    if (const auto found = cell_of_entry.find(entry); found != cell_of_entry.end()) {
      cell = found->second;
    } else if (!covering_stops.empty()) {
      cell = covering_stops.back();
      covering_stops.pop_back();
    } else {
      refusals.entry(entry, "text", "a board text whose board no cell shows, and no station's stop cell that could cover it");
      continue;
    }
    line.indication_boards.push_back({static_cast<std::int32_t>((cell - 1) * kCellLength), text});
  }
  return line;
}

TrainRecords infer_train(const Unstamped& set, LineRecords& line, Refusals& refusals) {
  TrainRecords train;
  const auto& table = set.table;
  const auto& route = set.route;
  train.general.braked_mass = table[compiler::kTrainHeaderEntry].value1;
  train.general.cars = table[compiler::kTrainHeaderEntry].value3;
  const ScenarioEntry& header = table[compiler::kTrainIdEntry];
  train.general.sand = header.word1;
  train.general.clock[0] = header.word3;
  train.general.clock[1] = header.word4;
  train.general.clock[2] = header.word5;

  const std::int64_t end = std::int64_t{set.last_cell} - 2;
  train.adhesion = profile_steps(laid_values(route, &RouteCell::adhesion, end), end);
  train.speeds = profile_steps(laid_values(route, &RouteCell::speed_limit, end), end);

  // Stations: entries 1 up to the last one in use below the board texts.
  const std::int64_t lowest_board = compiler::kFirstBoardEntry - static_cast<std::int64_t>(line.indication_boards.size()) + 1;
  std::int64_t count = 0;
  for (std::int64_t entry = 1; entry < lowest_board; ++entry) {
    if (!(table[static_cast<std::size_t>(entry)] == ScenarioEntry{})) count = entry;
  }
  std::map<std::int64_t, std::uint8_t> station_markers;  // cell -> marker, as the stations write them
  std::map<std::int64_t, std::size_t> station_of_marker;  // cell -> the station (index into stations) that writes it
  for (std::int64_t k = 1; k <= count; ++k) {
    const ScenarioEntry& e = table[static_cast<std::size_t>(k)];
    Station station;
    station.position = e.value3;
    station.kind = e.code;
    const std::int64_t p = e.value3;
    const bool short_kind = e.code == 5 || e.code == 6;
    const bool long_kind = e.code == 7 || e.code == 8;
    if (p % kCellLength != 0) refusals.entry(k, "value3", "a station's position is a multiple of 50, not " + num(p));
    if (short_kind || long_kind) {
      station.length = p - e.value1;
      const std::int64_t stretch_end = short_kind ? p + 150 : p + station.length;
      if (static_cast<std::int32_t>(stretch_end) != e.value2) {
        refusals.entry(k, "value2", "a station of kind " + num(e.code) + " at " + num(p) + " m that starts at " +
                                        num(e.value1) + " m ends at " + num(stretch_end) + " m");
      }
      if (e.byte3 != 0) refusals.entry(k, "byte3", "stations of kinds 5 to 8 keep no end extension");
    } else {
      station.length = 2 * (p - e.value1);
      const std::int64_t extension = std::int64_t{e.value2} - (p + station.length / 2);
      if (extension != 0 && extension != kCellLength) {
        refusals.entry(k, "value2", "a station at " + num(p) + " m that starts at " + num(e.value1) +
                                        " m ends at " + num(p + station.length / 2) + " or " +
                                        num(p + station.length / 2 + 50) + " m");
      }
      station.extension = extension != 0 ? (k == 1 ? 1 : e.byte3) : 0;
      if (k > 1 && (extension != 0) != (e.byte3 != 0)) {
        refusals.entry(k, "byte3", "the end extension flag and the end of the stretch disagree");
      }
    }
    if (station.length % 100 != 0 || !fits_int32(station.length)) {
      refusals.entry(k, "value1", "the stretch gives a length of " + num(station.length) +
                                      " m, which is no multiple of 100");
    }
    if (e.byte4 != 0 && (station.length < 600 || k == 1)) {
      refusals.entry(k, "byte4", k == 1 ? "the first station keeps no column 5" : "a station shorter than 600 m keeps no column 5");
    }
    if (k == 1 && e.byte3 != 0) refusals.entry(k, "byte3", "the first station keeps no end extension");
    station.flag = e.flag;
    station.column5 = e.byte4;
    station.word1 = e.word1;
    station.word2 = e.word2;
    station.byte1 = e.byte1;
    station.word3 = e.word3;
    station.word4 = e.word4;
    station.word5 = e.word5;
    station.byte2 = e.byte2;
    const std::int64_t time = e.seconds;
    station.hours = time / 3600;
    station.minutes = (time % 3600) / 60;
    station.seconds = time % 60;
    station.name = e.text;
    if (!written_text(e.text)) refusals.entry(k, "text", kUnwritableText);
    if (e.code < 25 && !short_kind) {
      for (int j = 1; j <= 4; ++j) {
        const std::int64_t cell = round_div(std::int64_t{e.value2} - kCellLength, kCellLength) - j;
        if (cell > 1) {
          station_markers[cell] = static_cast<std::uint8_t>(80 + j);
          station_of_marker[cell] = train.stations.size();
        }
      }
    }
    train.stations.push_back(std::move(station));
  }

  // Slowdowns. Their cells are free when they are written, so a later
  // signal, board or slowdown never covers them; only a later station's
  // stop cell does, which keeps param2 to param5 as the slowdown wrote them.
  // A slowdown with a cell under a stop cell is written before the
  // stations.
  std::set<std::int64_t> claimed;  // cells that a slowdown accounts for
  const auto size = static_cast<std::int64_t>(route.size());
  const auto cell_at = [&](std::int64_t index) -> const RouteCell* {
    return index >= 0 && index < size ? &route[static_cast<std::size_t>(index)] : nullptr;
  };
  // A stop cell that may stand over a slowdown's cell whose param2 and
  // param3 were p2 and p3 (param4 and param5 the slowdown leaves at 0). A
  // signal under it would show the same, but for markers that a slowdown's
  // cell does not explain: the slowdown that needs the cell takes it.
  const auto under_stop = [&](std::int64_t index, std::int16_t p2, std::int16_t p3) {
    const RouteCell* cell = cell_at(index);
    return cell && cell->kind == compiler::kStationStop && !claimed.count(index) && cell->param2 == p2 &&
           cell->param3 == p3 && cell->param4 == 0 && cell->param5 == 0;
  };
  const auto shows = [&](std::int64_t index, std::uint8_t kind, std::int16_t p1, std::int16_t p2, std::int16_t p3) {
    const RouteCell* cell = cell_at(index);
    return cell && cell->kind == kind && !claimed.count(index) && cell->param1 == p1 && cell->param2 == p2 &&
           cell->param3 == p3 && cell->param4 == 0 && cell->param5 == 0;
  };
  // Where a slowdown that starts in cell s puts its warning board and
  // approach boards: the position in the cell whose warning and boards
  // account for the most cells that show them, the roundest of those; a
  // warning or board may lie under a stop cell. None when every position
  // needs a warning that no cell can hold.
  struct Placement {
    std::int64_t x = 0;
    bool boards = false;
    bool under_stops = false;
    std::vector<std::int64_t> cells;  // warning and boards
    int shown = 0;                    // of those, the cells that show them
  };
  const auto place = [&](std::int64_t s, std::int16_t v, std::int16_t d) -> std::optional<Placement> {
    std::optional<Placement> best;
    int best_shown = -1;
    for (const std::int64_t x : positions_of_cell(s, kCellLength)) {
      Placement placement;
      placement.x = x;
      int shown = 0;
      if (x > kWarningThreshold) {
        const std::int64_t w = round_div(x - kWarningDistance + kCellLength, kCellLength);
        if (shows(w, compiler::kSlowdownWarning, v, d, 0)) {
          ++shown;
        } else if (under_stop(w, d, 0)) {
          placement.under_stops = true;
        } else {
          continue;
        }
        placement.cells.push_back(w);
        const std::int64_t b = round_div(x - kWarningDistance, kCellLength);
        int boards_shown = 0;
        bool boards = b != w;
        bool boards_under_stop = false;
        for (int i = 0; boards && i < 4; ++i) {
          const auto id = static_cast<std::int16_t>(i + 1);
          const std::int16_t p2 = d != 0 ? id : std::int16_t{0};
          if (shows(b - i, compiler::kSlowdownApproach, id, p2, 0)) {
            ++boards_shown;
          } else if (under_stop(b - i, p2, 0)) {
            boards_under_stop = true;
          } else {
            boards = false;
          }
        }
        if (boards && boards_shown > 0) {
          placement.boards = true;
          placement.under_stops = placement.under_stops || boards_under_stop;
          shown += boards_shown;
          for (int i = 0; i < 4; ++i) placement.cells.push_back(b - i);
        }
      }
      if (shown > best_shown) {
        placement.shown = shown;
        best = placement;
        best_shown = shown;
      }
    }
    return best;
  };
  const auto add_slowdown = [&](std::int64_t s, std::int64_t t, const RouteCell& values, const Placement& placement,
                                bool under_stops) {
    Slowdown slowdown;
    slowdown.x = static_cast<std::int32_t>(placement.x);
    slowdown.v = values.param1;
    slowdown.d_v = values.param2;
    slowdown.f_tt = values.param3;
    slowdown.l = static_cast<std::int32_t>((t - 1) * kCellLength - placement.x);
    slowdown.f_ta = placement.boards ? 1 : 0;
    slowdown.before_stations = under_stops || placement.under_stops;
    claimed.insert(s);
    claimed.insert(t);
    for (const std::int64_t c : placement.cells) claimed.insert(c);
    train.slowdowns.push_back(slowdown);
  };
  const auto kind_of = [&](std::int64_t c) { return route[static_cast<std::size_t>(c)].kind; };

  // Starts in view, each with the nearest end after it that has its values
  // (slowdowns of the same values give the same cells whichever end each
  // takes). One without ends in its own cell, which its start then covers:
  // an end under a later stop cell gives the same cells, since the stop cell
  // keeps the values that the start shows too.
  constexpr auto kMostStations = static_cast<std::size_t>(compiler::kFirstBoardEntry);
  std::map<std::tuple<std::int16_t, std::int16_t, std::int16_t>, std::set<std::int64_t>> ends_by_values;
  std::vector<std::int64_t> stop_cells;
  for (std::int64_t c = 0; c < size; ++c) {
    const RouteCell& cell = route[static_cast<std::size_t>(c)];
    if (cell.kind == compiler::kSlowdownEnd && cell.param4 == 0 && cell.param5 == 0) {
      ends_by_values[{cell.param1, cell.param2, cell.param3}].insert(c);
    }
    if (cell.kind == compiler::kStationStop) stop_cells.push_back(c);
  }
  for (std::int64_t s = 0; s < size; ++s) {
    const RouteCell& start = route[static_cast<std::size_t>(s)];
    if (start.kind != compiler::kSlowdownStart) continue;
    if (start.param4 != 0 || start.param5 != 0) refusals.cell(s, "param4", "a slowdown writes no param4 or param5");
    std::optional<std::int64_t> t;
    auto& ends = ends_by_values[{start.param1, start.param2, start.param3}];
    if (const auto next = ends.upper_bound(s); next != ends.end()) {
      t = *next;
      ends.erase(next);
    }
    claimed.insert(s);
    if (t) claimed.insert(*t);
    const std::optional<Placement> placement = place(s, start.param1, start.param2);
    if (!placement) {
      refusals.cell(s, "kind", "no slowdown that starts in this cell has its warning board where the cells show one");
      continue;
    }
    add_slowdown(s, t.value_or(s), start, *placement, false);
  }
  // Ends in view that no start in view takes: their start lies under an
  // earlier stop cell that keeps its values.
  for (std::int64_t t = 0; t < size; ++t) {
    if (kind_of(t) != compiler::kSlowdownEnd || claimed.count(t)) continue;
    const RouteCell& values = route[static_cast<std::size_t>(t)];
    // Every station writes one stop cell: a compile writes no more of them
    // than the scenario table has station entries, and no more are tried.
    // Of the stop cells that can hold the start, the one whose warning and
    // boards take the most cells in view, the nearest of those.
    std::size_t tried = 0;
    std::optional<std::int64_t> best_start;
    std::optional<Placement> best;
    for (auto stop = std::lower_bound(stop_cells.begin(), stop_cells.end(), t);
         stop != stop_cells.begin() && tried++ < kMostStations;) {
      const std::int64_t s = *--stop;
      if (!under_stop(s, values.param2, values.param3)) continue;
      const std::optional<Placement> placement = place(s, values.param1, values.param2);
      if (placement && (!best || placement->shown > best->shown)) {
        best_start = s;
        best = placement;
      }
    }
    if (best) add_slowdown(*best_start, t, values, *best, true);
  }
  // Warning boards in view that no slowdown takes: their start and end lie
  // under one stop cell about 1200 m on that keeps their values.
  for (std::int64_t w = 0; w < size; ++w) {
    if (kind_of(w) != compiler::kSlowdownWarning || claimed.count(w)) continue;
    const RouteCell& warning = route[static_cast<std::size_t>(w)];
    if (warning.param3 != 0 || warning.param4 != 0 || warning.param5 != 0) continue;
    const std::int64_t cells_on = kWarningDistance / kCellLength;
    for (std::int64_t s = w + cells_on - 1; s <= w + cells_on + 1; ++s) {
      const RouteCell* stop = cell_at(s);
      if (!stop || !under_stop(s, warning.param2, stop->param3)) continue;
      const std::optional<Placement> placement = place(s, warning.param1, warning.param2);
      if (!placement || std::find(placement->cells.begin(), placement->cells.end(), w) == placement->cells.end()) {
        continue;
      }
      RouteCell values = *stop;
      values.param1 = warning.param1;
      add_slowdown(s, s, values, *placement, true);
      break;
    }
  }
  // Approach boards in view that no slowdown takes: their warning lies under
  // the stop cell just after them, and their start and end under one about
  // 1150 m on. No cell keeps such a slowdown's speed: it comes back at the
  // lowest speed slowdowns are written with.
  constexpr std::int16_t kUnseenSpeed = 30;
  for (std::int64_t b = 0; b < size; ++b) {
    const RouteCell& first = route[static_cast<std::size_t>(b)];
    if (first.kind != compiler::kSlowdownApproach || first.param1 != 1 || claimed.count(b)) continue;
    // The warning stands one cell after the boards, or two where the
    // rounding of the position sends them apart.
    bool found = false;
    for (std::int64_t w = b + 1; w <= b + 2 && !found; ++w) {
      const RouteCell* warning = cell_at(w);
      if (!warning || !under_stop(w, warning->param2, 0)) continue;
      const std::int16_t d = warning->param2;
      const std::int64_t cells_on = kWarningDistance / kCellLength;
      for (std::int64_t s = b + cells_on - 1; s <= b + cells_on + 2 && !found; ++s) {
        const RouteCell* stop = cell_at(s);
        if (!stop || !under_stop(s, d, stop->param3)) continue;
        const std::optional<Placement> placement = place(s, kUnseenSpeed, d);
        if (!placement || std::find(placement->cells.begin(), placement->cells.end(), b) == placement->cells.end()) {
          continue;
        }
        RouteCell values = *stop;
        values.param1 = kUnseenSpeed;
        add_slowdown(s, s, values, *placement, true);
        found = true;
      }
    }
  }
  for (std::int64_t c = 0; c < size; ++c) {
    const std::uint8_t kind = route[static_cast<std::size_t>(c)].kind;
    if ((kind == compiler::kSlowdownEnd || kind == compiler::kSlowdownWarning || kind == compiler::kSlowdownApproach) &&
        !claimed.count(c)) {
      refusals.cell(c, "kind",
                    "a " + std::string(compiler::cell_kind_name(kind)) + " that belongs to no " +
                        std::string(compiler::cell_kind_name(compiler::kSlowdownStart)));
    }
  }
  // Stop cells that a slowdown's cell lies under are no boards' cells: an
  // indication board whose cell no stop cell shows goes under another one.
  std::erase_if(line.speed_boards, [&](const SpeedBoards& boards) {
    const std::int64_t cell = std::int64_t{boards.posizione} / kCellLength + 1;
    return kind_of(cell) == compiler::kStationStop && claimed.count(cell);
  });
  std::set<std::int64_t> board_cells;
  for (const IndicationBoard& board : line.indication_boards) board_cells.insert(board.position / kCellLength + 1);
  for (IndicationBoard& board : line.indication_boards) {
    const std::int64_t cell = board.position / kCellLength + 1;
    if (kind_of(cell) != compiler::kStationStop || !claimed.count(cell)) continue;
    std::size_t tried = 0;
    for (auto stop = stop_cells.rbegin(); stop != stop_cells.rend() && tried++ < kMostStations; ++stop) {
      if (claimed.count(*stop) || board_cells.count(*stop) || hides_object(route[static_cast<std::size_t>(*stop)])) {
        continue;
      }
      board_cells.erase(cell);
      board_cells.insert(*stop);
      board.position = static_cast<std::int32_t>((*stop - 1) * kCellLength);
      break;
    }
  }

  // Lowering records: every kind 13, and every kind 12 but those of value
  // 180, which the post-pass may have placed (add_lowering_points).
  for (std::int64_t c = 0; c < size; ++c) {
    const RouteCell& cell = route[static_cast<std::size_t>(c)];
    if (cell.kind == compiler::kLoweringOther) {
      train.lowerings.push_back({static_cast<std::int32_t>(c * kCellLength), 0});
    } else if (cell.kind == compiler::kLoweringPoint && cell.param1 != 180) {
      train.lowerings.push_back(
          {static_cast<std::int32_t>(c * kCellLength), cell.param1 > 0 ? cell.param1 : cell.param1 + 65536});
    }
  }

  // Signals, with those under a station's stop cell or markers before the
  // stations.
  std::vector<std::int64_t> signal_groups;  // sx * 3 + dx of each signal
  for (std::int64_t c = 0; c < size; ++c) {
    const RouteCell& cell = route[static_cast<std::size_t>(c)];
    // A stop cell over a slowdown's cell stands over no signal.
    const bool hidden = hides_object(cell) && hides_signal(route, c) && !claimed.count(c);
    if (cell.kind != compiler::kSignal && !hidden) continue;
    Signal signal;
    signal.cell = c;
    signal.posizione = static_cast<std::int32_t>((c - 1) * kCellLength);
    // The packed group kinds: the units of param4 unless the markers show
    // a larger value (kinds outside 0 to 2).
    std::int64_t groups = floor_mod(cell.param4, 10);
    int best = -1;
    for (std::int64_t g = groups; g < 2560; g += 10) {
      if (cell.param5 != 0 && g / 3 != 2) continue;
      // A marker counts when no other signal in view writes it there with
      // its plain group kinds.
      int score = 0;
      for (int j = 1; j <= 4; ++j) {
        const std::int64_t m = c - 2 * j;
        const RouteCell* marker = cell_at(m);
        const auto value = static_cast<std::uint8_t>(g * 10 + j);
        if (!marker || marker->marker != value) continue;
        bool other = false;
        for (int k = 1; k <= 4 && !other; ++k) {
          const RouteCell* writer = cell_at(m + 2 * k);
          other = m + 2 * k != c && writer && writer->kind == compiler::kSignal &&
                  static_cast<std::uint8_t>(floor_mod(writer->param4, 10) * 10 + k) == value;
        }
        if (!other) ++score;
      }
      if (score > best) {
        best = score;
        groups = g;
      }
    }
    signal.rapp = floor_div(cell.param4 - groups, 10);
    signal.sx = groups / 3;
    signal.dx = groups % 3;
    const std::int16_t p1 = hidden ? std::int16_t{0} : cell.param1;
    signal.s1 = floor_div(p1, 10);
    signal.d1 = floor_mod(p1, 10);
    signal.s2 = floor_div(cell.param2, 10);
    signal.d2 = floor_mod(cell.param2, 10);
    signal.s3 = floor_div(cell.param3, 10);
    signal.d3 = floor_mod(cell.param3, 10);
    if (signal.sx == 2) {
      signal.tempo = cell.param5 == 0 ? 0 : cell.param5 <= 100 ? cell.param5 + 256 : cell.param5;
    } else if (cell.param5 != 0) {
      refusals.cell(c, "param5", "a signal keeps a time only when its left group is 2");
    }
    signal.before_stations = hidden;
    for (int j = 1; j <= 4 && !signal.before_stations; ++j) {
      const std::int64_t m = c - 2 * j;
      const RouteCell* marker = cell_at(m);
      const auto station = station_markers.find(m);
      if (marker && station != station_markers.end() && marker->marker == station->second &&
          marker->marker != static_cast<std::uint8_t>(groups * 10 + j)) {
        signal.before_stations = true;
      }
    }
    train.signals.push_back(signal);
    signal_groups.push_back(groups);
  }
  train.order = write_order(route, train, station_markers, station_of_marker, signal_groups);
  return train;
}

void end_profiles(TrainRecords& train, const Unstamped& set) {
  const std::int64_t end = std::int64_t{set.last_cell} - 2;
  for (const auto& [steps, member] : {std::pair{&train.adhesion, &RouteCell::adhesion},
                                      std::pair{&train.speeds, &RouteCell::speed_limit}}) {
    const auto laid = static_cast<std::int64_t>(laid_values(set.route, member, 1).size());
    if (laid <= end && (steps->empty() || steps->back().cell < laid)) steps->push_back({laid, 0});
  }
}

void add_lowering_points(TrainRecords& train, const std::vector<std::int64_t>& cells) {
  for (const std::int64_t cell : cells) train.lowerings.push_back({static_cast<std::int32_t>(cell * kCellLength), 180});
  std::sort(train.lowerings.begin(), train.lowerings.end(),
            [](const Lowering& a, const Lowering& b) { return a.position < b.position; });
}

}  // namespace decompiler
