/*
 * Builds the drawing JSON of a compiled model. route_features() gathers stations, stretches, marks
 * and the height profile, and small helpers turn each list into arrays of objects holding plain
 * numbers. plan_points() first expands the track plan to one point per metre. plan_json() then
 * thins it a kilometre at a time, so that its arrays stay short for the page.
 */
#include "live/scenario_payload.h"

#include <cmath>

#include "compiled/decoded_fields.h"
#include "compiled/route_features.h"
#include "model/cell_kinds.h"

namespace tools {
namespace {

using nlohmann::json;

// Centimetres are finer than any drawing needs and keep the numbers short.
double centimetres(double metres) { return std::round(metres * 100) / 100; }

json stretches_json(const std::vector<Stretch>& stretches) {
  json list = json::array();
  for (const Stretch& s : stretches) list.push_back({{"start", s.start}, {"end", s.end}, {"value", s.value}});
  return list;
}

json marks_json(const std::vector<CellMark>& marks) {
  json list = json::array();
  for (const CellMark& m : marks) {
    list.push_back({{"metre", m.position},
                    {"kind", m.kind},
                    {"name", std::string(compiler::cell_kind_name(m.kind))},
                    {"value", m.value}});
  }
  return list;
}

// Every object cell, decoded, for the page to show under the pointer.
json objects_json(const std::vector<compiler::RouteCell>& route) {
  json list = json::array();
  // The metre is the cell's index times kCellMetres. Cells for which cell_object_text() gives
  // nothing are left out, so a list position is not a cell number; the "cell" field carries it.
  for (std::size_t cell = 0; cell < route.size(); ++cell) {
    const auto text = cell_object_text(route[cell]);
    if (!text) continue;
    list.push_back({{"cell", cell},
                    {"metre", static_cast<double>(cell) * kCellMetres},
                    {"kind", route[cell].kind},
                    {"name", std::string(compiler::cell_kind_name(route[cell].kind))},
                    {"text", *text}});
  }
  return list;
}

// Thinned a kilometre at a time: each stretch's first metre is kept, which
// costs a point per kilometre and spares the thinning its passes over the
// whole line, so that a save is served quickly even on the longest line.
json plan_json(const std::vector<PlanPoint>& points) {
  constexpr std::size_t kStretch = 1000;
  json plan = {{"metres", json::array()}, {"x", json::array()}, {"y", json::array()}};
  // Fewer than two points give the three empty arrays; otherwise the last point always appears.
  if (points.size() < 2) return plan;
  const auto keep = [&](std::size_t i) {
    // An index is a metre, since plan_points() makes one point per metre starting from 0.
    plan["metres"].push_back(i);
    plan["x"].push_back(centimetres(points[i].x));
    plan["y"].push_back(centimetres(points[i].y));
  };
  const std::size_t last = points.size() - 1;
  // Example: 2501 points give last 2500 and stretches 0–1000, 1000–2000 and 2000–2500. Each
  // stretch drops its final kept index, which the next stretch begins with, and keep(last) then
  // adds metre 2500 once.
  for (std::size_t from = 0; from < last; from += kStretch) {
    const std::vector<std::size_t> kept = thin_out(points, from, std::min(from + kStretch, last), kPlanToleranceMetres);
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) keep(kept[k]);  // the stretch's end starts the next one
  }
  keep(last);
  return plan;
}

}  // namespace

std::vector<PlanPoint> plan_points(const compiler::TrackPlan& plan) {
  std::vector<PlanPoint> points;
  // A plan that has not started gives no points; otherwise cursor() is the number of metres taken.
  if (!plan.started()) return points;
  points.reserve(static_cast<std::size_t>(plan.cursor()));
  for (std::int32_t metre = 0; metre < plan.cursor(); ++metre) points.push_back({plan.x(metre), plan.y(metre)});
  return points;
}

json drawing_json(const compiler::CompiledModel& model) {
  const RouteFeatures features = route_features(model.route, model.scenario_table);
  json stations = json::array();
  for (const Station& s : features.stations) {
    // Each station's entry indexes the scenario table, which supplies its code and its time as
    // clock text.
    const auto& entry = model.scenario_table[static_cast<std::size_t>(s.entry)];
    stations.push_back({{"entry", s.entry},
                        {"name", s.name},
                        {"metre", s.position},
                        {"kind", entry.code},
                        {"stretch_start", s.stretch_start},
                        {"stretch_end", s.stretch_end},
                        {"time", clock_text(entry.seconds)}});
  }
  json height = json::array();
  // Each height point becomes a two-number array: the distance, and the value rounded to
  // thousandths.
  for (const ProfilePoint& p : features.height) height.push_back({p.distance, std::round(p.value * 1000) / 1000});
  return {{"line_metres", features.line_metres},
          {"drawn_metres", features.drawn_metres},
          {"route_metres", features.route_metres},
          {"stations", stations},
          {"signals", features.signals},
          {"speed_limits", stretches_json(features.speed_limits)},
          {"gradients", stretches_json(features.gradients)},
          {"height", height},
          {"tunnels", stretches_json(features.tunnels)},
          {"slowdowns", stretches_json(features.slowdowns)},
          {"slowdown_marks", marks_json(features.slowdown_marks)},
          {"lowering_points", marks_json(features.lowering_points)},
          {"objects", objects_json(model.route)},
          {"plan", plan_json(plan_points(model.track_plan))}};
}

}  // namespace tools
