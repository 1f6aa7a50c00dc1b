// Extrusion layouts, layer orders and the perspective painter on small
// hand-made blocks: faces, palettes, covered walls, zoom keys and caches;
// height buckets, culls and batches; the painter's re-sorts, activation,
// frames and masks on virtual time.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>

#include "core/time/virtual_time.h"
#include "tilevane/mesh/extrusion_mesh_builder.h"
#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/extrusion/extrusion_layouter.h"
#include "tilevane/render/extrusion/extrusion_painter.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"
#include "tilevane/render/rasterizer/render_fixtures.h"
#include "tilevane/render/render_goldens.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "perspective_scene.h"

using namespace tilevane;
using namespace tilevane::testing;
using namespace std::chrono_literals;

namespace {

// A rectangle in tile units. x0 < x1 and y0 < y1 must hold for the area computed below to be
// positive and agree with the order of the ring's corners. The properties feed the paint
// expressions, such as h, b and c in kHeights.
struct Building {
  float x0, y0, x1, y1;
  Json properties;
};

// A prepared tile whose layer "l" (extent 4096) holds square buildings and
// their mesh.
PreparedTilePtr buildings(const TileKey& key, const std::vector<Building>& list) {
  std::vector<PreparedFeature> features;
  ExtrusionMeshBuilder builder(4096);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Building& b = list[i];
    features.push_back(square(b.x0, b.y0, b.x1, b.y1, b.properties));
    const std::vector<float> ring{b.x0, b.y0, b.x1, b.y0, b.x1, b.y1, b.x0, b.y1};
    // The span only borrows ring, which lives until the end of this pass of the loop and so
    // outlasts the add call.
    const std::span<const float> parts[] = {ring};
    const double areas[] = {static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0)};
    // The index ties the mesh polygon to features[i]. Both lists must be filled in the same order,
    // or a building would take its height and colour from another.
    builder.add(static_cast<std::int32_t>(i), parts, areas);
  }
  auto mesh = std::make_shared<const ExtrusionMesh>(builder.build());
  auto tile = std::make_shared<PreparedTile>();
  tile->key = key;
  tile->layers["l"] = std::make_shared<PreparedSourceLayer>("l", 4096, std::move(features), FilterResults{}, mesh);
  return tile;
}

// The extra text goes straight after the paint object, so it must be empty or begin with a comma,
// as in the minzoom and filter cases.
std::shared_ptr<const Theme> extrusionTheme(const std::string& paint, const std::string& extra = "") {
  return themeOf(R"([{"id": "x", "type": "fill-extrusion", "source": "s", "source-layer": "l", "paint": )" + paint +
                 extra + "}]");
}

// Gives the layout of the first layer only, which is enough for themes with one layer. The result
// is null both when the layouter returns no value and when it returns an empty list. Several tests
// compare the returned pointers to see whether a layout was reused.
ExtrusionLayoutPtr layoutOf(const Theme& theme, const PreparedTilePtr& tile, double zoom) {
  const auto layouts = ExtrusionLayouter::layout(dataOf(tile->key, tile), ExtrusionLayouter::layersOf(theme), zoom);
  return layouts && !layouts->empty() ? layouts->front() : nullptr;
}

// Land, roads and buildings of the Streets v7 schema, the buildings extruded
// by their height (10 m where the tile gives none); the screenshots use it too.
std::shared_ptr<const Theme> perspectiveStyle() {
  return ThemeReader().read(readRenderJson(kRenderFixtures + "extrusion/perspective-style.json"));
}

// The middle of the block at zoom 16, 512 pixels a side.
ExtrusionFrame sanFranciscoFrame() {
  ExtrusionFrame frame;
  frame.cameraZoom = 16;
  frame.styleZoom = 15;
  // The factor 2 is one zoom step, from tiles of 256 pixels at zoom 15 to the camera zoom of 16.
  // The x value is (5238 · 256 + 128) · 2 = 2682112, and a zoom 15 tile is then 512 pixels wide,
  // just the size of the frame.
  frame.centre = QPointF((5238 * 256 + 128) * 2.0, (12666 * 256 + 128) * 2.0);
  frame.latitude = 37.76;
  frame.size = QSizeF(512, 512);
  return frame;
}

