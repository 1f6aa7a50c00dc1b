/*
 * Finds which polygons' roofs lie just outside a wall and where along the wall that changes. The
 * constructor files each polygon under the grid cells its bounding box touches. along samples a
 * wall through at, which looks up one cell, drops polygons by their box and tests the rest with
 * holds. The mesh is held by reference, so its arrays must stay unchanged until the last lookup.
 */
#include "tilevane/mesh/mesh_covers.h"

#include <algorithm>
#include <cmath>

namespace tilevane::mesh_detail {

namespace {
// Walls are sampled this often (tile units), and a change of cover is
// located to within 1 unit.
constexpr double kSampleSpacing = 16;
constexpr double kResolution = 1;
constexpr double kMaxSamples = 1048576;
}  // namespace

MeshCovers::MeshCovers(const ExtrusionMesh& mesh, std::int32_t extent)
    : mesh_(mesh),
      origin_(-extent / 2.0),
      cellSize_(2.0 * extent / kGrid),
      tolerance_(extent * 1.5 / 4096),
      cellStart_(kGrid * kGrid + 1, 0) {
  const std::int32_t count = mesh.length();
  auto cellRange = [&](std::int32_t p, int& c0, int& c1, int& r0, int& r1) {
    const float* box = &mesh.boundingBoxes[4 * static_cast<std::size_t>(p)];
    c0 = cellOf(box[0]);
    r0 = cellOf(box[1]);
    c1 = cellOf(box[2]);
    r1 = cellOf(box[3]);
  };
  // Two passes pack the cell lists into one array. The first counts into the slot after each cell,
  // so the running sum yields start positions; the second writes through the `fill` cursors,
  // leaving cellStart_ intact.
  for (std::int32_t p = 0; p < count; ++p) {
    int c0, c1, r0, r1;
    cellRange(p, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) ++cellStart_[r * kGrid + c + 1];
    }
  }
  for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
  inCell_.resize(static_cast<std::size_t>(cellStart_.back()));
  std::vector<std::int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (std::int32_t p = 0; p < count; ++p) {
    int c0, c1, r0, r1;
    cellRange(p, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) inCell_[static_cast<std::size_t>(fill[r * kGrid + c]++)] = p;
    }
  }
}

// Values beyond the grid go to its border cells. Boxes and points are clamped alike, so a point
// inside a box still finds it. With extent 4096, 0 falls in cell 32 and 7000 in 127 instead of
// 141.
int MeshCovers::cellOf(double value) const {
  const double cell = std::floor((value - origin_) / cellSize_);
  // NaN lands in the first cell.
  if (!(cell >= 0)) return 0;
  return cell > kGrid - 1 ? kGrid - 1 : static_cast<int>(cell);
}

bool MeshCovers::holds(std::int32_t q, double x, double y) const {
  const float* v = mesh_.vertices.data() + 2 * static_cast<std::size_t>(mesh_.vertexOffsets[q]);
  const auto begin = static_cast<std::size_t>(mesh_.roofOffsets[q]);
  const auto end = static_cast<std::size_t>(mesh_.roofOffsets[q + 1]);
  for (std::size_t t = begin; t + 3 <= end; t += 3) {
    const double ax = v[2 * mesh_.roofIndices[t]], ay = v[2 * mesh_.roofIndices[t] + 1];
    const double bx = v[2 * mesh_.roofIndices[t + 1]], by = v[2 * mesh_.roofIndices[t + 1] + 1];
    const double cx = v[2 * mesh_.roofIndices[t + 2]], cy = v[2 * mesh_.roofIndices[t + 2] + 1];
    // Each value tells on which side of one triangle edge the point lies. For (0, 0), (10, 0), (0,
    // 10) and the point (2, 2) they are 20, 20 and 60, so it is inside.
    const double d1 = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    const double d2 = (ax - cx) * (y - cy) - (ay - cy) * (x - cx);
    const double d3 = (cx - bx) * (y - by) - (cy - by) * (x - bx);
    // Borders count, and either winding works.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

std::vector<std::uint16_t> MeshCovers::at(std::int32_t p, double x, double y) const {
  std::vector<std::uint16_t> out;
  const int cell = cellOf(y) * kGrid + cellOf(x);
  for (std::int32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
    const std::int32_t q = inCell_[static_cast<std::size_t>(i)];
    if (q == p) continue;
    const float* box = &mesh_.boundingBoxes[4 * static_cast<std::size_t>(q)];
    if (x < box[0] || y < box[1] || x > box[2] || y > box[3]) continue;
    if (holds(q, x, y)) out.push_back(static_cast<std::uint16_t>(q));
  }
  // along compares these lists with ==, so equal sets must come in equal order.
  std::sort(out.begin(), out.end());
  return out;
}

CoverPieces MeshCovers::along(std::int32_t p, double x0, double y0, double x1, double y1) const {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length = std::hypot(dx, dy);
  // Samples sit at the middles of n equal steps: a wall of 40 units has 3, at 1/6, 1/2 and 5/6.
  const double samples = std::clamp(std::ceil(length / kSampleSpacing), 1.0, kMaxSamples);
  const auto n = static_cast<std::int64_t>(std::isnan(samples) ? 1 : samples);
  // Just outside the wall: along the normal (dy, −dx) / L.
  const double ox = length > 0 ? dy / length * tolerance_ : 0;
  const double oy = length > 0 ? -dx / length * tolerance_ : 0;
  auto listAt = [&](double t) { return at(p, x0 + dx * t + ox, y0 + dy * t + oy); };

  CoverPieces pieces;
  pieces.lists.push_back(listAt(0.5 / static_cast<double>(n)));
  for (std::int64_t i = 1; i < n; ++i) {
    auto list = listAt((static_cast<double>(i) + 0.5) / static_cast<double>(n));
    if (list == pieces.lists.back()) continue;
    double lo = (static_cast<double>(i) - 0.5) / static_cast<double>(n);
    double hi = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
    // Here lo keeps the earlier list, and a point with any other list moves hi, so one step yields
    // at most one split. In the 40-unit wall, 13.3 units shrink to 0.83 in four halvings.
    while ((hi - lo) * length > kResolution) {
      const double mid = (lo + hi) / 2;
      if (listAt(mid) == pieces.lists.back()) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    pieces.splits.push_back((lo + hi) / 2);
    pieces.lists.push_back(std::move(list));
  }
  return pieces;
}

}  // namespace tilevane::mesh_detail
