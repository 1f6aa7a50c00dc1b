// Tile preparation: which layers and properties are kept, ids, filters
// resolved ahead, meshes, the size estimate, and the plans that say which
// filters and meshes a tile of a zoom needs.
#include "tilevane/pipeline/tile_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tilevane/core/gunzip.h"
#include "tilevane/pipeline/tile_filter_plan.h"
#include "tilevane/pipeline/tile_mesh_plan.h"
#include "tilevane/pipeline/pipeline_test_support.h"

namespace tilevane {
namespace {

using namespace pipeline_testing;

// roads: a line (id 7; class primary, lanes 2, oneway true) and a point (id
// 0; class minor); buildings: two squares (ids 42 and 43, height 10 and 20).
Bytes sampleTile() {
  // The values are numbered 0 primary, 1 the integer 2, 2 true and 3 minor. The tags {0, 0, 1, 1,
  // 2, 2} therefore set all three keys on the line, and {0, 3} gives the point the class minor and
  // nothing else.
  TestLayer roads{"roads", {"class", "lanes", "oneway"}, {std::string("primary"), std::int64_t{2}, true, std::string("minor")}};
  roads.features.push_back({7, 2, line(0, 0, 100, 100), {0, 0, 1, 1, 2, 2}});
  roads.features.push_back({0, 1, point(5, 5), {0, 3}});
  TestLayer buildings{"buildings", {"height"}, {std::int64_t{10}, std::int64_t{20}}};
  buildings.features.push_back({42, 3, squareRing(100, 100, 100), {0, 0}});
  buildings.features.push_back({43, 3, squareRing(200, 100, 100), {0, 1}});
  return encodeTile({roads, buildings});
}

// An unset key set in wanted keeps every property of that layer. Filters, promoted ids and
// extrusion layers are left at their defaults, and a test adds the one it is about.
PrepareInput inputOf(Bytes bytes) {
  PrepareInput input;
  input.z = 14;
  input.x = 9000;
  input.y = 6000;
  input.bytes = share(std::move(bytes));
  input.wanted = {{"roads", std::nullopt}, {"buildings", std::nullopt}};
  return input;
}

const ExprValue* property(const PreparedFeature& f, const char16_t* key) { return f.properties.asMap().find(key); }

TEST(TilePreparation, GzipAndPlainBytesGiveEqualTilesWithEveryWantedProperty) {
  const auto plain = prepareTileSync(inputOf(sampleTile()));
  // Compression is recognised from the bytes themselves: the input has the same fields set in both
  // cases.
  const auto zipped = prepareTileSync(inputOf(gzip(sampleTile())));
  ASSERT_EQ(plain->layers.size(), 2u);
  EXPECT_EQ(plain->key, TileKey(14, 9000, 6000));
  for (const auto* tile : {plain.get(), zipped.get()}) {
    const auto* roads = tile->layer("roads");
    ASSERT_NE(roads, nullptr);
    ASSERT_EQ(roads->features().size(), 2u);
    const auto& line = roads->features()[0];
    EXPECT_EQ(line.type, PreparedGeomType::line);
    EXPECT_EQ(line.id, ExprValue::integer(7));
    EXPECT_EQ(*property(line, u"class"), ExprValue::text(u"primary"));
    EXPECT_EQ(*property(line, u"lanes"), ExprValue::integer(2));
    EXPECT_EQ(*property(line, u"oneway"), ExprValue::boolean(true));
    // A part is a flat list of x and y in turn, in tile units and absolute: the line from (0, 0)
    // to (100, 100) gives four floats, and not the steps it was encoded with.
    EXPECT_EQ((*line.parts)[0], (std::vector<float>{0, 0, 100, 100}));
    EXPECT_EQ(line.maxX, 100);
    // The encoder writes no id field for 0, so this feature arrives without one.
    EXPECT_TRUE(roads->features()[1].id.isNull()) << "a decoded id of 0 is no id";
    EXPECT_EQ(roads->extent(), 4096);
    EXPECT_TRUE(roads->filterResults().empty());
    EXPECT_EQ(roads->mesh(), nullptr);
  }
  // The size is an estimate of the decoded content, so how the input was packed makes no
  // difference.
  EXPECT_EQ(plain->byteSize, zipped->byteSize);
}

TEST(TilePreparation, TheSizeEstimateCountsPartsPropertiesAndFeatures) {
  PrepareInput input = inputOf(sampleTile());
  // Leaves the buildings out, so that they add nothing to the sum below.
  input.wanted = {{"roads", std::nullopt}};
  const auto tile = prepareTileSync(input);
  // 128 + line (4 floats: 4·4 + 16; 3 properties: 3·48 + 32) + point (2 floats:
  // 2·4 + 16; 1 property: 48 + 32).
  EXPECT_EQ(tile->byteSize, 128 + (16 + 16) + (144 + 32) + (8 + 16) + (48 + 32));
}

TEST(TilePreparation, OnlyWantedLayersAndKeysAreKept) {
  PrepareInput input = inputOf(sampleTile());
  input.wanted = {{"water", std::nullopt}};
  const auto none = prepareTileSync(input);
  EXPECT_TRUE(none->layers.empty());
  // What remains is the fixed share of a tile, which counts even when no layer is kept.
  EXPECT_EQ(none->byteSize, 128);

  // An empty set differs from an unset one: it keeps the features but none of their properties. A
  // wanted key that the tile does not have, such as name, adds nothing and is no error.
  input.wanted = {{"roads", std::set<std::string>{}}, {"buildings", std::set<std::string>{"height", "name"}}};
  const auto some = prepareTileSync(input);
  EXPECT_EQ(some->layer("roads")->features()[0].properties.asMap().size(), 0u);
  const auto& building = some->layer("buildings")->features()[0];
  EXPECT_EQ(building.properties.asMap().size(), 1u);
  EXPECT_EQ(*property(building, u"height"), ExprValue::integer(10));
}

TEST(TilePreparation, PromotedIdsComeFromKeptPropertiesOnly) {
  PrepareInput input = inputOf(sampleTile());
  // The roads take their id from oneway, which the point does not have, and the buildings from
  // name, which neither square has. Once a layer has a promoted key, a feature without that key
  // gets no id, and the decoded one is not used in its place.
  input.promoteIds = {{"roads", "oneway"}, {"buildings", "name"}};
  const auto tile = prepareTileSync(input);
  EXPECT_EQ(tile->layer("roads")->features()[0].id, ExprValue::integer(1)) << "true promotes to 1";
  EXPECT_TRUE(tile->layer("roads")->features()[1].id.isNull()) << "no such property";
  EXPECT_TRUE(tile->layer("buildings")->features()[0].id.isNull()) << "missing even though decoded id is 42";

  input.promoteIds = {{"roads", "class"}};
  // The class is in the tile but is not among the wanted keys, so it is gone when the id is looked
  // up. A promoted key must therefore be listed in wanted as well, as the next case does.
  input.wanted["roads"] = std::set<std::string>{"lanes"};
  EXPECT_TRUE(prepareTileSync(input)->layer("roads")->features()[0].id.isNull()) << "a key not kept gives no id";
  input.wanted["roads"] = std::set<std::string>{"class"};
  EXPECT_EQ(prepareTileSync(input)->layer("roads")->features()[0].id, ExprValue::text(u"primary"));
}

TEST(TilePreparation, FiltersAreResolvedPerLayerWhenCompiledAndAsked) {
  CompiledFilters filters;
  // Ids 1 to 3 compile, the third in the older form that names the key directly. Id 4 uses an
  // unknown operator and id 5 is not JSON; both are skipped without disturbing the others.
  filters.addAll({{1, R"(["==", ["get", "class"], "primary"])"},
                  {2, R"(["has", "class"])"},
                  {3, R"(["==", "class", "none"])"},
                  {4, R"(["frobnicate", 1])"},
                  {5, "not json"}});
  EXPECT_EQ(filters.size(), 3u) << "a text that does not compile is left out";
  PrepareInput input = inputOf(sampleTile());
  // Id 9 was never added, and it is passed over just like 4 and 5.
  input.filterIds = std::map<std::string, std::vector<std::int32_t>>{{"roads", {1, 2, 3, 4, 5, 9}}};
  const auto tile = prepareTileSync(input, &filters);
  const FilterResults& results = tile->layer("roads")->filterResults();
  ASSERT_EQ(results.size(), 3u) << "ids without a compiled filter leave no entry";
  // Three outcomes must be kept apart: a list holds the indices of the matching features, no list
  // at all means that every feature matches, and an empty list means that none does.
  EXPECT_EQ(results.at(1), std::optional<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0}));
  EXPECT_EQ(results.at(2), std::nullopt) << "every feature matches";
  EXPECT_EQ(results.at(3), std::optional<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{}));
  EXPECT_TRUE(tile->layer("buildings")->filterResults().empty()) << "no ids for that layer";

  // This is the path without compiled filters: the input still names ids, but the layer gets no
  // results, not even empty ones.
  const auto fallback = prepareTileSync(input);
  EXPECT_TRUE(fallback->layer("roads")->filterResults().empty()) << "without filters nothing is resolved";
  const auto base = prepareTileSync(inputOf(sampleTile()));
  // Filter 1 holds one index, which costs 4 + 16 = 20, and filters 2 and 3 hold none and cost 16
  // each, so the results add 52 bytes.
  EXPECT_EQ(tile->byteSize - base->byteSize, (4 + 16) + 16 + 16) << "4 bytes an index, 16 an entry";
}

