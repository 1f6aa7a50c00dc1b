#pragma once
// One line part in display-tile pixels, shared by every label candidate
// anchored on it: 32-bit vertices and the 32-bit distance along the part at
// each vertex (0 first, never decreasing). Curved labels walk it.
#include <cstddef>
#include <vector>

#include <QPointF>

namespace tilevane::labels {

class SymbolPath {
 public:
  // x0, y0, x1, y1, …: at least two vertices; one distance per vertex.
  SymbolPath(std::vector<float> points, std::vector<float> distances);

  const std::vector<float>& points() const { return points_; }
  const std::vector<float>& distances() const { return distances_; }
  std::size_t vertexCount() const { return distances_.size(); }

  double length() const { return distances_.back(); }
  // The segment (vertex i to i + 1) holding distance d: the largest i with
  // distances[i] <= d; 0 before the start, the last segment past the end.
  std::size_t segmentAt(double d) const;
  QPointF pointAt(double d) const;
  // atan2 of the segment at d, radians.
  double angleAt(double d) const;

 private:
  std::vector<float> points_;
  std::vector<float> distances_;
};

}  // namespace tilevane::labels
