// The whole road of a still view, against the rasterizer as the oracle: the
// San Francisco block (nine street tiles at zoom 15, bright-v9) loaded by the
// layer through its tile store and preparation workers and drawn by the
// render pump equals, display tile by display tile, what TileRasterizer draws
// for the same keys from the same tiles prepared whole; the tile of the
// rasterizer's golden among them matches that golden. At zoom 17.5 the
// source (maximum zoom 15) is overzoomed.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/event_loop.h"
#include "tilevane/layer/layer_test_support.h"
#include "tilevane/render/rasterizer/render_fixtures.h"
#include "tilevane/render/render_goldens.h"

namespace tilevane {
namespace {

using namespace layer_testing;
using testing::kRenderFixtures;

std::string blockFile(const TileKey& key) {
  return "real/sanfrancisco-" + std::to_string(key.z()) + "-" + std::to_string(key.x()) + "-" +
         std::to_string(key.y()) + ".mvt";
}

bool inBlock(const TileKey& key) {
  return key.z() == 15 && key.x() >= 5237 && key.x() <= 5239 && key.y() >= 12665 && key.y() <= 12667;
}

// The nine tiles from the fixture files; nothing elsewhere.
class BlockTiles final : public VectorTileProvider {
 public:
  QCoro::Task<TileResponse> load(TileKey key, std::shared_ptr<CancellationToken>) override {
    if (!inBlock(key)) co_return TileResponse::notFound();
    co_return TileResponse::data(testing::readRenderFixture(kRenderFixtures + blockFile(key)));
  }
  std::string cacheKey() const override { return "fixture://sanfrancisco/{z}/{x}/{y}"; }
  int minzoom() const override { return 0; }
  int maxzoom() const override { return 15; }
  void dispose() override {}
};

QImage rasterizerDraws(const Theme& theme, const TileKey& display, const TileKey& data, double styleZoom,
                       double ratio) {
  DisplayTileData input;
  input.key = display;
  input.sources["mapbox"] = testing::renderFixtureTile(blockFile(data), data);
  std::vector<PicturePtr> slices;
  const int n = static_cast<int>(theme.layers().size());
  int next = 0;
  while (next < n) {
    auto slice = TileRasterizer::recordSlice(input, n, true, next, [] { return false; }, nullptr, ratio, styleZoom,
                                             theme);
    if (slice.picture) slices.push_back(slice.picture);
    next = slice.nextLayer;
  }
  return TileRasterizer::toImage(TileRasterizer::compose(std::move(slices)), ratio);
}

// The block's centre (the corner of tiles 16/10477/25333 and its
// neighbours) in a 1024 × 760 view.
LayerCamera blockCamera(double zoom) {
  const double n = std::exp2(15.0);
  const double longitude = 5238.5 / n * 360 - 180;
  const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * 12666.5 / n))) * 180 / M_PI;
  return {latitude, longitude, zoom, 0, 1024, 760};
}

void drawStill(LayerHarness& h, const LayerCamera& camera) {
  h.layer->build(camera);
  const auto settled = [&] {
    h.frames->frame();
    if (!h.layer->renderer().queue().isEmpty()) return false;
    for (const auto& [key, tile] : h.layer->currentTiles()) {
      if (tile->state() == TileState::loading || tile->symbolsPending()) return false;
    }
    return true;
  };
  ASSERT_TRUE(orvanta::testing::processEventsUntil(settled, 60000));
}

class SanFranciscoBlock : public ::testing::TestWithParam<double> {};

TEST_P(SanFranciscoBlock, AStillViewEqualsWhatTheRasterizerDrawsTileByTile) {
  const double ratio = GetParam();
  const auto theme = ThemeReader().read(testing::readRenderJson(kRenderFixtures + "real/bright-v9.json"));
  LayerHarness h(theme);
  h.options.tileProviders = std::make_shared<const TileProviders>(
      TileProviders::Providers{{"mapbox", std::make_shared<BlockTiles>()}}, TileProviders::PromoteIds{});
  h.options.rasterCacheBytes = 0;  // every tile drawn, none restored
  auto& layer = h.make();
  layer.setDevicePixelRatio(ratio);

  drawStill(h, blockCamera(16));
  EXPECT_EQ(layer.currentTiles().size(), 36u) << "six columns and six rows, all inside the block";
  for (const auto& [key, tile] : layer.currentTiles()) {
    const TileKey data = key.ancestorAt(15);
    ASSERT_TRUE(inBlock(data)) << key.toString();
    const QImage expected = rasterizerDraws(*theme, key, data, 15, ratio);
    ASSERT_EQ(tile->image().size(), expected.size()) << key.toString();
    EXPECT_EQ(testing::differingShare(tile->image(), expected), 0.0) << key.toString();
    if (key == TileKey(16, 10477, 25332)) {
      testing::expectGoldenImage(tile->image(), kRenderFixtures + "goldens/sanfrancisco@" +
                                                    std::to_string(static_cast<int>(ratio)) + "x.png");
    }
  }

  // Deeper than the source goes: zoom-17 display tiles drawn from the
  // zoom-15 tiles, the style at 16.
  drawStill(h, blockCamera(17.5));
  ASSERT_FALSE(layer.currentTiles().empty());
  int compared = 0;
  for (const auto& [key, tile] : layer.currentTiles()) {
    EXPECT_EQ(key.z(), 17);
    const TileKey data = key.ancestorAt(15);
    if (!inBlock(data)) continue;
    const QImage expected = rasterizerDraws(*theme, key, data, 16, ratio);
    EXPECT_EQ(testing::differingShare(tile->image(), expected), 0.0) << key.toString();
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

INSTANTIATE_TEST_SUITE_P(Ratios, SanFranciscoBlock, ::testing::Values(1.0, 2.0));

}  // namespace
}  // namespace tilevane
