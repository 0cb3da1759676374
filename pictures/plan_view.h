#pragma once
// The plan view: the track drawn to scale from its computed points, north
// up, with stations, signals, tunnels, kilometre ticks and a scale bar.

#include <vector>

#include "pictures/drawing.h"
#include "pictures/plan_geometry.h"
#include "compiled/route_features.h"
#include "pictures/svg_writer.h"

namespace tools {

// Metres of plan to pixels: screen = (origin_x + scale·x, origin_y − scale·y).
struct PlanTransform {
  double scale = 1;
  double origin_x = 0;
  double origin_y = 0;
  double screen_x(double x) const { return origin_x + scale * x; }
  double screen_y(double y) const { return origin_y - scale * y; }
};

// The frame of the plan view within the room available: as wide and as
// high as the plan's own proportions ask at the largest scale that fits,
// with the margin for labels around it, never below a least size, centred
// across the room and at its top. A long straight line gets a slim frame,
// not a large empty one.
Box plan_frame(const PlanBounds& bounds, const Box& available);

// The largest scale at which bounds fit into area, centred in it.
PlanTransform fit_plan(const PlanBounds& bounds, const Box& area);

// Draws into an element <g id="plan">, box being the plan's frame. Needs at
// least two points. The track is drawn to the line's end, the run-out past
// it apart (grey and dashed), with a bar and a label where the line ends.
void draw_plan_view(SvgWriter& svg, const std::vector<PlanPoint>& points, const RouteFeatures& features,
                    const Box& box);

}  // namespace tools
