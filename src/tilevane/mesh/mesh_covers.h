#pragma once
// Internal: the spatial index of ExtrusionMeshBuilder::build. A 128 × 128 grid
// over the tile and its buffer zone (−extent/2 to 1.5 × extent) lists the
// polygons whose bounding box touches each cell; walls are sampled every 16
// units just outside the wall, and where the polygons found there change the
// change is located by bisection to 1 unit.
#include <cstdint>
#include <vector>

#include "tilevane/mesh/extrusion_mesh.h"

namespace tilevane::mesh_detail {

struct CoverPieces {
  // One list per piece, in order along the edge.
  std::vector<std::vector<std::uint16_t>> lists;
  // Edge parameters (0..1) between the pieces: one fewer than the lists.
  std::vector<double> splits;
};

class MeshCovers {
 public:
  static constexpr int kGrid = 128;

  // Reads the polygons, vertices and roofs of `mesh`, which must outlive it.
  MeshCovers(const ExtrusionMesh& mesh, std::int32_t extent);

  // The cover lists of the pieces of polygon p's wall from (x0, y0) to (x1, y1).
  CoverPieces along(std::int32_t p, double x0, double y0, double x1, double y1) const;
  // The other polygons whose roof holds the point, ascending.
  std::vector<std::uint16_t> at(std::int32_t p, double x, double y) const;
  // Whether the point lies in one of polygon q's roof triangles, borders included.
  bool holds(std::int32_t q, double x, double y) const;

 private:
  int cellOf(double value) const;

  const ExtrusionMesh& mesh_;
  double origin_;
  double cellSize_;
  double tolerance_;
  std::vector<std::int32_t> cellStart_;  // kGrid² + 1 prefix sums
  std::vector<std::int32_t> inCell_;
};

}  // namespace tilevane::mesh_detail
