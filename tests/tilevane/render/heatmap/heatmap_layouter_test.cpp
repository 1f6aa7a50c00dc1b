// Heatmap layout: which layers and points a display tile gets, where they
// land, and when weights and radii are evaluated.
#include <gtest/gtest.h>

#include "tilevane/render/heatmap/heatmap_layouter.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

using namespace tilevane;
using namespace tilevane::testing;

namespace {

std::shared_ptr<const Theme> heatmapTheme(const std::string& layers) { return themeOf(layers); }

// The floats are x, y pairs in tile units and form one part, so {2100, 100, 2200, 100} is a single
// feature with two points that share its properties.
PreparedFeature points(std::vector<float> xy, const Json& properties = Json::object()) {
  return makeFeature(PreparedGeomType::point, {std::move(xy)}, properties);
}

// A z10 prepared tile of extent 4096 seen through the display tile in its
// upper right quarter (z11): the window is x 2048..4096, y 0..2048.
DisplayTileData quarterOf(std::vector<PreparedFeature> features) {
  // Column 2·300 + 1 is the right child of column 300 and row 2·200 the upper child of row 200.
  // The window's 2048 units become 256 display pixels, so the positions expected below are (x −
  // 2048) / 8 and y / 8.
  return dataOf(TileKey(11, 2 * 300 + 1, 2 * 200), tileOf(TileKey(10, 300, 200), std::move(features), 4096));
}

const char* kPlain = R"([{"id": "h", "type": "heatmap", "source": "s", "source-layer": "l"}])";

}  // namespace

TEST(HeatmapLayouter, OnlyThemesWithHeatmapLayersAndTheirSourcesGetLayouts) {
  const auto none = heatmapTheme(R"([{"id": "c", "type": "circle", "source": "s", "source-layer": "l"}])");
  const auto some = heatmapTheme(kPlain);
  EXPECT_FALSE(HeatmapLayouter::any(*none));
  EXPECT_TRUE(HeatmapLayouter::any(*some));
  const auto data = quarterOf({points({3000, 100})});
  EXPECT_TRUE(HeatmapLayouter::hasSource(*some, data));
  DisplayTileData other = data;
  // The same tile filed under another source name: the theme asks for "s", which these data no
  // longer have.
  other.sources = {{"t", data.sources.at("s")}};
  EXPECT_FALSE(HeatmapLayouter::hasSource(*some, other));
  // A missing source still gives its layer a record, without points.
  const auto records = HeatmapLayouter::layout(other, *some, 10);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->count(), 0u);
}

TEST(HeatmapLayouter, LayersAreLaidOutLessThanOneZoomBelowTheirMinimum) {
  const auto theme = heatmapTheme(R"([
      {"id": "a", "type": "heatmap", "source": "s", "source-layer": "l", "minzoom": 9.5},
      {"id": "b", "type": "heatmap", "source": "s", "source-layer": "l", "maxzoom": 12}])");
  const auto data = quarterOf({points({3000, 100})});
  // Lays the data out at a zoom and gives the layer ids in record order. Layer "a" starts at 9.5,
  // so 8 is more than one level below it and 9 is not. The maximum is exclusive: "b" is gone at
  // exactly 12.
  const auto ids = [&](double zoom) {
    std::vector<std::string> out;
    for (const auto& r : HeatmapLayouter::layout(data, *theme, zoom)) out.push_back(r->layer()->id);
    return out;
  };
  EXPECT_EQ(ids(8), (std::vector<std::string>{"b"}));
  EXPECT_EQ(ids(9), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ids(12), (std::vector<std::string>{"a"}));
}