// Tests add further paint properties with insert(1, ...), directly behind the opening brace. The
// brace must stay the first character, and the inserted text must end in a comma.
const char* kHeights = R"({"fill-extrusion-height": ["get", "h"], "fill-extrusion-base": ["get", "b"],
    "fill-extrusion-color": ["get", "c"]})";

}  // namespace

// Tells two results apart: no value when the source a layer needs is absent, and an empty list
// when the data is there but no layer applies.
TEST(ExtrusionLayouter, LayoutsNeedTheirSourceAndZoomRange) {
  const auto theme = extrusionTheme(kHeights, R"(, "minzoom": 15)");
  const auto tile = buildings(TileKey(14, 10, 10), {{100, 100, 200, 200, {{"h", 10}, {"b", 0}, {"c", "red"}}}});
  EXPECT_EQ(ExtrusionLayouter::layout(dataOf(tile->key, tile), {}, 14), std::vector<ExtrusionLayoutPtr>{});
  DisplayTileData elsewhere = dataOf(tile->key, tile);
  // The tile is now filed under "t" while the theme's layer reads source "s".
  elsewhere.sources = {{"t", tile}};
  EXPECT_EQ(ExtrusionLayouter::layout(elsewhere, ExtrusionLayouter::layersOf(*theme), 14.5), std::nullopt);
  EXPECT_EQ(ExtrusionLayouter::layout(dataOf(tile->key, tile), ExtrusionLayouter::layersOf(*theme), 14)->size(), 0u);
  // With a minzoom of 15 the layer already gets a layout at 14.5, though not at 14, so the lower
  // limit is not compared with the raw zoom.
  EXPECT_EQ(ExtrusionLayouter::layout(dataOf(tile->key, tile), ExtrusionLayouter::layersOf(*theme), 14.5)->size(), 1u);
  EXPECT_TRUE(ExtrusionLayouter::layersOf(*themeOf(R"([{"id": "p", "type": "fill-extrusion", "source": "s",
      "source-layer": "l", "paint": {"fill-extrusion-pattern": "x"}}])")).empty());
}

TEST(ExtrusionLayouter, ValuesAreClampedAndThePaletteHoldsEachColourOnce) {
  const auto theme = extrusionTheme(kHeights, R"(, "paint2": 0)");
  const auto tile = buildings(TileKey(14, 10, 10), {
      {100, 100, 200, 200, {{"h", "tall"}, {"b", 0}, {"c", "red"}}},     // not a number: 0
      {300, 100, 400, 200, {{"h", 200000}, {"b", 5}, {"c", "red"}}},     // capped
      {500, 100, 600, 200, {{"h", 10}, {"b", 30}, {"c", "blue"}}},       // base lowered to the height
  });
  // Without the gradient, height has no influence on the palette, so the two red buildings can
  // share one entry in spite of their different heights.
  const auto off = extrusionTheme(std::string(kHeights).insert(1, R"("fill-extrusion-vertical-gradient": false, )"));
  const auto layout = layoutOf(*off, tile, 15);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->heights, (std::vector<float>{0, 100000, 10}));
  EXPECT_EQ(layout->bases, (std::vector<float>{0, 5, 10}));
  // The palette is a flat list with three numbers an entry: the ARGB colour and two gradient keys,
  // which are 255 when there is no gradient. Entry k starts at 3 · k, so blue, entry 1, starts at
  // position 3.
  EXPECT_EQ(layout->palette, (std::vector<std::uint32_t>{0xffff0000, 255, 255, 0xff0000ff, 255, 255}));
  EXPECT_EQ(layout->paletteIndex, (std::vector<std::uint16_t>{0, 0, 1}));
  EXPECT_FALSE(layout->zoomKey);
  EXPECT_EQ(layoutOf(*off, tile, 17), layout);  // one layout for every zoom
  // The sum is 36 + 6 + 24 + 48 + 64 = 178 bytes. The 2 · 3 stands for the three palette indices
  // and the 4 · 6 for the six palette numbers.
  EXPECT_EQ(layout->byteSize(), 4 * 9 + 2 * 3 + 4 * 6 + 4 * 12 + 64);
}

