// The viewport-wide overlays as the layer draws them: a heatmap's density
// where its points are (on the heatmap worker, or on the UI thread when the
// worker's thread cannot start), buildings standing in perspective over
// the tiles, and what each tile offers them while a new zoom level loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/event_loop.h"
#include "tilevane/core/worker_test_support.h"
#include "tilevane/layer/layer_test_support.h"
#include "tilevane/render/extrusion/perspective_scene.h"

namespace tilevane {
namespace {

using namespace layer_testing;

const QColor kHeatBackground(0x10, 0x20, 0x30);

// A data tile with the features, or with no layer when there are none.
PreparedTilePtr tileWith(const TileKey& key, std::vector<PreparedFeature> features) {
  if (!features.empty()) return testing::tileOf(key, std::move(features));
  auto tile = std::make_shared<PreparedTile>();
  tile->key = key;
  return tile;
}

bool isBackground(const QImage& image, int x, int y) { return image.pixelColor(x, y) == kHeatBackground; }

int distanceFromBackground(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return std::abs(c.red() - kHeatBackground.red()) + std::abs(c.green() - kHeatBackground.green()) +
         std::abs(c.blue() - kHeatBackground.blue());
}

// Frames on virtual time until the render pump, the fades and the overlay
// passes (results come back through the event loop) have all settled.
QImage settleOverlays(LayerHarness& h) {
  QImage image;
  for (int i = 0; i < 8; ++i) {
    image = h.frame();
    h.advance(120ms);
    const HeatmapPainter* heatmap = h.layer->heatmapPainter();
    EXPECT_TRUE(orvanta::testing::processEventsUntil([&] { return !heatmap || heatmap->inFlight() == 0; }));
  }
  return h.frame();
}

std::shared_ptr<const Theme> heatmapTheme() {
  return testing::themeOf(R"([{"id": "bg", "type": "background", "paint": {"background-color": "#102030"}},
                              {"id": "heat", "type": "heatmap", "source": "s", "source-layer": "l",
                               "paint": {"heatmap-radius": 10}}])");
}

TEST(VectorLayerOverlays, AHeatmapShowsDensityWhereItsPointsAreOnTheWorkerOrWithoutIt) {
  testing::workerTestApp();
  struct Case {
    const char* name;
    bool refuseThreads;
    double ratio;
  };
  for (const Case& c : {Case{"worker thread", false, 1.0}, Case{"thread refused: UI thread", true, 1.0},
                        Case{"worker thread, ratio 2", false, 2.0}}) {
    SCOPED_TRACE(c.name);
    testing::RefusingStarter refusing;
    LayerHarness h(heatmapTheme());
    auto environment = h.environment();
    if (c.refuseThreads) environment.heatmapThreads = &refusing;
    h.layer = std::make_unique<VectorTileLayerState>(h.options, environment);
    h.layer->setDevicePixelRatio(c.ratio);
    // Data tile 1/0/0 spans the view's top-left quarter and beyond: its
    // point at (224, 224) lands at view pixel (64, 64).
    for (std::int64_t x = 0; x < 2; ++x) {
      for (std::int64_t y = 0; y < 2; ++y) {
        std::vector<PreparedFeature> points;
        if (x == 0 && y == 0) points.push_back(testing::makeFeature(PreparedGeomType::point, {{224, 224}}));
        h.store().memoryCache().put(TileKey(1, x, y), tileWith(TileKey(1, x, y), std::move(points)));
      }
    }
    h.layer->build(centreCamera());
    const QImage image = settleOverlays(h);

    EXPECT_FALSE(isBackground(image, 64, 64));
    EXPECT_FALSE(isBackground(image, 70, 64));
    EXPECT_TRUE(isBackground(image, 192, 192));
    EXPECT_TRUE(isBackground(image, 64, 160));
    EXPECT_TRUE(isBackground(image, 160, 64));
    // The densest place is the point itself.
    EXPECT_GT(distanceFromBackground(image, 64, 64), distanceFromBackground(image, 70, 64));
    EXPECT_EQ(refusing.refused > 0, c.refuseThreads);
    // The next frame draws the same: nothing of the last one is left under it.
    EXPECT_EQ(h.frame(), image);
  }
}

TEST(VectorLayerOverlays, BuildingsStandInPerspectiveAndLieFlatOtherwise) {
  const auto theme = testing::themeOf(
      R"([{"id": "bg", "type": "background", "paint": {"background-color": "#102030"}},
          {"id": "b", "type": "fill-extrusion", "source": "s", "source-layer": "l",
           "paint": {"fill-extrusion-color": "#ff0000", "fill-extrusion-height": 300}}])");
  // Lon 0, lat 0 at zoom 16: data tile 14/8192/8192 (the source's deepest)
  // starts at the view's centre, four view pixels to a tile unit, so the
  // footprint (5..20 units) covers view pixels 148..208 on both axes.
  const auto camera = LayerCamera{0, 0, 16, 0, 256, 256};
  const int footprintLow = 148, footprintHigh = 208;
  for (const ExtrusionMode mode : {ExtrusionMode::flat, ExtrusionMode::perspective}) {
    SCOPED_TRACE(toString(mode));
    LayerHarness h(theme);
    h.options.extrusionMode = mode;
    h.make();
    for (std::int64_t x = 8191; x <= 8192; ++x) {
      for (std::int64_t y = 8191; y <= 8192; ++y) {
        std::vector<PreparedFeature> buildings;
        if (x == 8192 && y == 8192) buildings.push_back(testing::square(5, 5, 20, 20));
        h.store().memoryCache().put(TileKey(14, x, y),
                                    testing::withExtrusionMeshes(tileWith(TileKey(14, x, y), buildings)));
      }
    }
    h.layer->build(camera);
    const QImage image = settleOverlays(h);

    int beyond = 0, inside = 0, nearSide = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (isBackground(image, x, y)) continue;
        const bool inFootprint = x >= footprintLow && x < footprintHigh && y >= footprintLow && y < footprintHigh;
        if (inFootprint) {
          ++inside;
        } else if (x >= footprintHigh + 4 || y >= footprintHigh + 4) {
          ++beyond;
        } else if (x < footprintLow - 1 && y < footprintLow - 1) {
          ++nearSide;
        }
      }
    }
    EXPECT_GT(inside, 55 * 55);
    // Seen from above the view's centre, a tall roof leans away from it.
    if (mode == ExtrusionMode::perspective) {
      EXPECT_GT(beyond, 100);
      // The four display tiles over the one data tile offer its layout once.
      EXPECT_EQ(h.layer->extrusionOffers().size(), 1u);
    } else {
      EXPECT_EQ(beyond, 0);
    }
    EXPECT_EQ(nearSide, 0);
  }
}

