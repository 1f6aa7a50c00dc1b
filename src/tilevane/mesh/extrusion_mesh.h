#pragma once
// The extrusion mesh of one prepared source layer: the footprints of its
// polygons with triangulated roofs, their wall edges with the direction each
// faces, and per wall piece the other polygons of the tile that stand right
// outside it (so a wall hidden by a neighbouring building need not be drawn).
// Flat arrays only, in tile units of the layer's extent: cheap to hand between
// threads and to measure. Built by ExtrusionMeshBuilder; never changed after.
//
// Layout (P polygons, E wall edges):
//   features        P        position of the polygon's feature in the prepared
//                            layer (a feature with several exterior rings gives
//                            several polygons)
//   boundingBoxes   4P       minX, minY, maxX, maxY of the exterior ring
//   vertexOffsets   P + 1    polygon p owns vertices [vertexOffsets[p], vertexOffsets[p+1])
//   vertices        2/vertex x, y: the exterior ring, the holes in order, then the
//                            split points added where a wall changes cover
//   roofOffsets     P + 1    polygon p owns roofIndices [roofOffsets[p], roofOffsets[p+1])
//   roofIndices     3/triangle  corners, as vertex indices local to the polygon
//   wallOffsets     P + 1    polygon p owns wallEdges entries [wallOffsets[p], wallOffsets[p+1]),
//                            two per edge
//   wallEdges       2E       (from, to) local vertex indices, in ring order
//   wallNormals     E        facing in 256ths of a turn: 0 towards +x, 64 towards
//                            +y (y grows downwards), 128 towards −x, 192 towards −y;
//                            outwards for exterior rings, into the hole for holes
//   coverOffsets    E + 1    wall edge e owns covers [coverOffsets[e], coverOffsets[e+1])
//   covers          any      positions (in this mesh) of the polygons whose roof
//                            lies right outside the wall piece, ascending per edge
//
// A local vertex index i of polygon p is vertex vertexOffsets[p] + i; indices
// are 16-bit, so a polygon has at most 65535 vertices, split points included.
#include <cstdint>
#include <memory>
#include <vector>

namespace tilevane {

struct ExtrusionMesh {
  std::vector<std::int32_t> features;
  std::vector<float> boundingBoxes;
  std::vector<std::int32_t> vertexOffsets{0};
  std::vector<float> vertices;
  std::vector<std::int32_t> roofOffsets{0};
  std::vector<std::uint16_t> roofIndices;
  std::vector<std::int32_t> wallOffsets{0};
  std::vector<std::uint16_t> wallEdges;
  std::vector<std::uint8_t> wallNormals;
  std::vector<std::int32_t> coverOffsets{0};
  std::vector<std::uint16_t> covers;

  // Number of polygons.
  std::int32_t length() const { return static_cast<std::int32_t>(features.size()); }
  std::int32_t wallEdgeCount() const { return static_cast<std::int32_t>(wallNormals.size()); }
  // 4 bytes per entry of the seven 32-bit arrays, 2 per entry of the three
  // 16-bit arrays, 1 per wall normal, plus 64: the memory estimate that tile
  // preparation and the result cache charge for a mesh.
  std::int64_t byteSize() const;

  friend bool operator==(const ExtrusionMesh&, const ExtrusionMesh&) = default;
};

using ExtrusionMeshPtr = std::shared_ptr<const ExtrusionMesh>;

}  // namespace tilevane
