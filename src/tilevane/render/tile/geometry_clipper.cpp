/*
 * Cuts lines and polygon rings to a rectangle, with a separate algorithm for each. Lines go
 * segment by segment: SegmentClip finds the part of a segment inside, and clipPolyline strings
 * those parts together in a per-thread scratch, copying a run out whenever the line leaves the
 * rectangle. Rings go through clipSide once per rectangle side, each pass reading the points the
 * previous pass wrote. Both compute in double and narrow to float for the stored points.
 */
#include "tilevane/render/tile/geometry_clipper.h"

#include <cmath>
#include <cstddef>

namespace tilevane {

namespace {

// The entry and exit parameters of the last clipped segment.
struct SegmentClip {
  double t0 = 0;
  double t1 = 1;

  // Narrows t0 or t1 for one edge; false when the segment lies wholly
  // outside it. A segment parallel to the edge (p = 0) is inside when q >= 0,
  // so a segment lying on the edge line counts as inside.
  bool edge(double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    // A positive p means the segment heads out across this edge, so r caps the exit; a negative p
    // means it heads in, so r raises the entry.
    if (p > 0) {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    } else {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    }
    return true;
  }

  // With left = 0, x0 = -10 and dx = 40, the left edge gets p = -40 and q = -10, so r = 0.25 and
  // t0 rises to 0.25. The chain stops at the first edge that fails, so t0 and t1 have a meaning
  // only after a true result.
  bool clip(const ClipRect& rect, double x0, double y0, double dx, double dy) {
    t0 = 0;
    t1 = 1;
    return edge(-dx, x0 - rect.left) && edge(dx, rect.right - x0) && edge(-dy, y0 - rect.top) &&
           edge(dy, rect.bottom - y0);
  }
};

// Points of the run being built; grows by doubling and never shrinks, so a
// thread clips without allocating once its scratch is large enough.
struct RunScratch {
  std::vector<float> values = std::vector<float>(512);
  std::size_t used = 0;

  void append(double x, double y) {
    if (used + 2 > values.size()) grow(used + 2);
    values[used++] = static_cast<float>(x);
    values[used++] = static_cast<float>(y);
  }
  void grow(std::size_t needed) {
    std::size_t size = values.size() * 2;
    while (size < needed) size *= 2;
    values.resize(size);
  }
};

thread_local RunScratch tScratch;

}  // namespace

ClippedRuns clipPolyline(std::span<const float> points, const ClipRect& rect, bool closed) {
  ClippedRuns result;
  const std::size_t n = points.size() / 2;
  if (n < 2) return result;
  RunScratch& scratch = tScratch;
  scratch.used = 0;
  SegmentClip segment;
  // True while the scratch holds a run that reached the end of the last segment and may go on.
  bool open = false;
  double openStart = 0;
  // Length of all segments before the current one, including those clipped away.
  double along = 0;
  bool wrapped = false;

  auto flush = [&] {
    if (open && scratch.used > 3) {
      result.runs.emplace_back(scratch.values.begin(), scratch.values.begin() + scratch.used);
      result.startDistances.push_back(openStart);
      result.closed.push_back(false);
    }
    open = false;
    scratch.used = 0;
  };

  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t j = (i + 1) % n;
    const double x0 = points[2 * i], y0 = points[2 * i + 1];
    const double dx = static_cast<double>(points[2 * j]) - x0;
    const double dy = static_cast<double>(points[2 * j + 1]) - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) continue;
    // A segment that meets the rectangle in a single point, such as a corner, has t1 equal to t0
    // and counts as outside.
    if (!segment.clip(rect, x0, y0, dx, dy) || segment.t1 <= segment.t0) {
      flush();
    } else {
      // A segment's start is stored only when it begins a run; otherwise it is already there as
      // the end of the previous segment.
      if (!open || segment.t0 > 0) {
        flush();
        open = true;
        // With 100 units behind, an entry at t0 = 0.25 of a segment 40 long gives 110.
        openStart = along + segment.t0 * length;
        scratch.append(x0 + dx * segment.t0, y0 + dy * segment.t0);
      }
      scratch.append(x0 + dx * segment.t1, y0 + dy * segment.t1);
      if (segment.t1 < 1) {
        flush();
      } else if (closed && i == n - 1) {
        wrapped = true;
      }
    }
    along += length;
  }
  flush();

  if (closed && wrapped && !result.runs.empty() && result.startDistances.front() == 0) {
    // A cut anywhere would have flushed and left a second run, so a single run here is the whole
    // ring.
    if (result.runs.size() == 1) {
      result.closed.front() = true;
    } else {
      // The last run ends at the ring's first point, where the first run
      // begins: one piece through the start.
      std::vector<float> joined = std::move(result.runs.back());
      const auto& first = result.runs.front();
      // The first point of the first run is skipped because the last run already ends with it.
      joined.insert(joined.end(), first.begin() + 2, first.end());
      result.runs.front() = std::move(joined);
      // On a ring 100 long, a last run starting at 80 gives -20, so distances still reach 0 at the
      // ring's first point.
      result.startDistances.front() = result.startDistances.back() - along;
      result.runs.pop_back();
      result.startDistances.pop_back();
      result.closed.pop_back();
    }
  }
  return result;
}

namespace {

enum class Side { left, right, top, bottom };

bool inside(Side side, const ClipRect& r, double x, double y) {
  switch (side) {
    case Side::left:
      return x >= r.left;
    case Side::right:
      return x <= r.right;
    case Side::top:
      return y >= r.top;
    case Side::bottom:
      return y <= r.bottom;
  }
  return false;
}

// Needs at least one point in `in`, since the walk starts from the last one to cover the closing
// edge, and two different vectors, since `out` is cleared first.
void clipSide(Side side, const ClipRect& r, const std::vector<double>& in, std::vector<double>& out) {
  out.clear();
  const std::size_t n = in.size() / 2;
  double px = in[2 * (n - 1)], py = in[2 * (n - 1) + 1];
  bool prevInside = inside(side, r, px, py);
  for (std::size_t i = 0; i < n; ++i) {
    const double cx = in[2 * i], cy = in[2 * i + 1];
    const bool curInside = inside(side, r, cx, cy);
    // The crossing goes out before the current point to keep ring order. The two ends lie on
    // different sides of the line, so the divisor is not zero.
    if (curInside != prevInside) {
      if (side == Side::left || side == Side::right) {
        const double line = side == Side::left ? r.left : r.right;
        out.push_back(line);
        out.push_back(py + (cy - py) * ((line - px) / (cx - px)));
      } else {
        const double line = side == Side::top ? r.top : r.bottom;
        out.push_back(px + (cx - px) * ((line - py) / (cy - py)));
        out.push_back(line);
      }
    }
    if (curInside) {
      out.push_back(cx);
      out.push_back(cy);
    }
    px = cx;
    py = cy;
    prevInside = curInside;
  }
}

}  // namespace

std::optional<std::vector<float>> clipRing(std::span<const float> ring, const ClipRect& rect) {
  if (ring.size() < 6) return std::nullopt;
  std::vector<double> current(ring.begin(), ring.end() - (ring.size() % 2));
  std::vector<double> next;
  next.reserve(current.size() + 8);
  for (Side side : {Side::left, Side::right, Side::top, Side::bottom}) {
    clipSide(side, rect, current, next);
    // Stopping here also keeps clipSide from being handed an empty list on the next pass.
    if (next.size() < 6) return std::nullopt;
    current.swap(next);
  }
  return std::vector<float>(current.begin(), current.end());
}

}  // namespace tilevane