// A still view puts the last overlay image down again instead of drawing
// the buildings and the heatmap afresh; once the camera moves they are drawn
// again, with the pixels of a layer that never showed the earlier view.
TEST(VectorLayerOverlays, AStillViewKeepsItsOverlayImageUntilTheCameraMoves) {
  testing::workerTestApp();
  const auto theme = testing::themeOf(
      R"([{"id": "bg", "type": "background", "paint": {"background-color": "#102030"}},
          {"id": "b", "type": "fill-extrusion", "source": "s", "source-layer": "l",
           "paint": {"fill-extrusion-color": "#ff0000", "fill-extrusion-height": 300}},
          {"id": "heat", "type": "heatmap", "source": "s", "source-layer": "p", "paint": {"heatmap-radius": 10}}])");
  // Lon 0, lat 0 at zoom 16 (as above): the building covers view pixels
  // 148..208, the point is at (168, 208).
  const auto settled = [&](const LayerCamera& camera) {
    auto h = std::make_unique<LayerHarness>(theme);
    h->options.extrusionMode = ExtrusionMode::perspective;
    h->make();
    for (std::int64_t x = 8191; x <= 8192; ++x) {
      for (std::int64_t y = 8191; y <= 8192; ++y) {
        const TileKey key(14, x, y);
        auto tile = std::make_shared<PreparedTile>(
            *testing::withExtrusionMeshes(testing::tileOf(key, {testing::square(5, 5, 20, 20)})));
        auto points = testing::tileOf(key, {testing::makeFeature(PreparedGeomType::point, {{10, 20}})});
        tile->layers["p"] = std::make_shared<PreparedSourceLayer>("p", 256, points->layers.at("l")->features());
        h->store().memoryCache().put(key, tile);
      }
    }
    h->layer->build(camera);
    settleOverlays(*h);
    return h;
  };
  const LayerCamera first{0, 0, 16, 0, 256, 256};
  const LayerCamera moved{0.0005, 0.001, 16.3, 20, 256, 256};

  auto h = settled(first);
  const std::int64_t draws = h->layer->overlayDraws();
  const QImage still = h->frame();
  EXPECT_EQ(h->layer->overlayDraws(), draws);
  EXPECT_TRUE(still == h->frame());

  h->layer->cameraMoved();
  h->layer->build(moved);
  const QImage after = settleOverlays(*h);
  EXPECT_GT(h->layer->overlayDraws(), draws);
  EXPECT_FALSE(after == still);
  EXPECT_TRUE(after == settled(moved)->frame());
}

