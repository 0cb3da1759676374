/*
 * Builds the SVG picture of one compiled scenario: a title, then the plan view or a one-line note
 * saying why there is none, then the profile view. The track points are computed first, and a
 * failure there ends the call with a failed status naming the line data path. The picture is 1200
 * px wide, and its height is summed from fixed bands and the plan frame's height, so the writer is
 * created only after this layout is known.
 */
#include "pictures/scenario_picture.h"

#include "compiled/route_features.h"
#include "pictures/drawing.h"
#include "pictures/plan_geometry.h"
#include "pictures/plan_view.h"
#include "pictures/profile_view.h"
#include "pictures/svg_writer.h"
#include "text/utf8.h"

namespace tools {
namespace {

constexpr double kWidth = 1200;
constexpr double kPadding = 20;
constexpr double kTitleHeight = 40;
constexpr double kPlanHeight = 760;  // the most the plan view takes
// Height given to the note that stands in the plan view's place.
constexpr double kNoteHeight = 30;
constexpr double kProfileHeight = 470;

// The text after the last '/', or the whole path if there is none; backslashes are not split on.
std::string file_name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why there is no plan view, or empty when there is one.
std::string missing_plan_reason(const CompiledScenario& scenario, const PlanPoints& plan) {
  // Missing line data is checked first. After that, fewer than two points also means no plan,
  // since draw_plan_view needs two.
  const std::string name = text::windows1252_to_utf8(file_name_of(scenario.line_data_path));
  if (!scenario.line_data) {
    return "No plan view: there is no line data file " + name +
           " (the scenario was compiled without a track plan, --no-plan).";
  }
  if (plan.points.size() < 2) return "No plan view: the line data file " + name + " holds no computed track.";
  return {};
}

void draw_title(SvgWriter& svg, const CompiledScenario& scenario, const RouteFeatures& features) {
  std::string title = text::windows1252_to_utf8(scenario.scenario_id) + ", train " + text::windows1252_to_utf8(scenario.train_id);
  if (features.line_metres > 0) title += ", line " + svg_number(features.line_metres / 1000, 2) + " km";
  svg.text("text", {{"class", "title"}, {"x", svg_number(kPadding)}, {"y", svg_number(kPadding + 14)},
                    {"font-family", kFont}, {"font-size", "18"}, {"font-weight", "bold"}, {"fill", kInkColour}},
           title);
}

}  // namespace

Picture scenario_picture(const CompiledScenario& scenario) {
  PlanPoints plan;
  // Points are computed only when line data is present. An error returns an empty picture with a
  // failure status.
  if (scenario.line_data) {
    plan = computed_points(*scenario.line_data);
    if (!plan.ok()) {
      return {{}, platform::Status::failure(platform::kExitStopped, scenario.line_data_path, ": " + plan.error)};
    }
  }
  const RouteFeatures features = route_features(scenario.route, scenario.table);
  const std::string no_plan = missing_plan_reason(scenario, plan);
  const double middle_top = kPadding + kTitleHeight;
  const double inner_width = kWidth - 2 * kPadding;
  // The plan's frame takes the plan's own proportions, and the picture only
  // the height that frame needs.
  const Box plan_box =
      no_plan.empty() ? plan_frame(bounds_of(plan.points), {kPadding, middle_top, inner_width, kPlanHeight}) : Box{};
  const double middle_height = no_plan.empty() ? plan_box.height : kNoteHeight;
  // With the note: 20 + 40 + 30 + 20 + 470 + 20 = 600 px. With a plan frame 300 px high: 870 px.
  const double height = kPadding + kTitleHeight + middle_height + kPadding + kProfileHeight + kPadding;

  SvgWriter svg(kWidth, height);
  svg.text("title", {}, text::windows1252_to_utf8(scenario.scenario_id) + " " + text::windows1252_to_utf8(scenario.train_id));
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#f7f7f4"}});
  draw_title(svg, scenario, features);
  if (no_plan.empty()) {
    draw_plan_view(svg, plan.points, features, plan_box);
  } else {
    svg.text("text", {{"class", "note"}, {"x", svg_number(kPadding)}, {"y", svg_number(middle_top + 18)},
                      {"font-family", kFont}, {"font-size", "13"}, {"fill", kInkColour}},
             no_plan);
  }
  // The profile sits below the middle band with one padding of space between them.
  draw_profile_view(svg, features, {kPadding, middle_top + middle_height + kPadding, inner_width, kProfileHeight});
  return {svg.finish(), {}};
}

}  // namespace tools
