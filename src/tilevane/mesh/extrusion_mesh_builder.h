#pragma once
// Collects the polygons of one source layer while a tile is prepared and
// packs them into an ExtrusionMesh (extrusion_mesh.h): roofs triangulated
// with earcut, one wall per ring edge, and the cover analysis that cuts walls
// where a neighbouring polygon starts or stops standing right outside them.
//
//   ExtrusionMeshBuilder builder(layer.extent);
//   for (each polygon feature i) builder.add(i, parts, ringAreas);
//   if (!builder.isEmpty()) ExtrusionMesh mesh = builder.build();
//
// Input is tile geometry as decoded: rings without a closing repeat, exterior
// rings of positive area, holes negative. What cannot be meshed is left out,
// never an error: rings of area 0, holes without an exterior, rings that would
// take a polygon past 65535 vertices (an exterior that large drops its holes
// with it), polygons of fewer than 3 vertices or with neither roof nor wall.
// Wall edges that run along the clipped border of the tile's buffer zone
// (vertical outside 0..extent in x, horizontal outside 0..extent in y) are not
// walls; edges on the tile's own border are.
#include <cstdint>
#include <span>
#include <vector>

#include "tilevane/mesh/extrusion_mesh.h"

namespace tilevane {

class ExtrusionMeshBuilder {
 public:
  // A polygon holds at most this many coordinates (65535 vertices), so its
  // local vertex indices fit 16 bits.
  static constexpr std::size_t kMaxPolygonNumbers = 131071;

  explicit ExtrusionMeshBuilder(std::int32_t extent);

  // One polygon feature: its position in the prepared layer, its rings as x,
  // y pairs and their signed areas (exterior positive, holes negative).
  void add(std::int32_t feature, std::span<const std::span<const float>> parts, std::span<const double> areas);
  bool isEmpty() const { return features_.empty(); }
  ExtrusionMesh build() const;

 private:
  void finishPolygon();

  std::int32_t extent_;
  std::vector<std::int32_t> features_;
  std::vector<float> boxes_;
  std::vector<std::int32_t> vertexOffsets_{0};
  std::vector<float> vertices_;
  std::vector<std::int32_t> roofOffsets_{0};
  std::vector<std::uint16_t> roofIndices_;
  std::vector<std::int32_t> wallOffsets_{0};
  std::vector<std::uint16_t> wallEdges_;
  std::vector<std::uint8_t> wallNormals_;

  // The polygon being collected.
  bool collecting_ = false;
  std::int32_t feature_ = 0;
  std::vector<double> polygon_;
  std::vector<std::uint32_t> holeStarts_;
  std::vector<std::uint32_t> triangles_;
  float box_[4] = {0, 0, 0, 0};
};

// The facing byte of a wall edge from (x0, y0) to (x1, y1): the angle of the
// normal (y1 − y0, x0 − x1) in 256ths of a turn, rounded half away from zero.
std::uint8_t wallNormalByte(double x0, double y0, double x1, double y1);

}  // namespace tilevane
