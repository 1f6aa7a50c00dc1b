// Whole tiles drawn from fixture tiles and styles, compared with committed
// images as render_goldens.h says.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <QImage>

#include "rasterizer_test_support.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/render_goldens.h"
#include "render_fixtures.h"

using namespace tilevane;
using namespace tilevane::testing;

namespace {

QImage drawTile(const Theme& theme, const DisplayTileData& data, double zoom, double ratio) {
  std::vector<PicturePtr> slices;
  const int n = static_cast<int>(theme.layers().size());
  int next = 0;
  while (next < n) {
    auto slice = TileRasterizer::recordSlice(data, n, true, next, [] { return true; }, nullptr, ratio, zoom, theme);
    if (slice.picture) slices.push_back(slice.picture);
    next = slice.nextLayer;
  }
  return TileRasterizer::toImage(TileRasterizer::compose(std::move(slices)), ratio);
}

void expectGolden(const QImage& image, const std::string& name) {
  expectGoldenImage(image, kRenderFixtures + "goldens/" + name + ".png");
}

}  // namespace

TEST(RenderGoldens, EachPainterAtRatioOneAndTwo) {
  const auto tile = renderFixtureTile("painters.mvt", TileKey(1, 0, 0));
  for (const char* style : {"area", "line", "circle"}) {
    const auto theme = ThemeReader().read(readRenderJson(kRenderFixtures + "styles/" + style + ".json"));
    for (double ratio : {1.0, 2.0}) {
      const QImage image = drawTile(*theme, dataOf(TileKey(1, 0, 0), tile), 0, ratio);
      expectGolden(image, std::string(style) + "@" + std::to_string(static_cast<int>(ratio)) + "x");
    }
  }
}

TEST(RenderGoldens, RasterTilesWithColourAdjustments) {
  QImage source(64, 64, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) source.setPixel(x, y, qRgba(x * 4, y * 4, 255 - x * 2, 255));
  }
  auto raster = std::make_shared<RasterTile>();
  raster->key = TileKey(3, 1, 2);
  raster->image = source;
  DisplayTileData data;
  data.key = TileKey(4, 3, 4);  // the right upper quarter of the raster tile
  data.rasters["r"] = raster;
  const auto theme = themeOf(R"([{"id": "r", "type": "raster", "source": "r",
      "paint": {"raster-hue-rotate": 90, "raster-saturation": -0.4, "raster-contrast": 0.3,
                "raster-brightness-min": 0.1, "raster-opacity": 0.8, "raster-resampling": "nearest"}}])");
  for (double ratio : {1.0, 2.0}) {
    expectGolden(drawTile(*theme, data, 3, ratio), "raster@" + std::to_string(static_cast<int>(ratio)) + "x");
  }
}

// San Francisco at z15 as one of its four display tiles at z16, bright-v9
// (the style is evaluated at z15).
struct StreetTile {
  std::shared_ptr<const Theme> theme = ThemeReader().read(readRenderJson(kRenderFixtures + "real/bright-v9.json"));
  DisplayTileData data;
  StreetTile() {
    data.key = TileKey(16, 10477, 25332);
    data.sources["mapbox"] = renderFixtureTile("real/sanfrancisco-15-5238-12666.mvt", TileKey(15, 5238, 12666));
  }
};

TEST(RenderGoldens, RealStreetTileAsTheMapDrawsIt) {
  const StreetTile street;
  const auto& theme = street.theme;
  const DisplayTileData& data = street.data;
  for (double ratio : {1.0, 2.0}) {
    expectGolden(drawTile(*theme, data, 15, ratio), "sanfrancisco@" + std::to_string(static_cast<int>(ratio)) + "x");
  }
}

TEST(RenderGoldens, AStreetTileDrawnInStepsCutInsideLayersIsTheTileDrawnAtOnce) {
  // As the render pump draws it when frames are short: each step goes on
  // from the feature the last one stopped after (or from the band of rows
  // of the feature it stopped inside: the tile's dense path network is
  // stroked in bands), on the same image.
  const StreetTile street;
  const auto& theme = street.theme;
  const DisplayTileData& data = street.data;
  const int n = static_cast<int>(theme->layers().size());
  for (double ratio : {1.0, 1.5, 2.0}) {
    QImage image = TileRasterizer::blankImage(ratio);
    int layer = 0;
    std::size_t feature = 0;
    std::size_t piece = 0;
    int cutsInsideLayers = 0;
    int cutsInsideFeatures = 0;
    for (int steps = 0; layer < n; ++steps) {
      ASSERT_LT(steps, 10000);
      DrawnSlice slice;
      {
        RasterCanvas canvas(image);
        slice = TileRasterizer::drawSlice(canvas, data, n, true, layer, feature, piece, [] { return true; }, nullptr,
                                          ratio, 15, *theme);
      }
      cutsInsideLayers += slice.nextFeature > 0 ? 1 : 0;
      cutsInsideFeatures += slice.nextPiece > 0 ? 1 : 0;
      layer = slice.nextLayer;
      feature = slice.nextFeature;
      piece = slice.nextPiece;
    }
    EXPECT_GT(cutsInsideLayers, 10) << ratio;
    EXPECT_GT(cutsInsideFeatures, 10) << ratio;
    EXPECT_TRUE(image == drawTile(*theme, data, 15, ratio)) << ratio;
  }
}
