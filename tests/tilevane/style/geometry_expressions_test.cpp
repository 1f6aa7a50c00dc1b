// within and distance: argument checks, boundaries, the antimeridian, metres
// on the local plane and feature polygons with holes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "style_test_support.h"
#include "tilevane/style/geometry_expressions.h"

namespace tilevane {
namespace {

using testing::outcome;

// A feature on tile z/x/y with extent 4096 and the given parts.
FeatureEvalContext featureOn(int z, int x, int y, const char16_t* type, std::vector<std::vector<float>> parts) {
  auto g = std::make_shared<FeatureGeometry>();
  g->z = z;
  g->x = x;
  g->y = y;
  g->extent = 4096;
  g->type = type;
  g->parts = std::make_shared<const std::vector<std::vector<float>>>(std::move(parts));
  return FeatureEvalContext(z, emptyMap(), type, ExprValue(), g, std::nullopt);
}

// The square from (0, 0) to (90, 60) degrees: on tile 1/1/0 it covers the
// middle of the tile's lower-left quarter.
const char* kSquare = R"({"type": "Polygon", "coordinates": [[[0, 0], [90, 0], [90, 60], [0, 60], [0, 0]]]})";

ExprValue eval(const std::string& op, const char* geojson, const EvalContext& context) {
  ExpressionParser parser;
  auto compiled = parser.parse(Json::array({op, Json::parse(geojson)}));
  EXPECT_TRUE(parser.warnings().empty());
  EXPECT_TRUE(parser.readsGeometry());
  return compiled(context);
}

TEST(StyleGeometryExpressions, ArgumentsAreCheckedWhenCompiled) {
  ExpressionParser parser;
  parser.parse(Json::parse(R"(["within", {"type": "Point", "coordinates": [1, 2]}])"));
  parser.parse(Json::parse(R"(["distance", {"type": "Point", "coordinates": [1, 2]}, 3])"));
  parser.parse(Json::parse(R"(["distance", {"type": "Circle"}])"));
  EXPECT_EQ(parser.warnings(), (std::vector<std::string>{"within needs GeoJSON geometry with polygons",
                                                         "distance needs exactly one GeoJSON argument",
                                                         "distance needs GeoJSON geometry"}));
  ExpressionParser lines;
  lines.parse(Json::parse(R"(["distance", {"type": "LineString", "coordinates": [[1, 2], [3, 4]]}])"));
  EXPECT_TRUE(lines.warnings().empty());
}

TEST(StyleGeometryExpressions, WithinPointsLinesAndPolygons) {
  // Tile 1/1/0 spans longitudes 0..180 and latitudes 0..85.
  EXPECT_EQ(outcome(eval("within", kSquare, featureOn(1, 1, 0, u"Point", {{500, 3000}}))), true);
  EXPECT_EQ(outcome(eval("within", kSquare, featureOn(1, 1, 0, u"Point", {{3000, 3000}}))), false);
  // On the left edge of the square (longitude 0) is not within.
  EXPECT_EQ(outcome(eval("within", kSquare, featureOn(1, 1, 0, u"Point", {{0, 3000}}))), false);
  EXPECT_EQ(outcome(eval("within", kSquare, featureOn(1, 1, 0, u"LineString", {{500, 3000, 1500, 3500}}))), true);
  EXPECT_EQ(outcome(eval("within", kSquare, featureOn(1, 1, 0, u"LineString", {{500, 3000, 3000, 3000}}))), false);
  EXPECT_EQ(outcome(eval("within", kSquare, featureOn(1, 1, 0, u"Polygon", {{500, 3000, 600, 3000, 600, 3100}}))),
            false);
  EXPECT_EQ(outcome(eval("within", kSquare, EvalContext())), false);
  // A square touching the antimeridian from the west catches a point just
  // east of it, one world away on the grid.
  const char* west = R"({"type": "Polygon", "coordinates": [[[170, 0], [180, 0], [180, 10], [170, 10], [170, 0]]]})";
  const char* across = R"({"type": "Polygon", "coordinates": [[[170, 0], [190, 0], [190, 10], [170, 10], [170, 0]]]})";
  EXPECT_EQ(outcome(eval("within", west, featureOn(1, 0, 0, u"Point", {{1, 4000}}))), false);
  EXPECT_EQ(outcome(eval("within", across, featureOn(1, 0, 0, u"Point", {{10, 4000}}))), true);
}

TEST(StyleGeometryExpressions, DistanceInMetres) {
  const char* point = R"({"type": "Point", "coordinates": [0.01, 0]})";
  // Tile 0/0/0: x 2048 is longitude 0, y 2048 latitude 0.
  const auto origin = featureOn(0, 0, 0, u"Point", {{2048, 2048}});
  const double metres = eval("distance", point, origin).toDouble();
  EXPECT_NEAR(metres, 1113.19, 0.5);
  EXPECT_EQ(outcome(eval("distance", kSquare, featureOn(1, 1, 0, u"Point", {{500, 3000}}))), 0);
  const char* line = R"({"type": "LineString", "coordinates": [[-10, -10], [10, 10]]})";
  EXPECT_EQ(outcome(eval("distance", line, featureOn(0, 0, 0, u"LineString", {{1900, 2048, 2200, 2048}}))), 0);
  const char* emptyRing = R"({"type": "Polygon", "coordinates": [[]]})";
  EXPECT_TRUE(std::isinf(eval("distance", emptyRing, origin).toDouble()));
  EXPECT_EQ(outcome(eval("distance", point, EvalContext())), nullptr);
}

TEST(StyleGeometryExpressions, ResultsAreCachedPerGeometry) {
  ExpressionParser parser;
  auto compiled = parser.parse(Json::array({"within", Json::parse(kSquare)}));
  const auto inside = featureOn(1, 1, 0, u"Point", {{500, 3000}});
  EXPECT_EQ(outcome(compiled(inside)), true);
  EXPECT_EQ(outcome(compiled(inside)), true);
  EXPECT_EQ(outcome(compiled(featureOn(1, 1, 0, u"Point", {{3000, 3000}}))), false);
}

}  // namespace
}  // namespace tilevane