TEST(TilePreparation, AMatchIsAnyValueButNullFalseZeroNaNAndTheEmptyText) {
  // An empty list counts as a match although an empty text does not. Numbers fail only when they
  // are zero or NaN, so a negative one matches.
  const std::pair<ExprValue, bool> cases[] = {
      {ExprValue::boolean(true), true},
      {ExprValue::boolean(false), false},
      {ExprValue(), false},
      {ExprValue::number(0.0), false},
      {ExprValue::integer(0), false},
      {ExprValue::number(std::numeric_limits<double>::quiet_NaN()), false},
      {ExprValue::number(-2.5), true},
      {ExprValue::text(u""), false},
      {ExprValue::text(u"x"), true},
      {ExprValue::list({}), true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(filterMatches(cases[i].first), cases[i].second) << i;
}

TEST(TilePreparation, ExtrusionLayersGetAMeshCountedInTheSize) {
  PrepareInput input = inputOf(sampleTile());
  input.extrusionLayers = {"buildings"};
  const auto tile = prepareTileSync(input);
  const auto& mesh = tile->layer("buildings")->mesh();
  ASSERT_NE(mesh, nullptr);
  // Both squares are in the mesh, named by their index in the layer and not by their ids 42 and
  // 43.
  EXPECT_EQ(mesh->features, (std::vector<std::int32_t>{0, 1}));
  // The same tile without a mesh is the baseline, so the difference is what the mesh alone adds.
  EXPECT_EQ(tile->byteSize - prepareTileSync(inputOf(sampleTile()))->byteSize, mesh->byteSize());
  EXPECT_EQ(tile->layer("roads")->mesh(), nullptr);
}

TEST(TilePreparation, ALaterLayerOfTheSameNameWins) {
  // The second layer replaces the first and is not merged with it: two features remain, not three,
  // and the first of them has the id 2.
  TestLayer first{"roads", {}, {}, {{1, 1, point(1, 1), {}}}};
  TestLayer second{"roads", {}, {}, {{2, 1, point(2, 2), {}}, {3, 1, point(3, 3), {}}}};
  PrepareInput input = inputOf(encodeTile({first, second}));
  const auto tile = prepareTileSync(input);
  ASSERT_EQ(tile->layer("roads")->features().size(), 2u);
  EXPECT_EQ(tile->layer("roads")->features()[0].id, ExprValue::integer(2));
}

TEST(TilePreparation, BrokenBytesFailTheTileAndAOneByteInputIsDecodedAsItIs) {
  // One byte is too short to hold the two-byte gzip mark, so it is decoded as a tile and fails as
  // one. With both bytes present the gzip path is taken, and the error is a GunzipError.
  EXPECT_THROW(prepareTileSync(inputOf({0x1F})), MvtFormatError) << "one byte is not gzip";
  EXPECT_THROW(prepareTileSync(inputOf({0x1F, 0x8B, 1, 2, 3})), GunzipError);
  // 0x1A opens field 3, a layer, and 0x05 announces five bytes, of which only one follows.
  EXPECT_THROW(prepareTileSync(inputOf({0x1A, 0x05, 0x0A})), MvtFormatError);
  // No bytes at all are a valid tile without layers, not an error.
  EXPECT_TRUE(prepareTileSync(inputOf({}))->layers.empty());
  // The last value is the extent. A layer with an extent of 0 is dropped quietly, and the tile
  // does not fail.
  TestLayer flat{"roads", {}, {}, {{1, 1, point(1, 1), {}}}, 0};
  EXPECT_TRUE(prepareTileSync(inputOf(encodeTile({flat})))->layers.empty()) << "an extent of 0 drops the layer";
}

// Layers of one source for the plans.
struct PlanLayers {
  // Owns the layers, while themeLayers and fillLayers hand out plain pointers to them. This object
  // therefore has to live as long as those pointers are in use.
  std::vector<std::shared_ptr<FillThemeLayer>> owned;
  // A null sourceLayer leaves the layer without one. Extrusion is set on all of them, so the same
  // helper serves the filter plan and the mesh plan.
  FillThemeLayer* add(const char* sourceLayer, double minzoom, double maxzoom, std::optional<std::int32_t> filterId) {
    auto layer = std::make_shared<FillThemeLayer>();
    if (sourceLayer) layer->sourceLayer = sourceLayer;
    layer->minzoom = minzoom;
    layer->maxzoom = maxzoom;
    layer->filterId = filterId;
    layer->extrusion = true;
    owned.push_back(layer);
    return layer.get();
  }
  std::vector<const ThemeLayer*> themeLayers() const {
    std::vector<const ThemeLayer*> out;
    for (const auto& l : owned) out.push_back(l.get());
    return out;
  }
  std::vector<const FillThemeLayer*> fillLayers() const {
    std::vector<const FillThemeLayer*> out;
    for (const auto& l : owned) out.push_back(l.get());
    return out;
  }
};

TEST(TileFilterPlan, ATileServesItsZoomAndBeyondTheSourcesEnds) {
  PlanLayers layers;
  // Both water layers share filter 3, which must be listed once. The layer without a source layer
  // and the one without a filter id must not appear at all.
  layers.add("roads", 16, 24, 1);
  layers.add("roads", 0, 10, 2);
  layers.add("water", 5, 24, 3);
  layers.add("water", 5, 24, 3);
  layers.add(nullptr, 0, 24, 4);
  layers.add("land", 0, 24, std::nullopt);
  const TileFilterPlan plan(layers.themeLayers(), 0, 14);
  using Ids = TileFilterPlan::Ids;
  // A tile of zoom z serves [z, z + 1), and the source's last zoom also serves everything above
  // it. At 14 this reaches the roads from 16 on, but at 13 the range [13, 14) does not.
  EXPECT_EQ(plan.idsAt(14), (std::optional<Ids>(Ids{{"roads", {1}}, {"water", {3}}}))) << "[14, ∞) meets 16..24";
  EXPECT_EQ(plan.idsAt(13), (std::optional<Ids>(Ids{{"water", {3}}})));
  // A layer's maxzoom is not part of its range, so the roads up to 10 are no longer needed here,
  // while [9, 10) still needs them.
  EXPECT_EQ(plan.idsAt(10), (std::optional<Ids>(Ids{{"water", {3}}}))) << "[10, 11) starts at maxzoom 10";
  EXPECT_EQ(plan.idsAt(9), (std::optional<Ids>(Ids{{"roads", {2}}, {"water", {3}}})));
  EXPECT_EQ(plan.idsAt(0), (std::optional<Ids>(Ids{{"roads", {2}}}))) << "[−∞, 1)";
  // Now 11 is the source's lowest zoom and also serves everything below it, so the roads of 0 to
  // 10 come back. Those from 16 on stay out, since only zoom 12 reaches upwards.
  const TileFilterPlan narrow(layers.themeLayers(), 11, 12);
  EXPECT_EQ(narrow.idsAt(11), (std::optional<Ids>(Ids{{"roads", {2}}, {"water", {3}}}))) << "[−∞, 12)";
  PlanLayers none;
  none.add("roads", 16, 24, 1);
  // When no layer needs a filter the answer is unset, not an empty map.
  EXPECT_EQ(TileFilterPlan(none.themeLayers(), 0, 12).idsAt(5), std::nullopt);
  // Equal addresses show that the second call gives the stored result and does not build a new
  // one.
  EXPECT_EQ(&plan.idsAt(14), &plan.idsAt(14)) << "memoised";
}

TEST(TileMeshPlan, SourceLayersAndSignaturesOfExtrusionLayers) {
  PlanLayers layers;
  layers.add("building", 15, 24, std::nullopt);
  layers.add("building", 13, 15, std::nullopt);
  layers.add("parts", 16, 22.5, std::nullopt);
  const TileMeshPlan plan(layers.fillLayers(), 0, 14);
  // Zoom 14 is the last one and reaches upwards, so it meets all three ranges. The two building
  // layers give one name.
  EXPECT_EQ(plan.at(14), (std::set<std::string>{"building", "parts"}));
  EXPECT_EQ(plan.at(13), (std::set<std::string>{"building"}));
  // The range [12, 13) ends just where the lower building layer begins. Unlike the filter plan,
  // this one answers with an empty set.
  EXPECT_EQ(plan.at(12), (std::set<std::string>{}));
  // Joins the zoom ranges of the source layer's extrusion layers. The range from 13 comes first
  // although it was added second, and whole zooms are written with one decimal.
  EXPECT_EQ(plan.signatureOf("building"), "13.0-15.0,15.0-24.0");
  EXPECT_EQ(plan.signatureOf("parts"), "16.0-22.5");
  // A source layer that no extrusion layer uses has no signature.
  EXPECT_EQ(plan.signatureOf("roads"), std::nullopt);
}

}  // namespace
}  // namespace tilevane
