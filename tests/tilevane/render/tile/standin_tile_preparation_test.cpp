/*
 * Checks the step from a decoded vector tile to a prepared one on a small hand-built tile. Its
 * features point into flat arrays of coordinates and tags by half-open ranges, and the tests read
 * the prepared layers back to see which features, properties and ids come through.
 */
#include <gtest/gtest.h>

#include "tilevane/render/tile/standin_tile_preparation.h"

using namespace tilevane;

namespace {

// One layer: a line with id 7 and properties, a point with id 0, a feature of
// unknown type.
MvtTile sampleTile() {
  MvtLayer layer;
  layer.name = "roads";
  layer.extent = 512;
  layer.keys = {"class", "ref", "flag"};
  layer.values = {MvtValue(std::string("primary")), MvtValue(std::int64_t{12}), MvtValue(true)};
  layer.coords = {0, 0, 10, 20, 5, 5};
  layer.parts = {MvtPart{0, 4, 0}, MvtPart{4, 6, 0}};
  // Pairs of key index and value index: (1, 1) gives ref = 12. The last pair has key index 9 where
  // only 0 to 2 exist.
  layer.tagData = {0, 0, 1, 1, 2, 2, 9, 0};
  MvtFeature line;
  line.id = 7;
  line.type = MvtGeomType::lineString;
  line.tagsBegin = 0;
  line.tagsEnd = 8;
  line.partsBegin = 0;
  line.partsEnd = 1;
  line.minX = 0, line.minY = 0, line.maxX = 10, line.maxY = 20;
  MvtFeature point;
  point.id = 0;
  point.type = MvtGeomType::point;
  // Only the pair (2, 2), so the point has flag but no class.
  point.tagsBegin = 4;
  point.tagsEnd = 6;
  point.partsBegin = 1;
  point.partsEnd = 2;
  MvtFeature unknown = point;
  unknown.type = MvtGeomType::unknown;
  layer.features = {line, point, unknown};
  MvtLayer empty;
  empty.name = "empty";
  return MvtTile{{layer, empty}};
}

}  // namespace

TEST(RenderStandinTilePreparation, KeepsEveryPropertyAndTheTileIds) {
  const auto tile = standinPrepareTile(sampleTile(), TileKey(3, -1, 2));
  // Zoom 3 has 8 columns, so x = -1 wraps to 7.
  EXPECT_EQ(tile->key, TileKey(3, 7, 2));
  // The layer without features is left out.
  ASSERT_EQ(tile->layers.size(), 1u);
  const auto* roads = tile->layer("roads");
  ASSERT_NE(roads, nullptr);
  EXPECT_EQ(roads->extent(), 512);
  EXPECT_TRUE(roads->filterResults().empty());
  // The feature of unknown type is dropped.
  ASSERT_EQ(roads->features().size(), 2u);
  const auto& line = roads->features()[0];
  EXPECT_EQ(line.type, PreparedGeomType::line);
  EXPECT_EQ(line.id, ExprValue::integer(7));
  EXPECT_EQ(*line.properties.asMap().find(u"class"), ExprValue::text(u"primary"));
  EXPECT_EQ(*line.properties.asMap().find(u"ref"), ExprValue::integer(12));
  EXPECT_EQ(line.properties.asMap().size(), 3u);  // the pair with key index 9 is skipped
  EXPECT_EQ((*line.parts)[0], (std::vector<float>{0, 0, 10, 20}));
  EXPECT_EQ(line.maxY, 20);
  EXPECT_TRUE(roads->features()[1].id.isNull());  // tile id 0 is no id
}

TEST(RenderStandinTilePreparation, PromotedIdsReadBooleansAsNumbers) {
  const auto byFlag = standinPrepareTile(sampleTile(), TileKey(0, 0, 0), std::string("flag"));
  EXPECT_EQ(byFlag->layer("roads")->features()[0].id, ExprValue::integer(1));
  const auto byClass = standinPrepareTile(sampleTile(), TileKey(0, 0, 0), std::string("class"));
  EXPECT_EQ(byClass->layer("roads")->features()[0].id, ExprValue::text(u"primary"));
  // The point has no class to promote, so it gets no id.
  EXPECT_TRUE(byClass->layer("roads")->features()[1].id.isNull());
}
