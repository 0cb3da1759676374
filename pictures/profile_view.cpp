/*
 * Draws the profile view into an SVG writer. scales_for turns the route's features and the view
 * box into one set of scales, and each chart helper takes those scales so that distances, heights
 * and speeds fall on the same chart. draw_profile_view calls the helpers in a fixed order inside
 * one <g id="profile">. Later SVG elements paint over earlier ones, so the bands lie under the
 * grid, the height area and the lines, and the legend comes last. Positions past the chart's drawn
 * length are clamped, cut off or skipped, so nothing runs beyond the chart's right edge.
 */
#include "pictures/profile_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/cell_kinds.h"
#include "pictures/plan_geometry.h"

namespace tools {
namespace {

// Left and right margins hold the height and speed tick labels, and the rotated axis titles set 48
// and 52 px out from the chart.
constexpr double kLeftMargin = 70;
constexpr double kRightMargin = 70;
constexpr double kTopMargin = 150;  // room for the station names, written upward
// Holds the kilometre labels 28 px below the chart, the axis title 44 px below it and the legend
// row 14 px above the box's bottom.
constexpr double kBottomMargin = 75;
// Length of a signal tick, rising from the chart's bottom edge.
constexpr double kTickPixels = 10;
// Also the size fit_text uses when it shortens a name to kStationNameRoom.
constexpr double kStationFontSize = 11;
// Station names run upward from the chart to near the top of the view.
constexpr double kStationNameRoom = kTopMargin - 16;

// A value range with evenly spaced round ticks.
struct Axis {
  double from = 0;
  double to = 1;
  double step = 1;
};

// The step is round_length of the range split into wanted_ticks parts, and the ends are pushed
// outward to whole steps so both fall on ticks. For example, with a step of 20, low −3 and high 87
// give from −20 and to 100.
Axis round_axis(double low, double high, double wanted_ticks) {
  Axis axis;
  axis.step = round_length((high - low) / wanted_ticks);
  axis.from = std::floor(low / axis.step) * axis.step;
  axis.to = std::ceil(high / axis.step) * axis.step;
  // When both ends land on the same tick, as with low and high both 0, the range widens to one
  // step so height_y and speed_y do not divide by a zero span.
  if (axis.to <= axis.from) axis.to = axis.from + axis.step;
  return axis;
}

// Where distances, heights and speeds fall on the chart.
struct ProfileScales {
  // The plotting area: the box less the four margins.
  Box chart;
  // The distance that the full chart width stands for, so distance metres lands on chart.right().
  double metres = 1;
  Axis height;
  Axis speed;
  double x(double distance) const { return chart.x + distance / metres * chart.width; }
  // Maps height.from to the chart's bottom and height.to to its top; speed_y does the same on the
  // speed axis.
  double height_y(double value) const {
    return chart.bottom() - (value - height.from) / (height.to - height.from) * chart.height;
  }
  double speed_y(double kmh) const { return chart.bottom() - (kmh - speed.from) / (speed.to - speed.from) * chart.height; }
  bool on_chart(double distance) const { return distance >= 0 && distance <= metres; }
};

// drawn_metres is used when it is positive, and route_metres otherwise. kCellMetres is a lower
// limit that keeps metres positive for the division in x.
ProfileScales scales_for(const RouteFeatures& features, const Box& box) {
  ProfileScales scales;
  scales.chart = {box.x + kLeftMargin, box.y + kTopMargin, box.width - kLeftMargin - kRightMargin,
                  box.height - kTopMargin - kBottomMargin};
  const double drawn = features.drawn_metres > 0 ? features.drawn_metres : features.route_metres;
  scales.metres = std::max(drawn, kCellMetres);
  // Both start at 0, so the height axis always includes zero. Heights of 40 to 90 give low 0 and
  // high 90, and round_axis(0, 99, 5) is then called.
  double low = 0;
  double high = 0;
  for (const ProfilePoint& point : features.height) {
    low = std::min(low, point.value);
    high = std::max(high, point.value);
  }
  // A tenth more room at the top, so the lines do not run along the frame.
  scales.height = round_axis(low, high + (high - low) / 10, 5);
  double fastest = 0;
  for (const Stretch& step : features.speed_limits) fastest = std::max(fastest, static_cast<double>(step.value));
  // The speed axis runs from 0 to 10% above the fastest limit, and to at least 20 km/h, so an
  // empty limit list still gives a usable axis. A fastest limit of 160 asks for 0 to 176.
  scales.speed = round_axis(0, std::max(fastest * 1.1, 20.0), 5);
  return scales;
}

// Every coordinate in this view is written through svg_number with precision 1.
std::string x_text(double value) { return svg_number(value, 1); }

Attributes line_attributes(const char* css_class, double x1, double y1, double x2, double y2) {
  return {{"class", css_class}, {"x1", x_text(x1)}, {"y1", x_text(y1)}, {"x2", x_text(x2)}, {"y2", x_text(y2)}};
}

Attributes rect_attributes(const char* css_class, double x, double y, double width, double height) {
  return {{"class", css_class}, {"x", x_text(x)}, {"y", x_text(y)}, {"width", x_text(width)},
          {"height", x_text(height)}};
}

// Appends after the base attributes; it does not replace keys that are already there.
void add(Attributes& attributes, const Attributes& more) {
  attributes.insert(attributes.end(), more.begin(), more.end());
}

std::string kilometres(double metres) { return svg_number(metres / 1000, 2) + " km"; }

// Vertical grid lines come every round_length(metres / 8). The 1e-6 and 1e-9 slack keeps the last
// line at the chart's end from being lost to rounding in the repeated sums. Speed has labels only
// on the right, with no grid lines of its own. The frame rectangle is drawn after the grid so its
// border lies on top.
void draw_grid_and_axes(SvgWriter& svg, const ProfileScales& s) {
  const Box& c = s.chart;
  svg.open("g", {{"id", "profile-axes"}, {"font-family", kFont}, {"font-size", "10"}, {"fill", kInkColour}});
  const double distance_step = round_length(s.metres / 8);
  for (double d = 0; d <= s.metres + 1e-6; d += distance_step) {
    Attributes grid = line_attributes("grid", s.x(d), c.y, s.x(d), c.bottom());
    add(grid, {{"stroke", kGridColour}});
    svg.empty("line", grid);
    svg.text("text", {{"class", "km-label"}, {"x", x_text(s.x(d))}, {"y", x_text(c.bottom() + 28)},
                      {"text-anchor", "middle"}},
             svg_number(d / 1000, 2));
  }
  for (double h = s.height.from; h <= s.height.to + 1e-9; h += s.height.step) {
    Attributes grid = line_attributes("grid", c.x, s.height_y(h), c.right(), s.height_y(h));
    add(grid, {{"stroke", kGridColour}});
    svg.empty("line", grid);
    svg.text("text", {{"class", "height-label"}, {"x", x_text(c.x - 6)}, {"y", x_text(s.height_y(h) + 3)},
                      {"text-anchor", "end"}, {"fill", kHeightColour}},
             svg_number(h));
  }
  for (double v = s.speed.from; v <= s.speed.to + 1e-9; v += s.speed.step) {
    svg.text("text", {{"class", "speed-label"}, {"x", x_text(c.right() + 6)}, {"y", x_text(s.speed_y(v) + 3)},
                      {"fill", kSpeedColour}},
             svg_number(v));
  }
  svg.empty("rect", {{"x", x_text(c.x)}, {"y", x_text(c.y)}, {"width", x_text(c.width)},
                     {"height", x_text(c.height)}, {"fill", "none"}, {"stroke", kInkColour}});
  svg.text("text", {{"x", x_text(c.x + c.width / 2)}, {"y", x_text(c.bottom() + 44)}, {"text-anchor", "middle"}},
           "distance from the start (km)");
  // Axis titles run along their axes, clear of the station names above.
  const double middle = c.y + c.height / 2;
  // Each title is rotated about its own anchor point. −90 makes the height title read upward, and
  // +90 makes the speed title read downward.
  const double left = c.x - 48;
  const double right = c.right() + 52;
  svg.text("text", {{"x", x_text(left)}, {"y", x_text(middle)}, {"text-anchor", "middle"}, {"fill", kHeightColour},
                    {"transform", "rotate(-90 " + x_text(left) + " " + x_text(middle) + ")"}},
           "height (m)");
  svg.text("text", {{"x", x_text(right)}, {"y", x_text(middle)}, {"text-anchor", "middle"}, {"fill", kSpeedColour},
                    {"transform", "rotate(90 " + x_text(right) + " " + x_text(middle) + ")"}},
           "speed limit (km/h)");
  svg.close();
}

// Each stretch is clamped to the chart, and one that ends up empty or entirely off the chart is
// skipped. The rect gets a <title> child for hover text built from the unclamped ends, such as
// "Tunnel type 2, 1.20 km to 1.85 km".
void draw_stretches(SvgWriter& svg, const ProfileScales& s, const std::vector<Stretch>& stretches,
                    const char* css_class, const char* colour, const char* opacity, const std::string& what) {
  for (const Stretch& stretch : stretches) {
    const double from = s.x(std::clamp(stretch.start, 0.0, s.metres));
    const double to = s.x(std::clamp(stretch.end, 0.0, s.metres));
    if (to <= from) continue;
    Attributes band = rect_attributes(css_class, from, s.chart.y, to - from, s.chart.height);
    add(band, {{"fill", colour}, {"fill-opacity", opacity}});
    svg.open("rect", band);
    svg.text("title", {}, what + " " + std::to_string(stretch.value) + ", " + kilometres(stretch.start) + " to " +
                              kilometres(stretch.end));
    svg.close();
  }
}

// The height profile up to the end of the chart, cut there.
std::vector<ProfilePoint> height_on_chart(const ProfileScales& s, const std::vector<ProfilePoint>& height) {
  // Reads the points in order, keeps those up to metres, replaces the first point beyond it with
  // one interpolated at metres, and stops. With (900, 100) before and (1100, 120) after, and
  // metres 1000: share is 0.5, giving (1000, 110). If the very first point is beyond metres, the
  // result is empty.
  std::vector<ProfilePoint> points;
  for (std::size_t i = 0; i < height.size(); ++i) {
    if (height[i].distance <= s.metres) {
      points.push_back(height[i]);
      continue;
    }
    if (i > 0) {
      const ProfilePoint& before = height[i - 1];
      const double share = (s.metres - before.distance) / (height[i].distance - before.distance);
      points.push_back({s.metres, before.value + share * (height[i].value - before.value)});
    }
    break;
  }
  return points;
}

// The area path follows the profile line and then closes down to the chart's bottom under the last
// and first points. It is drawn before the line so the line lies on top.
void draw_height(SvgWriter& svg, const ProfileScales& s, const std::vector<ProfilePoint>& all_points) {
  const std::vector<ProfilePoint> height = height_on_chart(s, all_points);
  if (height.empty()) return;
  std::string line;
  for (const ProfilePoint& point : height) {
    line += (line.empty() ? "M" : " L") + x_text(s.x(point.distance)) + " " + x_text(s.height_y(point.value));
  }
  const std::string area = line + " L" + x_text(s.x(height.back().distance)) + " " + x_text(s.chart.bottom()) +
                           " L" + x_text(s.x(height.front().distance)) + " " + x_text(s.chart.bottom()) + " Z";
  svg.empty("path", {{"class", "height-area"}, {"d", area}, {"fill", kHeightFillColour}, {"fill-opacity", "0.7"}});
  svg.empty("path", {{"class", "height-profile"}, {"d", line}, {"fill", "none"}, {"stroke", kHeightColour},
                     {"stroke-width", "2"}, {"stroke-linejoin", "round"}});
}

// Builds a step path. The first stretch starts with M; each later one draws V to its speed at the
// x where the previous one ended, then H to its own end, clamped to metres. Stretches 0–500 at 80
// and 500–1200 at 120 with metres 1000 give "M x(0) y(80) H x(500) V y(120) H x(1000)". The loop
// stops at the first stretch starting at or past the chart's end.
void draw_speed_limit(SvgWriter& svg, const ProfileScales& s, const std::vector<Stretch>& steps) {
  if (steps.empty()) return;
  std::string d;
  for (const Stretch& step : steps) {
    if (step.start >= s.metres) break;
    const double y = s.speed_y(step.value);
    d += d.empty() ? "M" + x_text(s.x(step.start)) + " " + x_text(y) : " V" + x_text(y);
    d += " H" + x_text(s.x(std::min(step.end, s.metres)));
  }
  svg.empty("path", {{"class", "speed-limit"}, {"d", d}, {"fill", "none"}, {"stroke", kSpeedColour},
                     {"stroke-width", "1.5"}});
}

// Each slowdown's speed as a dashed line on the speed scale over its
// stretch, labelled with the speed above the line where the label meets
// no other.
void draw_slowdown_speeds(SvgWriter& svg, const ProfileScales& s, const std::vector<Stretch>& slowdowns) {
  constexpr double kFontSize = 10;
  // Boxes of the labels already written, checked by each later slowdown.
  std::vector<Box> labels;
  svg.open("g", {{"id", "profile-slowdown-speeds"}, {"font-family", kFont}, {"font-size", svg_number(kFontSize)},
                 {"font-weight", "bold"}, {"fill", kSpeedColour}});
  for (const Stretch& slowdown : slowdowns) {
    const double from = s.x(std::clamp(slowdown.start, 0.0, s.metres));
    const double to = s.x(std::clamp(slowdown.end, 0.0, s.metres));
    if (to <= from) continue;
    // Clamped so that a speed above the axis top or below its bottom still draws on the chart's
    // edge.
    const double y = std::clamp(s.speed_y(slowdown.value), s.chart.y, s.chart.bottom());
    Attributes line = line_attributes("slowdown-speed", from, y, to, y);
    add(line, {{"stroke", kSpeedColour}, {"stroke-width", "2"}, {"stroke-dasharray", "4 2"}});
    svg.empty("line", line);
    const std::string text = std::to_string(slowdown.value) + " km/h";
    const Box box = text_box((from + to) / 2, y - 8, "middle", text, kFontSize);
    // The dashed line is always drawn; only the label is dropped when it overlaps one written
    // earlier, so earlier slowdowns keep their labels.
    if (std::any_of(labels.begin(), labels.end(), [&](const Box& other) { return overlaps(box, other); })) continue;
    labels.push_back(box);
    svg.text("text", {{"class", "slowdown-label"}, {"x", x_text((from + to) / 2)}, {"y", x_text(y - 8)},
                      {"text-anchor", "middle"}, {"dominant-baseline", "middle"}},
             text);
  }
  svg.close();
}

// Non-zero values get a leading sign, then the absolute value, then a fixed suffix given as
// escaped bytes. Zero gets no sign.
std::string per_mille_text(int value) {
  return (value > 0 ? "+" : value < 0 ? "\xE2\x88\x92" : "") + std::to_string(std::abs(value)) + "\xE2\x80\xB0";
}

// The gradient of each run, in per mille, in a row along the bottom of the
// chart; a run too narrow for its label, or whose label would touch the one
// before, goes without.
void draw_gradient_labels(SvgWriter& svg, const ProfileScales& s, const std::vector<Stretch>& gradients) {
  constexpr double kFontSize = 9;
  svg.open("g", {{"id", "profile-gradients"}, {"font-family", kFont}, {"font-size", svg_number(kFontSize)},
                 {"fill", kHeightColour}});
  // The label row sits 18 px above the chart's bottom.
  const double y = s.chart.bottom() - 18;
  // The leftmost x the next label may start at, moved to 4 px past each label written. For a run
  // from 100 to 180 px with a 30 px label: middle 140, the run is wide enough (80 ≥ 34), the label
  // starts at 125 ≥ free_from, and free_from becomes 159.
  double free_from = s.chart.x;
  for (const Stretch& run : gradients) {
    // A run entirely past the chart clamps to zero width, so the width test skips it.
    const double from = s.x(std::clamp(run.start, 0.0, s.metres));
    const double to = s.x(std::clamp(run.end, 0.0, s.metres));
    const std::string text = per_mille_text(run.value);
    const double width = text_width(text, kFontSize);
    const double middle = (from + to) / 2;
    if (to - from < width + 4 || middle - width / 2 < free_from) continue;
    svg.text("text", {{"class", "gradient-label"}, {"x", x_text(middle)}, {"y", x_text(y)},
                      {"text-anchor", "middle"}, {"dominant-baseline", "middle"}},
             text);
    free_from = middle + width / 2 + 4;
  }
  svg.close();
}

// A stop gets a dashed green line and its name in green; a place the train
// passes a dotted grey line and its name in grey italics. A timed station's
// time stands in bold beside its line at the top of the chart.
void draw_stations(SvgWriter& svg, const ProfileScales& s, const std::vector<Station>& stations) {
  constexpr double kTimeGap = 6;
  svg.open("g", {{"id", "profile-stations"}, {"font-family", kFont}, {"font-size", svg_number(kStationFontSize)},
                 {"fill", kStationColour}});
  for (const Station& station : stations) {
    // Stations off the chart get neither a line nor a name.
    if (!s.on_chart(station.position)) continue;
    const double x = s.x(station.position);
    const bool stops = station.stops();
    Attributes line = line_attributes(stops ? "station-line" : "passing-line", x, s.chart.y, x, s.chart.bottom());
    if (stops) {
      add(line, {{"stroke", kStationColour}, {"stroke-width", "1.2"}, {"stroke-dasharray", "5 3"}});
    } else {
      add(line, {{"stroke", kPassingColour}, {"stroke-width", "1"}, {"stroke-dasharray", "1.5 3"}});
    }
    svg.empty("line", line);
    // The name is rotated −90° about a point 6 px above the chart, so it reads upward into the top
    // margin. Its x + 4 becomes 4 px further up after the rotation.
    const double label_y = s.chart.y - 6;
    const std::string rotation = "rotate(-90 " + x_text(x) + " " + x_text(label_y) + ")";
    Attributes label = {{"class", "station-label"}, {"x", x_text(x + 4)}, {"y", x_text(label_y)}, {"transform", rotation}};
    if (!stops) add(label, {{"fill", kPassingColour}, {"font-style", "italic"}});
    svg.text("text", label, fit_text(station.name, kStationNameRoom, kStationFontSize));
    if (!station.timed()) continue;
    // The time runs down the station's line from the chart's top edge, on a
    // white halo over the lines it crosses: right of the line, or left of
    // it where the chart ends.
    const double time_y = s.chart.y + kTimeGap;
    const double across = x + 15 > s.chart.right() ? -4 : 13;  // rotated, the baseline's distance right of the line
    // The white stroke, 3 px wide, is painted beneath the fill because of paint-order, which gives
    // the halo.
    svg.text("text", {{"class", "station-time"}, {"x", x_text(x - kTimeGap)}, {"y", x_text(time_y + across)},
                      {"text-anchor", "end"}, {"transform", "rotate(-90 " + x_text(x) + " " + x_text(time_y) + ")"},
                      {"font-weight", "bold"}, {"fill", kInkColour}, {"stroke", "#ffffff"}, {"stroke-width", "3"},
                      {"paint-order", "stroke"}},
             time_of_day_text(station.seconds));
  }
  svg.close();
}

// What the chart shows past the line's end (objects written beyond it)
// lies on the run-out: a grey band, so it is not read as line.
void draw_run_out(SvgWriter& svg, const ProfileScales& s, double line_metres) {
  // Nothing is drawn unless 0 < line_metres < metres; the negated test also turns away NaN.
  if (!(line_metres > 0) || line_metres >= s.metres) return;
  // A grey band from the line's end to the chart's right edge, then a 2 px line at the end with a
  // label 4 px to its right. draw_profile_view calls this before the grid so the grid shows over
  // the band.
  const double from = s.x(line_metres);
  Attributes band = rect_attributes("run-out-band", from, s.chart.y, s.chart.right() - from, s.chart.height);
  add(band, {{"fill", kRunOutColour}, {"fill-opacity", "0.25"}});
  svg.open("rect", band);
  svg.text("title", {}, "Run-out past the end of the line at " + kilometres(line_metres));
  svg.close();
  Attributes end = line_attributes("line-end", from, s.chart.y, from, s.chart.bottom());
  add(end, {{"stroke", kInkColour}, {"stroke-width", "2"}});
  svg.empty("line", end);
  svg.text("text", {{"class", "line-end-label"}, {"x", x_text(from + 4)}, {"y", x_text(s.chart.y + 14)},
                    {"font-family", kFont}, {"font-size", "10"}, {"fill", kInkColour}},
           "end of line");
}

void draw_signals(SvgWriter& svg, const ProfileScales& s, const std::vector<double>& signals) {
  // The group carries the stroke, so each tick inherits its colour and width.
  svg.open("g", {{"id", "profile-signals"}, {"stroke", kSignalColour}, {"stroke-width", "1.5"}});
  for (double signal : signals) {
    if (!s.on_chart(signal)) continue;
    const double x = s.x(signal);
    svg.empty("line", line_attributes("signal-tick", x, s.chart.bottom(), x, s.chart.bottom() - kTickPixels));
  }
  svg.close();
}

// Small triangles on the top edge of the chart, pointing down at the place.
void draw_marks(SvgWriter& svg, const ProfileScales& s, const std::vector<CellMark>& marks, const char* css_class,
                const char* colour) {
  for (const CellMark& mark : marks) {
    if (!s.on_chart(mark.position)) continue;
    const double x = s.x(mark.position);
    const double y = s.chart.y;
    // The triangle's tip is 8 px below the top edge and its base is 8 px wide on that edge. The
    // title gives the kind's name, its value and its position.
    const std::string d = "M" + x_text(x) + " " + x_text(y + 8) + " L" + x_text(x - 4) + " " + x_text(y) + " L" +
                          x_text(x + 4) + " " + x_text(y) + " Z";
    svg.open("path", {{"class", css_class}, {"d", d}, {"fill", colour}});
    svg.text("title", {},
             std::string(compiler::cell_kind_name(mark.kind)) + " " + std::to_string(mark.value) + " at " +
                 kilometres(mark.position));
    svg.close();
  }
}

// Eight swatches, 12 × 8 px each, in a row 14 px above the box's bottom. They start at the chart's
// left edge and step a fixed 110 px, so the last one starts 770 px in, whatever the box's width.
void draw_legend(SvgWriter& svg, const Box& box) {
  struct Entry {
    const char* colour;
    const char* text;
  };
  const Entry entries[] = {{kHeightColour, "height"},           {kSpeedColour, "speed limit"},
                           {kTunnelBandColour, "tunnel"},       {kStationColour, "station (stop)"},
                           {kPassingColour, "passing point"},   {kSignalColour, "signal"},
                           {kSlowdownColour, "slowdown"},       {kLoweringColour, "lowering point"}};
  svg.open("g", {{"id", "profile-legend"}, {"font-family", kFont}, {"font-size", "10"}, {"fill", kInkColour}});
  double x = box.x + kLeftMargin;
  const double y = box.bottom() - 14;
  for (const Entry& entry : entries) {
    svg.empty("rect", {{"x", x_text(x)}, {"y", x_text(y - 8)}, {"width", "12"}, {"height", "8"},
                       {"fill", entry.colour}});
    svg.text("text", {{"x", x_text(x + 16)}, {"y", x_text(y)}}, entry.text);
    x += 110;
  }
  svg.close();
}

}  // namespace

// The order is the stacking order: the bands go first, with the run-out band over the tunnel and
// slowdown bands. Then come the grid, the height and speed lines, the labels, and the station,
// signal and mark symbols above them. The legend goes last.
void draw_profile_view(SvgWriter& svg, const RouteFeatures& features, const Box& box) {
  const ProfileScales scales = scales_for(features, box);
  svg.open("g", {{"id", "profile"}});
  draw_view_frame(svg, box, "Profile");
  draw_stretches(svg, scales, features.tunnels, "tunnel-band", kTunnelBandColour, "1", "Tunnel type");
  draw_stretches(svg, scales, features.slowdowns, "slowdown-band", kSlowdownColour, "0.3", "Slowdown, km/h");
  draw_run_out(svg, scales, features.line_metres);
  draw_grid_and_axes(svg, scales);
  draw_height(svg, scales, features.height);
  draw_speed_limit(svg, scales, features.speed_limits);
  draw_slowdown_speeds(svg, scales, features.slowdowns);
  draw_gradient_labels(svg, scales, features.gradients);
  draw_stations(svg, scales, features.stations);
  draw_signals(svg, scales, features.signals);
  draw_marks(svg, scales, features.slowdown_marks, "slowdown-mark", kSlowdownColour);
  draw_marks(svg, scales, features.lowering_points, "lowering-point", kLoweringColour);
  draw_legend(svg, box);
  svg.close();
}

}  // namespace tools
