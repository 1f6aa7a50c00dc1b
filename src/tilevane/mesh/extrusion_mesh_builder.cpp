/*
 * Turns polygon rings into the flat arrays of an ExtrusionMesh in two stages. First, add gathers
 * an exterior and its holes in polygon_ and holeStarts_, and finishPolygon triangulates them,
 * picks the wall edges and appends the result to the member arrays, which hold finished polygons
 * only. Then build copies those arrays, asks MeshCovers which neighbours stand outside each wall,
 * and cuts walls where the answer changes. build leaves the collected polygons as they were, so
 * more can be added afterwards.
 */
#include "tilevane/mesh/extrusion_mesh_builder.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "tilevane/mesh/mesh_covers.h"
#include "tilevane/render/earcut/earcut.h"

namespace tilevane {

namespace {
// Cover entries are 16-bit polygon positions.
constexpr std::int32_t kMaxCoveredPolygons = 65535;
// Split points stop once a polygon would pass 65535 vertices.
constexpr std::size_t kMaxSplitVertices = 65534;
}  // namespace

std::int64_t ExtrusionMesh::byteSize() const {
  const auto n = [](const auto& v) { return static_cast<std::int64_t>(v.size()); };
  return 4 * (n(features) + n(boundingBoxes) + n(vertexOffsets) + n(vertices) + n(roofOffsets) + n(wallOffsets) +
              n(coverOffsets)) +
         2 * (n(roofIndices) + n(wallEdges) + n(covers)) + n(wallNormals) + 64;
}

std::uint8_t wallNormalByte(double x0, double y0, double x1, double y1) {
  // With y growing downwards, the top edge of a square from (0, 0) to (10, 0) gives atan2(−10, 0),
  // which is −64, and its right edge from (10, 0) to (10, 10) gives 0.
  const double turns = std::atan2(x0 - x1, y1 - y0) / (2 * std::numbers::pi) * 256;
  // std::round rounds halves away from zero; −64 becomes 192.
  const auto value = static_cast<std::int64_t>(std::round(turns));
  return static_cast<std::uint8_t>(((value % 256) + 256) % 256);
}

ExtrusionMeshBuilder::ExtrusionMeshBuilder(std::int32_t extent) : extent_(extent) { polygon_.reserve(256); }

void ExtrusionMeshBuilder::add(std::int32_t feature, std::span<const std::span<const float>> parts,
                               std::span<const double> areas) {
  collecting_ = false;
  polygon_.clear();
  holeStarts_.clear();
  feature_ = feature;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // A ring without a matching area counts as area 0 and is skipped. Skipping leaves the current
    // polygon open, so later holes still join the exterior before it.
    const double area = k < areas.size() ? areas[k] : 0;
    if (area == 0 || std::isnan(area)) continue;
    const std::span<const float> ring = parts[k];
    if (area > 0) {
      finishPolygon();
      polygon_.clear();
      holeStarts_.clear();
      if (ring.size() > kMaxPolygonNumbers) {
        // An exterior that alone is too large takes its holes with it.
        collecting_ = false;
        continue;
      }
      collecting_ = true;
      float minX = std::numeric_limits<float>::infinity(), minY = minX;
      float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
      for (std::size_t i = 0; i + 1 < ring.size(); i += 2) {
        minX = std::min(minX, ring[i]);
        maxX = std::max(maxX, ring[i]);
        minY = std::min(minY, ring[i + 1]);
        maxY = std::max(maxY, ring[i + 1]);
      }
      box_[0] = minX;
      box_[1] = minY;
      box_[2] = maxX;
      box_[3] = maxY;
    } else {
      if (!collecting_) continue;
      if (polygon_.size() + ring.size() > kMaxPolygonNumbers) continue;
      // Taken before the ring is appended, so it is the hole's first vertex: after a 4-vertex
      // exterior, 8 / 2 = 4.
      holeStarts_.push_back(static_cast<std::uint32_t>(polygon_.size() / 2));
    }
    // An odd last number is dropped, which keeps polygon_ in whole x, y pairs. A ring of 131071
    // numbers thus passes the limit and ends up as 65535 vertices.
    polygon_.insert(polygon_.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(ring.size() & ~1u));
  }
  finishPolygon();
  collecting_ = false;
}

void ExtrusionMeshBuilder::finishPolygon() {
  if (!collecting_) return;
  collecting_ = false;
  const std::size_t count = polygon_.size() / 2;
  if (count < 3) return;

  triangles_.clear();
  earcut(polygon_, holeStarts_, triangles_);

  const std::size_t wallsBefore = wallEdges_.size();
  const double extent = extent_;
  // The rings lie back to back, each ending where the next starts. With 7 vertices and holeStarts_
  // {4}, the exterior is 0 to 3 and the hole 4 to 6, and each closes onto its own start.
  for (std::size_t ring = 0; ring <= holeStarts_.size(); ++ring) {
    const std::size_t start = ring == 0 ? 0 : holeStarts_[ring - 1];
    const std::size_t end = ring < holeStarts_.size() ? holeStarts_[ring] : count;
    for (std::size_t k = start; k < end; ++k) {
      const std::size_t next = k + 1 < end ? k + 1 : start;
      const double x0 = polygon_[2 * k], y0 = polygon_[2 * k + 1];
      const double x1 = polygon_[2 * next], y1 = polygon_[2 * next + 1];
      if (x0 == x1 && y0 == y1) continue;
      // Edges along the clipped border of the buffer zone are not walls.
      if (x0 == x1 && (x0 < 0 || x0 > extent)) continue;
      if (y0 == y1 && (y0 < 0 || y0 > extent)) continue;
      wallEdges_.push_back(static_cast<std::uint16_t>(k));
      wallEdges_.push_back(static_cast<std::uint16_t>(next));
      wallNormals_.push_back(wallNormalByte(x0, y0, x1, y1));
    }
  }
  // Only the wall arrays can have grown so far, so returning when they have not leaves no trace of
  // the polygon. From here on all arrays are extended together, which keeps the offsets in step.
  if (triangles_.empty() && wallEdges_.size() == wallsBefore) return;

  for (const double v : polygon_) vertices_.push_back(static_cast<float>(v));
  for (const std::uint32_t t : triangles_) roofIndices_.push_back(static_cast<std::uint16_t>(t));
  features_.push_back(feature_);
  boxes_.insert(boxes_.end(), box_, box_ + 4);
  vertexOffsets_.push_back(static_cast<std::int32_t>(vertices_.size() / 2));
  roofOffsets_.push_back(static_cast<std::int32_t>(roofIndices_.size()));
  wallOffsets_.push_back(static_cast<std::int32_t>(wallEdges_.size()));
}

