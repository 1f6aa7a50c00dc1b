/*
 * Checks how a layer's filter becomes a list of features for one prepared source layer, and when
 * that list is shared instead of rebuilt. The tests pair a source layer holding kinds 1, 2 and 3
 * with circle layers, ask MatchedFeatures::of for the list, and compare either its pointer or the
 * kinds in it. Equal pointers mean reuse; kinds show content and order. Results resolved
 * beforehand sit in the source layer and are found through the layer's filterId.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/render/tile/matched_features.h"
#include "tilevane/style/expression_parser.h"
#include "tilevane/style/json_value.h"

using namespace tilevane;

namespace {

PreparedFeature feature(int kind, PreparedGeomType type = PreparedGeomType::point) {
  PreparedFeature f;
  f.type = type;
  MapBuilder properties;
  properties.set(u"kind", ExprValue::integer(kind));
  f.properties = properties.build();
  f.parts = std::make_shared<GeometryParts>(GeometryParts{{10, 10}});
  f.minX = f.maxX = f.minY = f.maxY = 10;
  return f;
}

// Index i holds kind i + 1, which is how the index lists in the tests turn into kinds. With no
// results given, the filter has to run.
std::shared_ptr<PreparedSourceLayer> sourceLayer(FilterResults results = {}) {
  return std::make_shared<PreparedSourceLayer>(
      "poi", 4096, std::vector<PreparedFeature>{feature(1), feature(2), feature(3)}, std::move(results));
}

std::shared_ptr<CircleThemeLayer> layerWithFilter(const Json& filter, std::optional<std::int32_t> filterId = {}) {
  auto layer = std::make_shared<CircleThemeLayer>();
  ExpressionParser parser;
  layer->filter = parser.parseFilter(filter);
  // The parser goes away here, so what it learned about the zoom is not carried over; a test whose
  // filter reads the zoom must set this flag itself.
  layer->filterReadsZoom = false;
  layer->filterId = filterId;
  return layer;
}

// Keeps the list's order, so comparisons check order too. The list must not be null and its
// features must have a kind.
std::vector<int> kinds(const FeatureListPtr& list) {
  std::vector<int> out;
  for (const auto* f : list->features) out.push_back(static_cast<int>(f->properties.asMap().find(u"kind")->asInteger()));
  return out;
}

}  // namespace

TEST(RenderMatchedFeatures, AFilterThatReadsTheZoomIsNeverCached) {
  auto source = sourceLayer();
  auto layer = layerWithFilter(Json::parse(R"([">=", ["zoom"], 3])"));
  layer->filterReadsZoom = true;
  EXPECT_EQ(MatchedFeatures::of(*layer, *source, TileKey(1, 0, 0)), nullptr);
  EXPECT_EQ(MatchedFeatures::of(*layer, *source, TileKey(1, 0, 0)), nullptr);
}

TEST(RenderMatchedFeatures, KeepingEveryFeatureGivesTheLayersOwnList) {
  auto source = sourceLayer();
  auto layer = layerWithFilter(Json::parse(R"([">=", ["get", "kind"], 0])"));
  const auto first = MatchedFeatures::of(*layer, *source, TileKey(1, 0, 0));
  // Compares pointers: a filter that drops nothing must not build a second, equal list.
  EXPECT_EQ(first, source->allFeatures());
  EXPECT_EQ(MatchedFeatures::of(*layer, *source, TileKey(1, 0, 0)), first);
}

TEST(RenderMatchedFeatures, TwoLayersOverOneSourceLayerKeepTheirOwnAnswers) {
  auto source = sourceLayer();
  auto odd = layerWithFilter(Json::parse(R"(["!=", ["get", "kind"], 2])"));
  auto two = layerWithFilter(Json::parse(R"(["==", ["get", "kind"], 2])"));
  const auto oddList = MatchedFeatures::of(*odd, *source, TileKey(1, 0, 0));
  EXPECT_EQ(kinds(oddList), (std::vector<int>{1, 3}));
  EXPECT_EQ(kinds(MatchedFeatures::of(*two, *source, TileKey(1, 0, 0))), (std::vector<int>{2}));
  // Cached: the same list object again.
  EXPECT_EQ(MatchedFeatures::of(*odd, *source, TileKey(1, 0, 0)), oddList);
  // A clone of the layer is another key and matches anew.
  auto clone = std::make_shared<CircleThemeLayer>(*odd);
  // Compares pointers, not contents: the copied filter would still keep kinds 1 and 3.
  EXPECT_NE(MatchedFeatures::of(*clone, *source, TileKey(1, 0, 0)), oddList);
}

TEST(RenderMatchedFeatures, ResolvedResultsAreTakenWithoutRunningTheFilter) {
  // The filter would keep nothing; the resolved results win.
  auto never = Json::parse(R"(["==", ["get", "kind"], 99])");
  // A nullopt under id 7 stands for all features, so no index list is needed.
  auto all = sourceLayer(FilterResults{{7, std::nullopt}});
  EXPECT_EQ(MatchedFeatures::of(*layerWithFilter(never, 7), *all, TileKey(1, 0, 0)), all->allFeatures());

  auto listed = sourceLayer(FilterResults{{7, std::vector<std::uint32_t>{2, 0}}});
  // Indexes 2 and 0 give kinds 3 and 1: the resolved order is kept, not sorted.
  EXPECT_EQ(kinds(MatchedFeatures::of(*layerWithFilter(never, 7), *listed, TileKey(1, 0, 0))), (std::vector<int>{3, 1}));

  // An index that names no feature is dropped, not read.
  auto broken = sourceLayer(FilterResults{{7, std::vector<std::uint32_t>{1, 3, 4000000000u}}});
  // Valid indexes are 0 to 2, so 3 is the first one past the end; only index 1, kind 2, is left.
  EXPECT_EQ(kinds(MatchedFeatures::of(*layerWithFilter(never, 7), *broken, TileKey(1, 0, 0))), (std::vector<int>{2}));

  // An id the preparation did not resolve runs the filter.
  EXPECT_TRUE(MatchedFeatures::of(*layerWithFilter(never, 8), *listed, TileKey(1, 0, 0))->features.empty());
}

TEST(RenderMatchedFeatures, FiltersThatReadGeometrySeeThePreparedTilesAddress) {
  auto source = sourceLayer();
  auto layer = layerWithFilter(Json::parse(R"(["==", ["get", "kind"], 1])"));
  layer->readsGeometry = true;
  EXPECT_EQ(kinds(MatchedFeatures::of(*layer, *source, TileKey(3, 2, 1))), (std::vector<int>{1}));
  const auto geometry = featureGeometry(TileKey(3, 2, 1), *source, source->features()[0]);
  EXPECT_EQ(geometry->z, 3);
  EXPECT_EQ(geometry->x, 2);
  EXPECT_EQ(geometry->y, 1);
  EXPECT_EQ(geometry->extent, 4096);
  EXPECT_EQ(geometry->type, u"Point");
  // Same pointer: the geometry shares the feature's parts instead of copying them.
  EXPECT_EQ(geometry->parts, source->features()[0].parts);
}