TEST(ExtrusionLayouter, HeightsThatReadTheZoomGetZoomKeysAndAtMostThreeAreKept) {
  const auto theme = extrusionTheme(R"({"fill-extrusion-height": ["*", ["zoom"], 2]})");
  const auto tile = buildings(TileKey(14, 10, 10), {{100, 100, 200, 200, {}}});
  const auto at14 = layoutOf(*theme, tile, 14.7);
  ASSERT_TRUE(at14);
  // The key is the whole part of the zoom. At 14.7 it is 14, and the layout holds the heights for
  // both ends of that step, 14 · 2 = 28 and 15 · 2 = 30. The base does not read the zoom, so it
  // has no second list.
  EXPECT_EQ(at14->zoomKey, 14);
  EXPECT_EQ(at14->heights, std::vector<float>{28});
  EXPECT_EQ(*at14->nextHeights, std::vector<float>{30});
  EXPECT_FALSE(at14->nextBases);
  EXPECT_EQ(layoutOf(*theme, tile, 14.2), at14);
  layoutOf(*theme, tile, 15);
  layoutOf(*theme, tile, 16);
  // Keys 14, 15 and 16 are all held at this point, so the first layout comes back.
  EXPECT_EQ(layoutOf(*theme, tile, 14), at14);
  layoutOf(*theme, tile, 17);  // a fourth key drops the three held
  // at14 still owns the old layout, so a rebuilt one cannot land at the same address and the
  // comparison of pointers is reliable.
  EXPECT_NE(layoutOf(*theme, tile, 14), at14);
}

TEST(ExtrusionLayouter, FilteredFeaturesGiveNoFacesAndLoneBuildingsNoCovers) {
  const auto theme = extrusionTheme(kHeights, R"(, "filter": ["==", ["get", "c"], "red"])");
  const auto tile = buildings(TileKey(14, 10, 10), {{100, 100, 200, 200, {{"h", 10}, {"c", "red"}}},
                                                    {300, 100, 400, 200, {{"h", 10}, {"c", "blue"}}}});
  const auto layout = layoutOf(*theme, tile, 15);
  // Faces lists the polygons that pass the filter by index, so the blue building, number 1, is
  // missing. With one building left, no wall can have a neighbour.
  EXPECT_EQ(layout->faces, std::vector<std::int32_t>{0});
  EXPECT_FALSE(layout->wallCovers);
}

TEST(ExtrusionLayouter, TouchingBuildingsCoverEachOthersFeet) {
  const auto theme = extrusionTheme(kHeights);
  const auto tile = buildings(TileKey(14, 10, 10), {{100, 100, 200, 200, {{"h", 10}, {"c", "red"}}},
                                                    {200, 100, 300, 200, {{"h", 30}, {"c", "red"}}}});
  const auto layout = layoutOf(*theme, tile, 15);
  ASSERT_TRUE(layout && layout->wallCovers);
  const ExtrusionMesh& mesh = *layout->mesh;
  // The wall of the low building facing east (normal byte 0) is covered by
  // the tall one; the tall one's wall facing west (128) by the low one.
  for (int p = 0; p < 2; ++p) {
    // wallOffsets advances by two for each wall, so half of it is the number of the first wall of
    // polygon p.
    for (int w = mesh.wallOffsets[p] / 2; w < mesh.wallOffsets[p + 1] / 2; ++w) {
      // A cover is the index of the neighbouring polygon, or -1 where there is none. Building 0
      // names 1 on its east wall and building 1 names 0 on its west wall, even though building 0
      // is the lower of the two.
      const int expected = p == 0 && mesh.wallNormals[w] == 0 ? 1 : (p == 1 && mesh.wallNormals[w] == 128 ? 0 : -1);
      EXPECT_EQ((*layout->wallCovers)[w], expected) << p << " " << int(mesh.wallNormals[w]);
    }
  }
}

