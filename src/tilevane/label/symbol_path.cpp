/*
 * Answers position and direction queries at a distance along a polyline: both lookups bisect the
 * stored distances for the segment, then work on its two end vertices, which the constructor's
 * size check makes sure exist.
 */
#include "tilevane/label/symbol_path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tilevane::labels {

SymbolPath::SymbolPath(std::vector<float> points, std::vector<float> distances)
    : points_(std::move(points)), distances_(std::move(distances)) {
  if (distances_.size() < 2 || points_.size() != 2 * distances_.size()) {
    throw std::invalid_argument("a symbol path needs two or more vertices and one distance per vertex");
  }
}

std::size_t SymbolPath::segmentAt(double d) const {
  const std::size_t last = distances_.size() - 2;
  // Bisection for the largest i in 0..n-2 with distances[i] <= d.
  std::size_t lo = 0, hi = last;
  if (!(distances_[0] <= d)) return 0;
  while (lo < hi) {
    // Rounding up keeps mid above lo, so lo = mid always moves on; with lo 0 and hi 1, rounding
    // down would loop forever.
    const std::size_t mid = (lo + hi + 1) / 2;
    if (distances_[mid] <= d) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

QPointF SymbolPath::pointAt(double d) const {
  const std::size_t i = segmentAt(d);
  const double s = static_cast<double>(distances_[i + 1]) - distances_[i];
  double t = 0;
  // A segment of no length keeps t at 0 instead of dividing by zero, and the clamp pins distances
  // outside the line to its end points.
  if (s > 0) t = std::clamp((d - distances_[i]) / s, 0.0, 1.0);
  const double x0 = points_[2 * i], y0 = points_[2 * i + 1];
  const double x1 = points_[2 * i + 2], y1 = points_[2 * i + 3];
  return {x0 + t * (x1 - x0), y0 + t * (y1 - y0)};
}

double SymbolPath::angleAt(double d) const {
  const std::size_t i = segmentAt(d);
  return std::atan2(static_cast<double>(points_[2 * i + 3]) - points_[2 * i + 1],
                    static_cast<double>(points_[2 * i + 2]) - points_[2 * i]);
}

}  // namespace tilevane::labels