// While a new zoom level loads, tiles that stand in with an ancestor's
// content, and the coarser tiles kept underneath, offer only what the tiles
// with their own content do not draw, and each data tile's layout once.
TEST(VectorLayerOverlays, WhileANewLevelLoadsEachPlaceIsOfferedOnce) {
  const auto theme = testing::themeOf(
      R"([{"id": "bg", "type": "background", "paint": {"background-color": "#102030"}},
          {"id": "b", "type": "fill-extrusion", "source": "s", "source-layer": "l",
           "paint": {"fill-extrusion-color": "#ff0000", "fill-extrusion-height": 30}},
          {"id": "heat", "type": "heatmap", "source": "s", "source-layer": "p"}])");
  LayerHarness h(theme);
  h.options.extrusionMode = ExtrusionMode::perspective;
  h.make();
  // A building in layer "l" and a point in layer "p" of every data tile.
  const auto seed = [&](const TileKey& key) {
    auto tile = std::make_shared<PreparedTile>(
        *testing::withExtrusionMeshes(testing::tileOf(key, {testing::square(100, 100, 150, 150)})));
    auto points = testing::tileOf(key, {testing::makeFeature(PreparedGeomType::point, {{128, 128}})});
    tile->layers["p"] = std::make_shared<PreparedSourceLayer>("p", 256, points->layers.at("l")->features());
    h.store().memoryCache().put(key, tile);
  };
  for (std::int64_t x = 0; x < 2; ++x) {
    for (std::int64_t y = 0; y < 2; ++y) seed(TileKey(1, x, y));
  }
  h.layer->build(centreCamera(2));
  for (int i = 0; i < 3; ++i) {
    h.frame();
    h.advance(160ms);
  }
  // Zoom 3 needs data of zoom 2, of which only 2/1/1 is cached: its four
  // display tiles draw their own content, the others their ancestors'.
  seed(TileKey(2, 1, 1));
  h.layer->build(centreCamera(3));
  h.frame();
  ASSERT_FALSE(h.layer->retainedTiles().empty());

  std::map<std::string, std::vector<std::uint8_t>> offered;  // data key → mask (empty: whole)
  for (const ExtrusionTileRecord& offer : h.layer->extrusionOffers()) {
    const auto [entry, fresh] = offered.try_emplace(offer.layout->key.toString(),
                                                    offer.skip ? *offer.skip : std::vector<std::uint8_t>{});
    EXPECT_TRUE(fresh) << entry->first << " offered twice";
    EXPECT_EQ(offer.side, offer.skip ? 2 : 1) << entry->first;
  }
  const std::map<std::string, std::vector<std::uint8_t>> expected{
      {TileKey(2, 1, 1).toString(), {}},
      // The ancestor draws all but the quarter its child already draws.
      {TileKey(1, 0, 0).toString(), {0, 0, 0, 1}},
      {TileKey(1, 1, 0).toString(), {}},
      {TileKey(1, 0, 1).toString(), {}},
      {TileKey(1, 1, 1).toString(), {}},
  };
  EXPECT_EQ(offered, expected);

  // Every current tile has heatmap points (its own or its ancestor's): the
  // coarser level underneath has nothing left to offer.
  const auto heatmaps = h.layer->heatmapOffers();
  EXPECT_EQ(heatmaps.size(), h.layer->currentTiles().size());
  for (const HeatmapTileRecord& offer : heatmaps) {
    EXPECT_EQ(offer.key.z(), 3);
    EXPECT_FALSE(offer.skip);
  }
}

}  // namespace
}  // namespace tilevane
