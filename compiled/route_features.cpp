/*
 * Turns a decoded route and scenario table into positions in metres for drawing. Each cell index
 * becomes its start at 50 m per cell, runs of equal bytes become stretches, chosen object kinds
 * become marks, and gradients are summed into heights. route_features calls each extractor once
 * and gathers the results. It runs drawn_length last because that function needs the stations
 * already found. No function here changes the route or the table.
 */
#include "compiled/route_features.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "text/utf8.h"

namespace tools {
namespace {

using compiler::RouteCell;

// Cell 3 starts at 150 m, and route.size() gives the end of the last cell.
double cell_start(std::size_t cell) { return static_cast<double>(cell) * kCellMetres; }

// Cells that hold a written profile byte: all up to the last non-zero one.
template <typename Field>
std::size_t written_cells(const std::vector<RouteCell>& route, Field field) {
  // Counts back over the trailing zeros of the chosen member: gradient bytes 110, 95, 0, 0 give 2
  // written cells, and an all-zero route gives 0.
  std::size_t count = route.size();
  while (count > 0 && route[count - 1].*field == 0) --count;
  return count;
}

}  // namespace

std::vector<Station> stations_of(const std::vector<RouteCell>& route, const compiler::ScenarioTable& table) {
  // These are the entries that some indication board cell names as its text. The first of them
  // ends the station list, whatever it holds.
  std::set<int> board_entries;
  for (const RouteCell& cell : route) {
    if (cell.kind == compiler::kIndicationBoard) board_entries.insert(cell.param1);
  }
  std::vector<Station> stations;
  for (int entry = 1; entry < compiler::kFirstBoardEntry; ++entry) {
    const compiler::ScenarioEntry& station = table[static_cast<std::size_t>(entry)];
    if (station == compiler::ScenarioEntry{} || board_entries.contains(entry)) break;
    // The entry's value3 becomes the position, value1 the stretch start and value2 the stretch
    // end. The name is converted from Windows-1252 to UTF-8.
    stations.push_back({entry, text::windows1252_to_utf8(station.text), static_cast<double>(station.value3),
                        static_cast<double>(station.value1), static_cast<double>(station.value2), station.code,
                        station.seconds});
  }
  return stations;
}

std::string time_of_day_text(std::int32_t seconds) {
  // The value is widened before llabs, so the magnitude of any 32-bit value fits. Hours are not
  // padded: 22080 gives "6:08:00", and -60 gives "-0:01:00".
  const std::int64_t magnitude = std::llabs(std::int64_t{seconds});
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", seconds < 0 ? "-" : "",
                static_cast<long long>(magnitude / 3600), static_cast<long long>(magnitude / 60 % 60),
                static_cast<long long>(magnitude % 60));
  return text;
}

std::vector<ProfilePoint> height_profile(const std::vector<RouteCell>& route) {
  const std::size_t cells = written_cells(route, &RouteCell::gradient);
  std::vector<ProfilePoint> points;
  if (cells == 0) return points;
  // The profile starts at height 0 at distance 0. It gets a corner at the end of each cell whose
  // next cell differs, and at the end of the last written cell. For example, bytes 110, 110, 95
  // rise 0.5 m per cell to 1.0 m at 100 m, then fall 0.25 m to 0.75 m at 150 m.
  points.push_back({0, 0});
  double height = 0;
  for (std::size_t cell = 0; cell < cells; ++cell) {
    const double per_mille = static_cast<double>(route[cell].gradient) - 100;
    height += per_mille / 1000 * kCellMetres;
    const bool last = cell + 1 == cells;
    if (last || route[cell + 1].gradient != route[cell].gradient) points.push_back({cell_start(cell + 1), height});
  }
  return points;
}

std::vector<Stretch> speed_limit_steps(const std::vector<RouteCell>& route) {
  const std::size_t cells = written_cells(route, &RouteCell::speed_limit);
  std::vector<Stretch> steps;
  for (std::size_t cell = 0; cell < cells; ++cell) {
    const int kmh = route[cell].speed_limit * 5;
    // A new stretch opens only when the value changes, and each cell then moves the end of the
    // current one. For example, limit bytes 16, 16, 20 give 0 to 100 m at 80 km/h and 100 to 150 m
    // at 100 km/h.
    if (steps.empty() || steps.back().value != kmh) steps.push_back({cell_start(cell), cell_start(cell), kmh});
    steps.back().end = cell_start(cell + 1);
  }
  return steps;
}

