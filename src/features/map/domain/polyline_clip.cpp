/*
 * Cuts a polyline to a box one segment at a time and joins the pieces that touch into runs.
 * clipSegment finds which stretch of a segment lies inside, and clipPolylineToBox closes the
 * current run wherever the line leaves the box, misses it or has a non-finite point.
 */
#include "features/map/domain/polyline_clip.h"

#include <cmath>

namespace orvanta {

namespace {

// The segment's parameters [t0, t1] inside the box, or false when it misses.
bool clipSegment(WorldPoint a, WorldPoint b, const PixelBox& box, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so dividing would fail; it misses if it starts
    // beyond the side.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // Negative p means the line enters across this side. From (-10, 5) to (10, 5) with left = 0, t
    // is -10 / -20 = 0.5, so the kept part starts at x = 0.
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  return true;
}

bool finite(WorldPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::vector<std::vector<WorldPoint>> clipPolylineToBox(const std::vector<WorldPoint>& points, const PixelBox& box) {
  std::vector<std::vector<WorldPoint>> runs;
  std::vector<WorldPoint> run;
  const auto flush = [&] {
    if (run.size() >= 2) runs.push_back(std::move(run));
    run.clear();
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    const WorldPoint a = points[i - 1], b = points[i];
    double t0 = 0, t1 = 1;
    if (!finite(a) || !finite(b) || !clipSegment(a, b, box, t0, t1)) {
      flush();
      continue;
    }
    const WorldPoint from{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
    const WorldPoint to{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
    // A segment that enters the box starts a new run.
    if (t0 > 0) flush();
    if (run.empty()) run.push_back(from);
    run.push_back(to);
    if (t1 < 1) flush();
  }
  flush();
  return runs;
}

}  // namespace orvanta