ExtrusionMesh ExtrusionMeshBuilder::build() const {
  ExtrusionMesh mesh;
  mesh.features = features_;
  mesh.boundingBoxes = boxes_;
  mesh.vertexOffsets = vertexOffsets_;
  mesh.vertices = vertices_;
  mesh.roofOffsets = roofOffsets_;
  mesh.roofIndices = roofIndices_;
  mesh.wallOffsets = wallOffsets_;
  mesh.wallEdges = wallEdges_;
  mesh.wallNormals = wallNormals_;
  const std::int32_t polygons = mesh.length();
  // A single polygon has no neighbour, and larger positions would not fit the 16-bit entries, so
  // here the walls stay uncut with empty cover lists.
  if (polygons < 2 || polygons > kMaxCoveredPolygons) {
    mesh.coverOffsets.assign(mesh.wallNormals.size() + 1, 0);
    return mesh;
  }

  // The index and `own` below read from mesh, so the rewritten arrays are collected in locals and
  // moved in only after the loop.
  const mesh_detail::MeshCovers index(mesh, extent_);
  std::vector<std::int32_t> vertexOffsets{0};
  std::vector<float> vertices;
  std::vector<std::int32_t> wallOffsets{0};
  std::vector<std::uint16_t> wallEdges;
  std::vector<std::uint8_t> wallNormals;
  std::vector<std::int32_t> coverOffsets{0};
  std::vector<std::uint16_t> covers;
  vertices.reserve(mesh.vertices.size());
  wallEdges.reserve(mesh.wallEdges.size());
  wallNormals.reserve(mesh.wallNormals.size());

  for (std::int32_t p = 0; p < polygons; ++p) {
    const auto firstVertex = static_cast<std::size_t>(mesh.vertexOffsets[p]);
    const std::size_t ownCount = static_cast<std::size_t>(mesh.vertexOffsets[p + 1]) - firstVertex;
    const float* own = mesh.vertices.data() + 2 * firstVertex;
    std::vector<float> extra;
    for (auto w = static_cast<std::size_t>(mesh.wallOffsets[p]); w < static_cast<std::size_t>(mesh.wallOffsets[p + 1]);
         w += 2) {
      const std::uint16_t a = mesh.wallEdges[w], b = mesh.wallEdges[w + 1];
      const std::uint8_t normal = mesh.wallNormals[w / 2];
      const double x0 = own[2 * a], y0 = own[2 * a + 1], x1 = own[2 * b], y1 = own[2 * b + 1];
      const mesh_detail::CoverPieces pieces = index.along(p, x0, y0, x1, y1);
      std::uint16_t from = a;
      // The list of the piece that runs from `from`; a split left out (the
      // polygon is full) merges the next piece into it.
      const std::vector<std::uint16_t>* list = &pieces.lists[0];
      // Ends the current piece at `to`, stores its cover list and starts the next piece there. The
      // pieces lie on one line, so they share the normal.
      auto emit = [&](std::uint16_t to) {
        wallEdges.push_back(from);
        wallEdges.push_back(to);
        wallNormals.push_back(normal);
        covers.insert(covers.end(), list->begin(), list->end());
        coverOffsets.push_back(static_cast<std::int32_t>(covers.size()));
        from = to;
      };
      for (std::size_t s = 0; s < pieces.splits.size(); ++s) {
        // With 65534 vertices one more still fits, as index 65534; after that the remaining splits
        // are passed over.
        if (ownCount + extra.size() / 2 > kMaxSplitVertices) continue;
        const double t = pieces.splits[s];
        extra.push_back(static_cast<float>(x0 + (x1 - x0) * t));
        extra.push_back(static_cast<float>(y0 + (y1 - y0) * t));
        // The new point comes after the polygon's own vertices, so the roof indices stay valid. If
        // a 4-vertex polygon has its wall 0 to 1 split once, this is 4 and the pieces are 0 to 4
        // and 4 to 1.
        emit(static_cast<std::uint16_t>(ownCount + extra.size() / 2 - 1));
        list = &pieces.lists[s + 1];
      }
      emit(b);
    }
    vertices.insert(vertices.end(), own, own + 2 * ownCount);
    vertices.insert(vertices.end(), extra.begin(), extra.end());
    vertexOffsets.push_back(static_cast<std::int32_t>(vertices.size() / 2));
    wallOffsets.push_back(static_cast<std::int32_t>(wallEdges.size()));
  }
  mesh.vertexOffsets = std::move(vertexOffsets);
  mesh.vertices = std::move(vertices);
  mesh.wallOffsets = std::move(wallOffsets);
  mesh.wallEdges = std::move(wallEdges);
  mesh.wallNormals = std::move(wallNormals);
  mesh.coverOffsets = std::move(coverOffsets);
  mesh.covers = std::move(covers);
  return mesh;
}

}  // namespace tilevane