std::vector<Stretch> gradient_steps(const std::vector<RouteCell>& route) {
  const std::size_t cells = written_cells(route, &RouteCell::gradient);
  std::vector<Stretch> steps;
  for (std::size_t cell = 0; cell < cells; ++cell) {
    const int per_mille = route[cell].gradient - 100;
    // Same run building as for speed limits, here on per mille: bytes 105, 105, 98 give 0 to 100 m
    // at 5 and 100 to 150 m at -2.
    if (steps.empty() || steps.back().value != per_mille) {
      steps.push_back({cell_start(cell), cell_start(cell), per_mille});
    }
    steps.back().end = cell_start(cell + 1);
  }
  return steps;
}

double drawn_length(const std::vector<RouteCell>& route, const std::vector<Station>& stations, double line_metres) {
  const double whole = cell_start(route.size());
  // A length that is zero, negative, NaN or not shorter than the route gives the whole route.
  if (!(line_metres > 0) || line_metres >= whole) return whole;
  double end = line_metres;
  // For example, 100 cells make 5000 m; with a line of 4000 m and an object in cell 85, the
  // drawing ends at 4300 m. A station extends it to one cell past its position, but never beyond
  // the route.
  for (std::size_t cell = 0; cell < route.size(); ++cell) {
    if (route[cell].kind != compiler::kNoObject) end = std::max(end, cell_start(cell + 1));
  }
  for (const Station& station : stations) end = std::max(end, std::min(station.position + kCellMetres, whole));
  return end;
}

std::vector<Stretch> tunnel_stretches(const std::vector<RouteCell>& route) {
  std::vector<Stretch> stretches;
  for (std::size_t cell = 0; cell < route.size(); ++cell) {
    const int type = route[cell].tunnel;
    if (type == 0) continue;
    // A run continues only with the same type and no gap, so a zero cell between two type-2 cells
    // leaves two stretches.
    const bool continues = !stretches.empty() && stretches.back().value == type &&
                           stretches.back().end == cell_start(cell);
    if (!continues) stretches.push_back({cell_start(cell), cell_start(cell), type});
    stretches.back().end = cell_start(cell + 1);
  }
  return stretches;
}

std::vector<Stretch> slowdown_stretches(const std::vector<RouteCell>& route) {
  std::vector<Stretch> stretches;
  const RouteCell* open_start = nullptr;
  double open_position = 0;
  for (std::size_t cell = 0; cell < route.size(); ++cell) {
    // A later start replaces an open one, and an end without an open start is passed over. A start
    // still open at the route's end gives no stretch.
    if (route[cell].kind == compiler::kSlowdownStart) {
      open_start = &route[cell];
      open_position = cell_start(cell);
    } else if (route[cell].kind == compiler::kSlowdownEnd && open_start != nullptr) {
      // The stretch ends where the end cell starts and takes the start cell's first value.
      stretches.push_back({open_position, cell_start(cell), open_start->param1});
      open_start = nullptr;
    }
  }
  return stretches;
}

std::vector<CellMark> cells_of_kinds(const std::vector<RouteCell>& route, std::initializer_list<int> kinds) {
  std::vector<CellMark> marks;
  for (std::size_t cell = 0; cell < route.size(); ++cell) {
    const RouteCell& c = route[cell];
    // Matches on the cell kind alone, searching the short kinds list for each cell.
    if (std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end()) {
      marks.push_back({cell_start(cell), c.kind, c.param1});
    }
  }
  return marks;
}

RouteFeatures route_features(const std::vector<RouteCell>& route, const compiler::ScenarioTable& table) {
  RouteFeatures features;
  features.route_metres = cell_start(route.size());
  // The line length stands in value2 of the train header entry. A 0 there makes drawn_length use
  // the whole route.
  features.line_metres = table[compiler::kTrainHeaderEntry].value2;
  features.stations = stations_of(route, table);
  // Only the start positions of signal cells are kept.
  for (const CellMark& signal : cells_of_kinds(route, {compiler::kSignal})) features.signals.push_back(signal.position);
  features.tunnels = tunnel_stretches(route);
  features.slowdowns = slowdown_stretches(route);
  features.slowdown_marks = cells_of_kinds(route, {compiler::kSlowdownEnd, compiler::kSlowdownStart,
                                                   compiler::kSlowdownWarning, compiler::kSlowdownApproach});
  features.lowering_points = cells_of_kinds(route, {compiler::kLoweringPoint, compiler::kLoweringOther});
  features.height = height_profile(route);
  features.speed_limits = speed_limit_steps(route);
  features.gradients = gradient_steps(route);
  features.drawn_metres = drawn_length(route, features.stations, features.line_metres);
  return features;
}

}  // namespace tools
