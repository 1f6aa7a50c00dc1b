/*
 * Checks the triangulator tilevane::earcut, which takes a flat x, y list plus the start vertices
 * of the holes and appends index triples to an output vector. Several tests send a ring through
 * triangulate and compare the area its triangles cover with one worked out by hand or from the
 * ring. Others compare index lists, either between two inputs that should mean the same or with a
 * table read from disk. The tests share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tilevane/render/earcut/earcut.h"

using Json = nlohmann::json;
using Indices = std::vector<std::uint32_t>;

namespace {

// Hole entries are vertex numbers, not offsets into xy: {4} starts a hole at xy[8]. The output
// begins empty, so the returned count must equal its size.
Indices triangulate(const std::vector<double>& xy, const Indices& holes = {}) {
  Indices out;
  const std::size_t n = tilevane::earcut(xy, holes, out);
  EXPECT_EQ(n, out.size());
  return out;
}

// Each triangle adds half the absolute cross product, so its winding does not matter. A gap lowers
// the sum and an overlap raises it, because areas covered twice count twice.
double coveredArea(const std::vector<double>& xy, const Indices& t) {
  double sum = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const double ax = xy[2 * t[i]], ay = xy[2 * t[i] + 1];
    const double bx = xy[2 * t[i + 1]], by = xy[2 * t[i + 1] + 1];
    const double cx = xy[2 * t[i + 2]], cy = xy[2 * t[i + 2] + 1];
    sum += std::abs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
  }
  return sum;
}

// Even vertices lie at r2 and odd ones at r1. An odd n therefore puts two r2 vertices side by side
// where the ring closes. For n = 80 and radii 200 and 450, the first two vertices are (950, 500)
// and (699, 516).
std::vector<double> starRing(int n, double r1, double r2) {
  std::vector<double> xy;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n;
    const double r = k % 2 ? r1 : r2;
    xy.push_back(std::round(500 + std::cos(a) * r));
    xy.push_back(std::round(500 + std::sin(a) * r));
  }
  return xy;
}

const std::vector<double> kSquare = {0, 0, 10, 0, 10, 10, 0, 10};

}  // namespace

TEST(Earcut, AppendsToTheOutputAndReturnsTheCount) {
  Indices out;
  EXPECT_EQ(tilevane::earcut(kSquare, {}, out), 6u);
  EXPECT_EQ(tilevane::earcut(kSquare, {}, out), 6u);
  ASSERT_EQ(out.size(), 12u);
  // The second run's indices start from vertex 0 again and are not shifted by what the vector
  // already holds.
  EXPECT_EQ(Indices(out.begin(), out.begin() + 6), Indices(out.begin() + 6, out.end()));
}

TEST(Earcut, RepeatedClosingVertexIsDropped) {
  std::vector<double> closed = kSquare;
  closed.insert(closed.end(), {0, 0});
  EXPECT_EQ(coveredArea(closed, triangulate(closed)), 100);
  EXPECT_EQ(triangulate(closed).size(), 6u);
}

TEST(Earcut, DegenerateRingsGiveNothing) {
  EXPECT_TRUE(triangulate({}).empty());
  EXPECT_TRUE(triangulate({1, 1}).empty());
  EXPECT_TRUE(triangulate({0, 0, 10, 10}).empty());
  // Three points on one line enclose no area, so no triangle comes out although there are enough
  // vertices.
  EXPECT_TRUE(triangulate({0, 0, 5, 5, 10, 10}).empty());
  EXPECT_TRUE(triangulate({3, 3, 3, 3, 3, 3, 3, 3}).empty());
  EXPECT_TRUE(triangulate({0, 0, 10, 0, 10, 10, 0, 10, 99}).size() == 6u);  // a stray odd number is ignored
}

TEST(Earcut, EmptyAndOutOfRangeHolesAreIgnored) {
  const std::vector<double> xy = {0, 0, 100, 0, 100, 100, 0, 100, 20, 20, 40, 20, 40, 40};
  // The first of two equal starts spans vertices 4 to 4, which is an empty hole.
  EXPECT_EQ(triangulate(xy, {4, 4}), triangulate(xy, {4}));
  EXPECT_EQ(coveredArea(xy, triangulate(xy, {4})), 10000 - 200);
  EXPECT_EQ(triangulate(xy, {4, 99}), triangulate(xy, {4}));
  EXPECT_EQ(triangulate(kSquare, {1000}), triangulate(kSquare));
}

TEST(Earcut, SingleVertexHoleIsASteinerPoint) {
  const std::vector<double> xy = {0, 0, 100, 0, 100, 100, 0, 100, 50, 50};
  const Indices t = triangulate(xy, {4});
  // The point is joined to all four corners, so each of the four triangles uses index 4 once.
  EXPECT_EQ(std::count(t.begin(), t.end(), 4u), 4);
  EXPECT_EQ(coveredArea(xy, t), 10000);
}

TEST(Earcut, EitherWindingCoversTheSameArea) {
  const std::vector<double> cw = {0, 0, 100, 0, 100, 100, 0, 100, 25, 25, 75, 25, 75, 75, 25, 75};
  const std::vector<double> ccw = {0, 100, 100, 100, 100, 0, 0, 0, 25, 75, 75, 75, 75, 25, 25, 25};
  EXPECT_EQ(coveredArea(cw, triangulate(cw, {4})), 7500);
  EXPECT_EQ(coveredArea(ccw, triangulate(ccw, {4})), 7500);
}

TEST(Earcut, HashedAndPlainEarTestsBothCoverTheRing) {
  for (int n : {80, 81, 400}) {
    const auto xy = starRing(n, 200, 450);
    const auto t = triangulate(xy);
    EXPECT_EQ(t.size(), static_cast<std::size_t>(3 * (n - 2))) << n;
    // Shoelace area of the ring itself.
    double ring = 0;
    // j trails i and starts at the last vertex, which brings in the closing edge. The sum is twice
    // the signed area.
    for (int i = 0, j = n - 1; i < n; j = i++) ring += xy[2 * j] * xy[2 * i + 1] - xy[2 * i] * xy[2 * j + 1];
    EXPECT_NEAR(coveredArea(xy, t), std::abs(ring) / 2, 1e-6) << n;
  }
}

TEST(Earcut, HolesWithASharedLeftmostPointAreOrderedBySlope) {
  // The same two holes given in either order triangulate identically once
  // the hole vertices are renumbered.
  const std::vector<double> a = {0, 0, 100, 0, 100, 100, 0, 100, 20, 50, 40, 40, 40, 45, 20, 50, 40, 55, 40, 60};
  const std::vector<double> b = {0, 0, 100, 0, 100, 100, 0, 100, 20, 50, 40, 55, 40, 60, 20, 50, 40, 40, 40, 45};
  const Indices ta = triangulate(a, {4, 7});
  Indices tb = triangulate(b, {4, 7});
  // Vertices 4 to 6 of b are 7 to 9 of a and the other way round, so the two groups swap numbers
  // while the outer ring keeps its own.
  for (auto& i : tb) i = i < 4 ? i : (i < 7 ? i + 3 : i - 3);
  EXPECT_EQ(ta, tb);
  EXPECT_EQ(coveredArea(a, ta), 10000 - 50 - 50);
}

// Every named case against the reference triangulation written by
// tools/oracles/tiles_make_earcut_fixtures.mjs: the same triangles in the
// same order. (The oracle test runs these and 400 random polygons live.)
TEST(Earcut, MatchesTheReferenceTableExactly) {
  std::ifstream casesIn(std::string(ORVANTA_FIXTURES_DIR) + "/tiles/earcut/cases.json");
  const Json cases = Json::parse(casesIn);
  // Keeps a truncated table from passing with few or no cases compared.
  ASSERT_GE(cases.size(), 60u);
  for (const auto& c : cases) {
    const auto vertices = c["vertices"].get<std::vector<double>>();
    const auto dimensions = c["dimensions"].get<std::size_t>();
    std::vector<double> xy;
    // Only the first two coordinates of a vertex are kept. The hole starts stay valid because they
    // count vertices, not numbers.
    for (std::size_t i = 0; i + dimensions <= vertices.size(); i += dimensions) {
      xy.push_back(vertices[i]);
      xy.push_back(vertices[i + 1]);
    }
    EXPECT_EQ(triangulate(xy, c["holes"].get<Indices>()), c["triangles"].get<Indices>()) << c["name"];
  }
}
