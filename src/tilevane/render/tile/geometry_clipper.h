#pragma once
// Clipping of feature geometry to an axis-aligned rectangle in source-tile
// units: lines (and rings drawn as outlines) into runs that remember where
// along the input they begin, so that dashes and patterns continue across
// the cuts; polygon rings into clipped rings.
//
// clipPolyline keeps its point scratch per thread, so it may run on several
// threads at once; it allocates only the runs it returns.
#include <optional>
#include <span>
#include <vector>

namespace tilevane {

struct ClipRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// Three parallel lists, one entry per run.
struct ClippedRuns {
  // x, y pairs, at least two points each.
  std::vector<std::vector<float>> runs;
  // Distance along the input from its first point to the run's first point,
  // in input units; negative for a ring run joined across the ring's start.
  std::vector<double> startDistances;
  // True only for a ring that lies wholly inside (its last point repeats the
  // first).
  std::vector<bool> closed;

  std::size_t size() const { return runs.size(); }
};

// `points` holds x, y pairs; `closed` makes the last point connect back to
// the first. Segments are clipped with the Liang-Barsky test; zero-length
// segments are passed over.
ClippedRuns clipPolyline(std::span<const float> points, const ClipRect& rect, bool closed);

// Sutherland-Hodgman against the left, right, top and bottom sides in that
// order; nullopt when fewer than three points remain after any side. The
// result is a new list of x, y pairs (not closed by a repeated point).
std::optional<std::vector<float>> clipRing(std::span<const float> ring, const ClipRect& rect);

}  // namespace tilevane