TEST(ExtrusionLayouter, KeptUnderLeavesOutFacesCentredInMarkedCells) {
  const auto theme = extrusionTheme(kHeights);
  const auto tile = buildings(TileKey(14, 10, 10), {{100, 100, 200, 200, {{"h", 10}}},
                                                    {3000, 100, 3100, 200, {{"h", 10}}},
                                                    {3000, 3000, 3100, 3100, {{"h", 10}}}});
  const auto layout = layoutOf(*theme, tile, 15);
  // The grid has two cells a side, each 2048 units wide, stored row by row. Cell 1 is the upper
  // right, where the second building is centred at (3050, 150). Cell 3 is the lower right, with
  // the third at (3050, 3050). The answer has one byte a face, 1 for kept.
  EXPECT_EQ(layout->keptUnder({0, 1, 0, 0}, 2), (std::vector<std::uint8_t>{1, 0, 1}));
  EXPECT_EQ(layout->keptUnder({0, 0, 0, 1}, 2), (std::vector<std::uint8_t>{1, 1, 0}));
}

TEST(ExtrusionLayerOrder, FacesSortByDecimetreBucketsKeepingTileThenFaceOrder) {
  const auto theme = extrusionTheme(kHeights);
  const auto a = layoutOf(*theme, buildings(TileKey(14, 10, 10), {{0, 0, 10, 10, {{"h", 0.05}}},
                                                                  {20, 0, 30, 10, {{"h", 0.04}}},
                                                                  {40, 0, 50, 10, {{"h", 9000}}}}), 15);
  const auto b = layoutOf(*theme, buildings(TileKey(14, 11, 10), {{0, 0, 10, 10, {{"h", 7000}}},
                                                                  {20, 0, 30, 10, {{"h", 0}}}}), 15);
  // Heights are rounded to tenths: 0.05 · 10 = 0.5 becomes bucket 1 and 0.4 becomes 0. 9000 would
  // give 90000 and is held at 65535, the largest 16-bit value.
  EXPECT_EQ(ExtrusionLayerOrder::bucketOf(*a, 0), 1);
  EXPECT_EQ(ExtrusionLayerOrder::bucketOf(*a, 1), 0);
  EXPECT_EQ(ExtrusionLayerOrder::bucketOf(*a, 2), 65535);
  const auto order = ExtrusionLayerOrder::sorted(a->layer, {{a, 1, nullptr}, {b, 1, nullptr}});
  // Bucket 0 holds face 1 of a, then face 1 of b. Bucket 1 holds face 0 of a. The last bucket
  // holds face 2 of a before face 0 of b, although 9000 is higher than 7000, because both are
  // capped and keep the tile order.
  EXPECT_EQ(order->entryLayout, (std::vector<std::int32_t>{0, 1, 0, 0, 1}));
  EXPECT_EQ(order->entryFace, (std::vector<std::int32_t>{1, 1, 0, 2, 0}));
}

namespace {

// A painter with everything it is fed, so that a test can change one input and paint again. The
// order of the members matters: painter refers to time, and layers is made from theme, so each
// must come after what it uses.
struct Street {
  orvanta::VirtualTime time;
  ExtrusionPainter painter{time};
  std::shared_ptr<const Theme> theme = extrusionTheme(kHeights);
  std::shared_ptr<const ExtrusionLayers> layers =
      std::make_shared<const ExtrusionLayers>(ExtrusionLayouter::layersOf(*theme));
  std::vector<ExtrusionTileRecord> records;
  int recordCalls = 0;
  std::int64_t generation = 1;
  // A z16 view centred on the middle of tile 16/100/100.
  ExtrusionFrame frame{QPointF(100 * 256 + 128, 100 * 256 + 128), 40, 0, 15, QSizeF(512, 512), 16};

