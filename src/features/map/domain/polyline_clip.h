#pragma once
// Cuts a polyline to a box in double precision, so that a line whose far
// end lies millions of pixels off the screen (a map zoomed in far from the
// line's other end) is handed to the painter only as the part near the view.
//
//   for (const auto& run : clipPolylineToBox(points, {-8, -8, w + 8, h + 8})) painter.drawPolyline(run...);
#include <vector>

#include "features/map/domain/web_mercator.h"

namespace orvanta {

struct PixelBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The parts of the polyline inside the box, each a run of at least two
// points in order; segments are cut with the Liang-Barsky test. Points that
// are not finite break the line.
std::vector<std::vector<WorldPoint>> clipPolylineToBox(const std::vector<WorldPoint>& points, const PixelBox& box);

}  // namespace orvanta
