// Extrusion meshes: which rings and edges become roofs and walls, the facing
// bytes, and the cover analysis between neighbouring polygons.
#include "tilevane/mesh/extrusion_mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tilevane {
namespace {

using Ring = std::vector<float>;

// The signed area as the tile decoder gives it: clockwise on screen (y down)
// is positive.
double areaOf(const Ring& r) {
  // Each edge adds (x0 - x1) * (y0 + y1). For square(0, 0, 10) only the bottom edge counts, (10 -
  // 0) * (10 + 10) = 200, so the area is 100; reversed it is -100.
  double area = 0;
  const std::size_t n = r.size();
  for (std::size_t i = 0; i < n; i += 2) {
    const std::size_t j = i + 2 == n ? 0 : i + 2;
    area += (double(r[i]) - r[j]) * (double(r[i + 1]) + r[j + 1]);
  }
  return area / 2;
}

// The spans only view the vectors in rings, which must live through builder.add. Areas keep the
// order of the parts, since the sign tells an exterior from a hole.
void add(ExtrusionMeshBuilder& builder, std::int32_t feature, const std::vector<Ring>& rings) {
  std::vector<std::span<const float>> parts;
  std::vector<double> areas;
  for (const auto& r : rings) {
    parts.emplace_back(r);
    areas.push_back(areaOf(r));
  }
  builder.add(feature, parts, areas);
}

// Clockwise on screen: an exterior ring.
Ring square(float x, float y, float side) { return {x, y, x + side, y, x + side, y + side, x, y + side}; }
// Steps back by whole points and keeps x before y. The old last point comes first, which the hole
// test relies on.
Ring reversed(Ring r) {
  Ring out;
  for (std::size_t i = r.size(); i >= 2; i -= 2) {
    out.push_back(r[i - 2]);
    out.push_back(r[i - 1]);
  }
  return out;
}

struct Edge {
  float x0, y0, x1, y1;
};
// Indices in wallEdges count from the polygon's own first vertex, so v is moved there.
// vertexOffsets count points of two floats, wallOffsets count entries of wallEdges, two per wall.
// The edges are copies, so a temporary mesh will do.
std::vector<Edge> wallsOf(const ExtrusionMesh& mesh, int p) {
  std::vector<Edge> out;
  const float* v = mesh.vertices.data() + 2 * mesh.vertexOffsets[p];
  for (int w = mesh.wallOffsets[p]; w < mesh.wallOffsets[p + 1]; w += 2) {
    const int a = mesh.wallEdges[w], b = mesh.wallEdges[w + 1];
    out.push_back({v[2 * a], v[2 * a + 1], v[2 * b], v[2 * b + 1]});
  }
  return out;
}
// The edge number counts walls across the whole mesh, not within one polygon. Reading entry edge +
// 1 is why coverOffsets has one entry more than there are walls.
std::vector<std::uint16_t> coversOf(const ExtrusionMesh& mesh, int edge) {
  return {mesh.covers.begin() + mesh.coverOffsets[edge], mesh.covers.begin() + mesh.coverOffsets[edge + 1]};
}

TEST(ExtrusionMeshBuilder, ATriangleGivesOneRoofAndThreeWallsAndALonelyPolygonHasNoCovers) {
  ExtrusionMeshBuilder builder(4096);
  add(builder, 7, {{0, 0, 100, 0, 50, 80}});
  ASSERT_FALSE(builder.isEmpty());
  const ExtrusionMesh mesh = builder.build();
  EXPECT_EQ(mesh.length(), 1);
  EXPECT_EQ(mesh.features, std::vector<std::int32_t>{7});
  EXPECT_EQ(mesh.boundingBoxes, (std::vector<float>{0, 0, 100, 80}));
  EXPECT_EQ(mesh.roofIndices.size(), 3u);
  EXPECT_EQ(mesh.wallEdges, (std::vector<std::uint16_t>{0, 1, 1, 2, 2, 0}));
  EXPECT_EQ(mesh.coverOffsets, (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_TRUE(mesh.covers.empty());
  // 4 × (1 + 4 + 2 + 6 + 2 + 2 + 4) + 2 × (3 + 6 + 0) + 3 + 64
  EXPECT_EQ(mesh.byteSize(), 4 * 21 + 2 * 9 + 3 + 64);
}

// The signed areas passed are -400, 0 and 0, so no ring is positive and none can serve as an
// exterior.
TEST(ExtrusionMeshBuilder, RingsThatCannotBeMeshedAddNothing) {
  ExtrusionMeshBuilder builder(4096);
  add(builder, 0, {reversed(square(10, 10, 20))});  // only a hole
  add(builder, 1, {{0, 0, 10, 10}});                // two points: area 0
  add(builder, 2, {{0, 0, 10, 0, 20, 0}});          // collinear
  EXPECT_TRUE(builder.isEmpty());
}

TEST(ExtrusionMeshBuilder, ARepeatedClosingPointAddsNoZeroLengthWall) {
  ExtrusionMeshBuilder builder(4096);
  // The fifth point repeats the first; kept, it would give a fifth wall from (0, 0) to (0, 0).
  add(builder, 0, {{0, 0, 100, 0, 100, 100, 0, 100, 0, 0}});
  const ExtrusionMesh mesh = builder.build();
  EXPECT_EQ(mesh.wallNormals.size(), 4u);
}

TEST(ExtrusionMeshBuilder, EdgesAlongTheBufferBorderAreNoWallsButTheTileBorderKeepsThem) {
  ExtrusionMeshBuilder outside(4096);
  add(outside, 0, {{-64, 0, 100, 0, 100, 100, -64, 100}});
  const auto clipped = wallsOf(outside.build(), 0);
  ASSERT_EQ(clipped.size(), 3u);
  for (const Edge& e : clipped) EXPECT_FALSE(e.x0 == -64 && e.x1 == -64);

  ExtrusionMeshBuilder border(4096);
  add(border, 0, {{0, 0, 100, 0, 100, 100, 0, 100}});
  EXPECT_EQ(wallsOf(border.build(), 0).size(), 4u);

  // The far side has the same 64-unit buffer: 4096 + 64 = 4160, so the edge at y = 4160 is dropped
  // and the one at 4000 stays.
  ExtrusionMeshBuilder bottom(4096);
  add(bottom, 0, {{0, 4000, 100, 4000, 100, 4160, 0, 4160}});
  EXPECT_EQ(wallsOf(bottom.build(), 0).size(), 3u);
}

TEST(ExtrusionMeshBuilder, WallNormalBytesFollowTheEdgeDirection) {
  struct Case {
    double x0, y0, x1, y1;
    int expected;
  } cases[] = {
      {0, 0, 10, 0, 192},  // +x: normal towards −y
      {0, 0, 0, 10, 0},    // +y: towards +x
      {10, 0, 0, 0, 64},   // −x: towards +y
      {0, 10, 0, 0, 128},  // −y: towards −x
      {0, 0, 10, 10, 224},
  };
  // The normal of (dx, dy) is (dy, -dx), its angle scaled so that 256 is a full turn. The diagonal
  // (10, 10) gives (10, -10), which is 315 degrees, and 315 / 360 * 256 = 224.
  for (const auto& c : cases) {
    EXPECT_EQ(wallNormalByte(c.x0, c.y0, c.x1, c.y1), c.expected) << c.x0 << "," << c.y0 << " → " << c.x1 << "," << c.y1;
  }
  ExtrusionMeshBuilder builder(4096);
  add(builder, 0, {square(0, 0, 10)});
  EXPECT_EQ(builder.build().wallNormals, (std::vector<std::uint8_t>{192, 0, 64, 128}));
}

TEST(ExtrusionMeshBuilder, TwoSquaresSharingASideCoverEachOther) {
  ExtrusionMeshBuilder builder(4096);
  add(builder, 0, {square(100, 100, 100)});
  add(builder, 1, {square(200, 100, 100)});
  const ExtrusionMesh mesh = builder.build();
  ASSERT_EQ(mesh.length(), 2);
  ASSERT_EQ(mesh.wallEdgeCount(), 8);
  // Square 0 runs +x, +y (its right side, shared), −x, −y.
  for (int e = 0; e < 8; ++e) {
    std::vector<std::uint16_t> expected;
    if (e == 1) expected = {1};
    if (e == 7) expected = {0};  // square 1's left side, running −y
    EXPECT_EQ(coversOf(mesh, e), expected) << "edge " << e;
  }
  EXPECT_EQ(mesh.vertices.size(), 16u) << "no split points";
}

TEST(ExtrusionMeshBuilder, AWallHalfCoveredIsCutOnceNearTheNeighboursCorner) {
  ExtrusionMeshBuilder builder(4096);
  // Square 0's right wall runs from (140, 100) down to (140, 140); square 1
  // stands right of its upper half.
  add(builder, 0, {square(100, 100, 40)});
  add(builder, 1, {square(140, 80, 40)});
  const ExtrusionMesh mesh = builder.build();
  // The wall spans y 100 to 140 and the neighbour y 80 to 120, so the cut belongs near 120 and
  // square 0 grows from 4 to 5 vertices.
  ASSERT_EQ(mesh.vertexOffsets[1], 5) << "one split vertex added to square 0";
  const auto walls = wallsOf(mesh, 0);
  ASSERT_EQ(walls.size(), 5u);
  EXPECT_EQ(walls[1].y0, 100);
  EXPECT_NEAR(walls[1].y1, 120, 1);
  EXPECT_EQ(walls[2].y0, walls[1].y1);
  EXPECT_EQ(walls[2].y1, 140);
  EXPECT_EQ(coversOf(mesh, 1), std::vector<std::uint16_t>{1});
  EXPECT_TRUE(coversOf(mesh, 2).empty());
  // Both pieces keep the direction of the wall they came from, so they must be shaded alike.
  EXPECT_EQ(mesh.wallNormals[1], mesh.wallNormals[2]);
  EXPECT_EQ(mesh.coverOffsets.size(), mesh.wallNormals.size() + 1);
}

TEST(ExtrusionMeshBuilder, AShortWallIsNeverCut) {
  ExtrusionMeshBuilder builder(4096);
  add(builder, 0, {square(100, 100, 16)});
  // It covers y 100 to 104 of a wall only 16 long; the 40-long wall in the test above is cut.
  add(builder, 1, {square(116, 90, 14)});  // covers the upper part of the right wall
  const ExtrusionMesh mesh = builder.build();
  EXPECT_EQ(wallsOf(mesh, 0).size(), 4u);
  EXPECT_EQ(mesh.vertexOffsets[1], 4);
}

TEST(ExtrusionMeshBuilder, AnExteriorOfMoreThan65535VerticesIsSkippedWithItsHoles) {
  ExtrusionMeshBuilder builder(4096);
  Ring big;
  constexpr int kVertices = 65536;
  for (int i = 0; i < kVertices; ++i) {
    const double a = -2 * M_PI * i / kVertices;  // clockwise on screen
    big.push_back(float(2000 + 1500 * std::cos(a)));
    big.push_back(float(2000 - 1500 * std::sin(a)));
  }
  // With a negative area the big ring would count as a hole and the test would pass without
  // reaching the vertex limit.
  ASSERT_GT(areaOf(big), 0);
  add(builder, 0, {big, reversed(square(1900, 1900, 100)), square(10, 10, 30)});
  const ExtrusionMesh mesh = builder.build();
  ASSERT_EQ(mesh.length(), 1) << "only the second exterior";
  EXPECT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(mesh.boundingBoxes, (std::vector<float>{10, 10, 40, 40}));
}

TEST(ExtrusionMeshBuilder, HolesGetWallsFacingIntoTheHoleAndShapeTheRoof) {
  ExtrusionMeshBuilder builder(4096);
  add(builder, 3, {square(0, 0, 100), reversed(square(25, 25, 50))});
  const ExtrusionMesh mesh = builder.build();
  ASSERT_EQ(mesh.length(), 1);
  EXPECT_EQ(mesh.vertexOffsets[1], 8);
  // Triangulating 8 points with 1 hole takes 8 + 2 * 1 - 2 = 8 triangles.
  EXPECT_EQ(mesh.roofIndices.size(), 8u * 3) << "a square ring around a square hole takes 8 triangles";
  ASSERT_EQ(mesh.wallNormals.size(), 8u);
  // The hole's first edge runs from (25, 75) to (75, 75): +x, facing −y into the hole.
  EXPECT_EQ(mesh.wallEdges[8], 4);
  EXPECT_EQ(mesh.wallNormals[4], 192);
}

}  // namespace
}  // namespace tilevane