  ExtrusionLayoutPtr tile(int x, std::vector<Building> list) {
    return layoutOf(*theme, buildings(TileKey(16, x, 100), list), 15);
  }
  PicturePtr paint() {
    PictureRecorder canvas;
    // The records are handed over through a callback, and the counter shows how often the painter
    // asks. A test that changes records must also raise generation, or the painter goes on with
    // what it holds.
    painter.paint(canvas, generation, layers, [this] { ++recordCalls; return records; }, nullptr, frame);
    return canvas.finish();
  }
};

// A square roof takes 4 vertices, so a larger count for one building means that walls were drawn
// too.
std::size_t vertexCount(const PicturePtr& picture) {
  std::size_t n = 0;
  for (const auto& d : commandsOf<cmd::DrawVertices>(picture)) n += d.vertices->vertexCount();
  return n;
}

}  // namespace

TEST(ExtrusionPainter, HeldFramesAreRedrawnAndSameRecordsNeedNoSort) {
  Street s;
  s.records = {{s.tile(100, {{3000, 3000, 3400, 3400, {{"h", 20}}}}), 1, nullptr}};
  EXPECT_GT(vertexCount(s.paint()), 4u);
  EXPECT_EQ(s.painter.sorts(), 1);
  EXPECT_EQ(s.painter.builds(), 1);
  s.paint();
  EXPECT_EQ(s.painter.builds(), 1);  // the held batches
  s.generation = 2;
  s.paint();
  // The new generation makes the painter ask again, but the same layouts come back, so neither the
  // order nor the batches are made anew.
  EXPECT_EQ(s.recordCalls, 2);
  EXPECT_EQ(s.painter.sorts(), 1);
  EXPECT_EQ(s.painter.builds(), 1);
}

TEST(ExtrusionPainter, TilesThatComeBackWithinTwoSecondsNeedNoSort) {
  Street s;
  const auto a = s.tile(100, {{3000, 3000, 3400, 3400, {{"h", 20}}}});
  const auto b = s.tile(101, {{100, 3000, 400, 3400, {{"h", 20}}}});
  s.records = {{a, 1, nullptr}, {b, 1, nullptr}};
  s.paint();
  s.records = {{a, 1, nullptr}};
  s.generation = 2;
  s.paint();
  // b has gone from the records but stays in the held order, so dropping it costs no sort.
  EXPECT_EQ(s.painter.sorts(), 1);
  // b comes back after 1.5 seconds, within the time its place in the order is kept.
  s.time.advance(1500ms);
  s.records = {{a, 1, nullptr}, {b, 1, nullptr}};
  s.generation = 3;
  s.paint();
  EXPECT_EQ(s.painter.sorts(), 1);
  s.records = {{a, 1, nullptr}};
  s.generation = 4;
  s.paint();
  // This time b stays away for 4 seconds. The generation is left unchanged, so the re-sort counted
  // below comes from the passing of time and not from new records.
  s.time.advance(4s);
  s.paint();  // the expiry re-sort drops b
  EXPECT_EQ(s.painter.sorts(), 2);
  s.records = {{a, 1, nullptr}, {b, 1, nullptr}};
  s.generation = 5;
  s.paint();
  EXPECT_EQ(s.painter.sorts(), 3);
}

TEST(ExtrusionPainter, NewLayerListsKeepOrdersByIdAndResetForgetsAll) {
  Street s;
  s.records = {{s.tile(100, {{3000, 3000, 3400, 3400, {{"h", 20}}}}), 1, nullptr}};
  s.paint();
  const ExtrusionLayerOrder* order = s.painter.orders().front().get();
  // An equal list at a new address. The order is found again through the layer's id, so its
  // pointer must not change.
  s.layers = std::make_shared<const ExtrusionLayers>(*s.layers);
  s.paint();
  EXPECT_EQ(s.painter.orders().front().get(), order);
  s.layers = std::make_shared<const ExtrusionLayers>();
  s.paint();
  EXPECT_TRUE(s.painter.orders().empty());
  s.painter.reset();
  s.paint();
  // One call came from the first paint and one from the paint after the reset. Changing the layer
  // list asked for no records, while reset did so under the same generation.
  EXPECT_EQ(s.recordCalls, 2);
}