TEST(HeatmapLayouter, PointsOnTheLeftAndTopEdgesBelongToTheTileAndOnlyPointsCount) {
  const auto theme = heatmapTheme(kPlain);
  const auto data = quarterOf({
      points({2048, 100}),   // left edge: taken at x 0
      points({4096, 100}),   // right edge: the next tile's
      points({3072, 0}),     // top edge: taken at y 0
      points({3000, 2048}),  // bottom edge: the next tile's
      points({100, 100}),    // outside
      makeFeature(PreparedGeomType::line, {{2100, 10, 3000, 1000}}),
      makeFeature(PreparedGeomType::polygon, {{2100, 10, 3000, 10, 3000, 1000}}),
      points({2100, 1000, 3000, 1500, 100, 100, 4000, 2000}),  // a multi-point: three in the window
  });
  const auto records = HeatmapLayouter::layout(data, *theme, 10);
  ASSERT_EQ(records.size(), 1u);
  const auto& p = *records[0];
  // Positions follow the order of the features. In the multi-point, (3000, 1500) lands at 952 / 8
  // = 119 and 1500 / 8 = 187.5, and the point at (100, 100) drops out without ending its feature.
  EXPECT_EQ(*p.positions(), (std::vector<float>{0, 12.5f, 128, 0, 6.5f, 125, 119, 187.5f, 244, 250}));
  EXPECT_EQ(p.count(), 5u);
  // Constant weight and radius: nothing else is kept.
  EXPECT_FALSE(p.weights());
  EXPECT_FALSE(p.radii());
  EXPECT_FALSE(p.features());
  EXPECT_FALSE(p.geometries());
  // Two 4-byte floats for each of the five points and a fixed 64 bytes: 104.
  EXPECT_EQ(p.byteSize(), 8 * 5 + 64);
}

TEST(HeatmapLayouter, FeatureWeightsAreEvaluatedAtLayoutUnlessTheyReadTheZoom) {
  // The weight reads only the feature, so layout can settle it. The radius reads the zoom as well
  // and has to wait for perPassAt.
  const auto theme = heatmapTheme(R"([{"id": "h", "type": "heatmap", "source": "s", "source-layer": "l",
      "paint": {"heatmap-weight": ["get", "w"], "heatmap-radius": ["interpolate", ["linear"], ["zoom"],
                0, ["get", "r"], 10, ["*", 2, ["get", "r"]]]}}])");
  const auto data = quarterOf({points({2100, 100, 2200, 100}, {{"w", 3}, {"r", 10}}),
                               points({2300, 100}, {{"w", 5}, {"r", 20}})});
  auto records = HeatmapLayouter::layout(data, *theme, 5);
  ASSERT_EQ(records.size(), 1u);
  auto& p = *records[0];
  ASSERT_TRUE(p.weights());
  // One weight for each point, not for each feature: the two points of the first feature both
  // carry 3.
  EXPECT_EQ(*p.weights(), (std::vector<float>{3, 3, 5}));
  EXPECT_FALSE(p.radii());
  // The features stay with the record because the radius expression still needs their "r" at the
  // zoom of a pass.
  ASSERT_TRUE(p.features());
  EXPECT_EQ(p.features()->size(), 3u);
  EXPECT_EQ(p.byteSize(), 4 * 6 + 4 * 3 + 8 * 3 + 64);

  const auto [noWeights, at0] = p.perPassAt(0);
  EXPECT_FALSE(noWeights);
  ASSERT_TRUE(at0);
  // The stop at zoom 0 is r itself and the one at zoom 10 is 2·r, so 10 and 20 become 20 and 40.
  EXPECT_EQ(*at0, (std::vector<float>{10, 10, 20}));
  const auto at10 = p.perPassAt(10).second;
  EXPECT_EQ(*at10, (std::vector<float>{20, 20, 40}));
  EXPECT_EQ(p.perPassAt(10).second, at10);  // cached for the zoom
}

TEST(HeatmapLayouter, FiltersThatReadTheZoomRunPerFeatureAtTheLayoutZoom) {
  const auto theme = heatmapTheme(R"([{"id": "h", "type": "heatmap", "source": "s", "source-layer": "l",
      "filter": [">=", ["zoom"], ["get", "from"]]}])");
  const auto data = quarterOf({points({2100, 100}, {{"from", 3}}), points({2200, 100}, {{"from", 8}})});
  // 5 ≥ 3 holds and 5 ≥ 8 does not, so one point stays. At 9 both pass, from the same tile data.
  EXPECT_EQ(HeatmapLayouter::layout(data, *theme, 5)[0]->count(), 1u);
  EXPECT_EQ(HeatmapLayouter::layout(data, *theme, 9)[0]->count(), 2u);
}