TEST(ExtrusionPainter, LowOrEqualFacesGetOnlyRoofsAndOffViewFacesNothing) {
  Street s;
  // A flat building (base = height) and a low one at the view centre: roofs
  // only (4 vertices each); a tall one far off the view: nothing.
  s.records = {{s.tile(100, {{1000, 1000, 1400, 1400, {{"h", 20}, {"b", 20}}},
                             {2000, 2000, 2100, 2100, {{"h", 1}}}}), 1, nullptr},
               {s.tile(110, {{100, 100, 400, 400, {{"h", 500}}}}), 1, nullptr}};
  // The sum is 4 + 4 + 0. The building of height 1 rises above its base and still gets no walls.
  // Tile 110 begins at x = 28160, well beyond the right edge of the view at 25984.
  EXPECT_EQ(vertexCount(s.paint()), 8u);
}

TEST(ExtrusionPainter, OpacityBelowOneComposesAllBatchesInOneLayer) {
  Street s;
  s.records = {{s.tile(100, {{3000, 3000, 3400, 3400, {{"h", 20}}}}), 1, nullptr}};
  auto commands = commandsOf<cmd::SaveLayer>(s.paint());
  EXPECT_TRUE(commands.empty());
  s.theme = extrusionTheme(std::string(kHeights).insert(1, R"("fill-extrusion-opacity": 0.5, )"));
  s.layers = std::make_shared<const ExtrusionLayers>(ExtrusionLayouter::layersOf(*s.theme));
  // The tile is laid out again because a layout belongs to a layer of the theme it was made from.
  // The theme must be replaced first, since tile() reads it.
  s.records = {{s.tile(100, {{3000, 3000, 3400, 3400, {{"h", 20}}}}), 1, nullptr}};
  s.generation = 2;
  commands = commandsOf<cmd::SaveLayer>(s.paint());
  ASSERT_EQ(commands.size(), 1u);
  // The opacity sits on the layer as a whole, so faces that overlap do not show through one
  // another.
  EXPECT_EQ(commands[0].paint.color.a, 0.5);
  s.theme = extrusionTheme(std::string(kHeights).insert(1, R"("fill-extrusion-opacity": 0, )"));
  s.layers = std::make_shared<const ExtrusionLayers>(ExtrusionLayouter::layersOf(*s.theme));
  s.records = {{s.tile(100, {{3000, 3000, 3400, 3400, {{"h", 20}}}}), 1, nullptr}};
  s.generation = 3;
  EXPECT_EQ(vertexCount(s.paint()), 0u);
}

TEST(ExtrusionPainter, AGridLeavesOutTheFacesOfMarkedQuarters) {
  Street s;
  s.frame.cameraZoom = 15;  // the whole tile in view
  // At zoom 15 a zoom 16 tile is 128 pixels wide, so its middle lies at 100 · 128 + 64.
  s.frame.centre = QPointF(100 * 128 + 64, 100 * 128 + 64);
  const auto layout = s.tile(100, {{1000, 1000, 1100, 1100, {{"h", 0}}}, {3000, 3000, 3100, 3100, {{"h", 0}}}});
  // A record is the layout, the cells a side of its grid, and the grid. Only cell 3 is marked,
  // which leaves out the building centred at (3050, 3050). The roof of the other one gives the 4
  // vertices.
  s.records = {{layout, 2, std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 0, 0, 1})}};
  EXPECT_EQ(vertexCount(s.paint()), 4u);
}

TEST(ExtrusionGoldens, BuildingsOfTheSanFranciscoBlockInPerspectiveAtRatioOneAndTwo) {
  const PerspectiveScene scene(perspectiveStyle(), "mapbox", sanFranciscoBlock());
  for (double ratio : {1.0, 2.0}) {
    orvanta::VirtualTime time;
    // Each ratio needs a painter of its own: draw passes generation 1 both times, and a shared
    // painter could reuse what it holds from the first frame.
    ExtrusionPainter painter(time);
    const QImage image = scene.draw(painter, sanFranciscoFrame(), ratio, true);
    expectGoldenImage(image, std::string(ORVANTA_FIXTURES_DIR) + "/render/extrusion/sanfrancisco@" +
                                 std::to_string(static_cast<int>(ratio)) + "x.png");
  }
}
