// Hillshade layers: the neighbour tables, placements and program inputs
// exactly; the lighting of each method against hand-worked values; the
// greys of basic, combined and igor against gdaldem on four surfaces in both
// elevation encodings (tools/oracles/hillshade_make_fixtures.mjs); and one
// golden drawing per method at ratio 1 and 2.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include <QImage>

#include "tilevane/render/render_goldens.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/hillshade/hillshade_programs.h"
#include "tilevane/render/hillshade/hillshade_renderer.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

using namespace tilevane;
using Offset = HillshadeRenderer::Offset;

namespace {

const std::string kFixtures = std::string(ORVANTA_FIXTURES_DIR) + "/render/hillshade/";

constexpr double kPi = std::numbers::pi;

// load has to come before loaded. Tests that draw through the renderer call this as well and
// ignore the result: paint and recordSlice take no programs argument, so the programs have to be
// loaded beforehand.
std::shared_ptr<const HillshadePrograms> programs() {
  HillshadePrograms::load();
  return HillshadePrograms::loaded();
}

// The paint is spliced in as JSON text and has to be a complete object. The tail closes the layer,
// the list and the theme.
std::shared_ptr<const Theme> hillshadeTheme(const std::string& paint) {
  return ThemeReader().read(Json::parse(R"({"version": 8, "sources": {"dem": {"type": "raster-dem"}},
      "layers": [{"id": "h", "type": "hillshade", "source": "dem", "paint": )" + paint + "}]}"));
}

// The reference points into the theme, so the caller has to keep the theme alive. The first layer
// has to be a hillshade layer; the cast is not checked.
HillshadeThemeLayer& hillshadeLayer(const Theme& theme) { return *theme.layers().front()->as<HillshadeThemeLayer>(); }

const EvalContext kContext(10, emptyMap(), u"", ExprValue());

// The drawing of one whole theme into a tile image.
QImage drawTile(const Theme& theme, const DisplayTileData& data, double ratio) {
  const int n = static_cast<int>(theme.layers().size());
  const auto slice = TileRasterizer::recordSlice(data, n, true, 0, nullptr, nullptr, ratio, 11, theme);
  // A tile is 256 logical pixels wide, so ratio 0.5 gives an image of 128 × 128 and ratio 2 one of
  // 512 × 512.
  return TileRasterizer::toImage(slice.picture, ratio);
}

// A fixture DEM: the tile with the 2-pixel ring of its neighbours, cut into
// the tile and its eight neighbours (pixels beyond the ring repeat it).
struct DemFixture {
  TileKey key;
  DisplayTileData data;
};

DemFixture demFixture(const std::string& name, const DemEncoding& encoding, const TileKey& key) {
  // Plain ARGB32, not premultiplied: the channels are digits of a height, and scaling them by
  // alpha could change it.
  const QImage ring = QImage(QString::fromStdString(kFixtures + name + ".png")).convertToFormat(QImage::Format_ARGB32);
  EXPECT_FALSE(ring.isNull()) << name;
  // Two pixels of ring on either side: an image 132 wide holds a tile of 128.
  const int n = ring.width() - 4;
  DemFixture f{key, {}};
  f.data.key = key;
  f.data.demEncodings["dem"] = encoding;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      QImage tile(n, n, QImage::Format_ARGB32);
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
          // The tile starts at 2 in the ring image and its neighbours lie n further on. With n =
          // 128 the right neighbour's columns 0 and 1 come from 130 and 131, and its other columns
          // are clamped to 131. Only the two columns next to the tile are real data, which is as
          // far as the border reaches.
          tile.setPixel(x, y, ring.pixel(std::clamp(2 + x + dx * n, 0, n + 3), std::clamp(2 + y + dy * n, 0, n + 3)));
        }
      }
      auto raster = std::make_shared<RasterTile>();
      // The key is dereferenced unchecked, so a fixture cannot lie in the first or last row of its
      // zoom, where a neighbour beyond the pole has no key.
      raster->key = *HillshadeRenderer::neighbourKey(key, dx, dy);
      raster->image = tile;
      if (dx == 0 && dy == 0) {
        f.data.rasters["dem"] = raster;
      } else {
        f.data.neighbourRasters["dem"].push_back(raster);
      }
    }
  }
  return f;
}

// One texel side-3 slope image (n = 1) of a constant gradient.
SlopeImage constantSlopes(float gx, float gy) {
  SlopeImage s;
  s.side = 3;
  for (int i = 0; i < 9; ++i) {
    s.gradients.push_back(gx);
    s.gradients.push_back(gy);
  }
  return s;
}

}  // namespace

TEST(HillshadeRenderer, NeighboursNeededAreThoseBesideTheEdgesTheDisplayTileTouches) {
  // The offsets are compared as a list, so their order counts: row by row from the top, and left
  // to right within a row.
  const std::vector<Offset> all{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  struct Case {
    TileKey display, dem;
    std::vector<Offset> expected;
  } cases[] = {
      {TileKey(12, 4 * 300 + 1, 4 * 200 + 2), TileKey(10, 300, 200), {}},
      {TileKey(12, 4 * 300, 4 * 200), TileKey(10, 300, 200), {{-1, -1}, {0, -1}, {-1, 0}}},
      {TileKey(12, 4 * 300 + 3, 4 * 200 + 3), TileKey(10, 300, 200), {{1, 0}, {0, 1}, {1, 1}}},
      {TileKey(12, 4 * 300 + 3, 4 * 200 + 1), TileKey(10, 300, 200), {{1, 0}}},
      {TileKey(11, 2 * 300, 2 * 200 + 1), TileKey(10, 300, 200), {{-1, 0}, {-1, 1}, {0, 1}}},
      {TileKey(10, 300, 200), TileKey(10, 300, 200), all},
      {TileKey(10, 300, 200), TileKey(12, 1200, 800), all},
      // A world copy left of the antimeridian sits in the wrapped DEM tile.
      {TileKey(3, -1, 0), TileKey(2, 3, 0), {{0, -1}, {1, -1}, {1, 0}}},
  };
  // At two levels deeper the DEM tile holds 4 × 4 display tiles. Column 3, row 1 touches only the
  // right edge and needs (1, 0). Column 3, row 3 touches the right and bottom edges and needs the
  // corner between them as well. Column 1, row 2 touches none.
  for (const auto& c : cases) {
    EXPECT_EQ(HillshadeRenderer::neighboursNeeded(c.display, c.dem), c.expected)
        << c.display.toString() << " in " << c.dem.toString();
  }
}

TEST(HillshadeRenderer, NeighbourKeysWrapColumnsAndStopAtThePoles) {
  struct Case {
    TileKey key;
    int dx, dy;
    std::optional<TileKey> expected;
  } cases[] = {
      {TileKey(3, 4, 0), -1, -1, std::nullopt},
      {TileKey(3, 4, 0), 0, -1, std::nullopt},
      {TileKey(3, 4, 0), 1, -1, std::nullopt},
      {TileKey(3, 4, 0), 1, 1, TileKey(3, 5, 1)},
      {TileKey(3, 0, 5), -1, 0, TileKey(3, 7, 5)},
      {TileKey(3, 0, 5), -1, 1, TileKey(3, 7, 6)},
      {TileKey(3, 7, 5), 1, -1, TileKey(3, 0, 4)},
      {TileKey(3, 2, 7), 0, 1, std::nullopt},
      {TileKey(0, 0, 0), 1, 0, TileKey(0, 0, 0)},
  };
  // Zoom 3 has eight columns and rows. Column −1 becomes 7 and column 8 becomes 0, but rows −1 and
  // 8 do not exist and give no key. At zoom 0 the only column is its own neighbour.
  for (const auto& c : cases) {
    EXPECT_EQ(HillshadeRenderer::neighbourKey(c.key, c.dx, c.dy), c.expected)
        << c.key.toString() << " " << c.dx << "," << c.dy;
  }
}

TEST(HillshadeRenderer, PrepareInputsCarryTheEncodingAndTheGradientFactor) {
  // The first three values weigh red, green and blue: 0.1 m times 65536, 256 and 1. The fifth is
  // the side with its border, 512 + 4 = 516. The last turns Horn's sums into slopes for the zoom;
  // its term −1.5 is (10 − 15) · 0.3, which flattens low zooms less than their scale alone would.
  const auto at10 = HillshadeRenderer::prepareInputs(DemEncoding::mapbox(), 512, 10);
  EXPECT_EQ(at10, (HillshadePrograms::PrepareInputs{6553.6f, 25.6f, 0.1f, 0, 516,
                                                    static_cast<float>(512 / std::exp2(-1.5 + 28.2562 - 10))}));
  const auto terrarium = HillshadeRenderer::prepareInputs(DemEncoding::terrarium(), 256, 16);
  EXPECT_EQ(terrarium, (HillshadePrograms::PrepareInputs{256, 1, 1.0f / 256, 0, 260,
                                                         static_cast<float>(256 / std::exp2(28.2562 - 16))}));
  // The correction depends on the zoom: 0.4 for each level below 15 at zoom 1, 0.35 at zoom 4, 0.3
  // at zoom 10, and none at zoom 16.
  EXPECT_EQ(HillshadeRenderer::prepareInputs(DemEncoding::mapbox(), 256, 1)[5],
            static_cast<float>(256 / std::exp2((1 - 15) * 0.4 + 28.2562 - 1)));
  EXPECT_EQ(HillshadeRenderer::prepareInputs(DemEncoding::mapbox(), 256, 4)[5],
            static_cast<float>(256 / std::exp2((4 - 15) * 0.35 + 28.2562 - 4)));
}

TEST(HillshadeRenderer, PlacementsPutDeeperTilesInTheirSquareAndShallowerOnesAroundTheTile) {
  struct Case {
    TileKey dem, display;
    HillshadeRenderer::Placement expected;
  } cases[] = {
      {TileKey(7, 4 * 10 + 3, 4 * 20 + 1), TileKey(5, 10, 20), {QRectF(192, 64, 64, 64), QPointF(0, 0), 4.0 / 256}},
      {TileKey(5, 10, 20), TileKey(5, 10, 20), {QRectF(0, 0, 256, 256), QPointF(0, 0), 1.0 / 256}},
      {TileKey(5, 10, 20), TileKey(7, 41, 82), {QRectF(0, 0, 256, 256), QPointF(0.25, 0.5), 1.0 / (256 * 4)}},
      // The deeper DEM tile of a world copy: columns wrap at the DEM's zoom.
      {TileKey(3, 7, 0), TileKey(2, -1, 0), {QRectF(128, 0, 128, 128), QPointF(0, 0), 2.0 / 256}},
  };
  // A placement is the square to fill in display pixels, the start within the DEM tile, and the
  // share of the DEM tile that one display pixel spans. A DEM tile two levels deeper, at column 3,
  // row 1 of 4 × 4, fills 64 pixels from (192, 64). Seen from two levels deeper, display tile 41,
  // 82 starts at 1/4 and 2/4 of DEM tile 10, 20.
  for (const auto& c : cases) {
    EXPECT_EQ(HillshadeRenderer::placement(c.dem, c.display), c.expected) << c.dem.toString();
  }
}

TEST(HillshadeRenderer, ShadeInputsRepeatShortLightListsAndCarryEveryFloat) {
  const auto standard = hillshadeTheme(R"js({"hillshade-illumination-direction": [0, 90, 180],
      "hillshade-illumination-altitude": 120, "hillshade-accent-color": "rgba(255, 0, 0, 0.6)",
      "hillshade-shadow-color": "#000000", "hillshade-highlight-color": "#ffffff"})js");
  auto p = HillshadeRenderer::shadeParameters(hillshadeLayer(*standard), kContext, 0.7);
  EXPECT_EQ(p.method, 0);
  // Three directions are given, but the standard method has one light and takes the first. The
  // values for a light are still written four times, as the inputs have a fixed size.
  EXPECT_EQ(p.lightCount, 1);
  const TileKey dem(10, 300, 200);
  const HillshadeRenderer::Placement place{QRectF(0, 0, 256, 256), QPointF(0.25, 0.5), 1.0 / 1024};
  const auto f = HillshadeRenderer::shadeInputs(p, place, dem, 514);
  const float pi = static_cast<float>(kPi), halfPi = static_cast<float>(kPi / 2);
  HillshadePrograms::ShadeInputs expected{};
  for (int i = 0; i < 4; ++i) {
    expected[static_cast<std::size_t>(i)] = pi;  // a direction of 0 is passed as π
    expected[static_cast<std::size_t>(4 + i)] = halfPi;  // an altitude of 120 is used as 90
    for (int c = 0; c < 4; ++c) {
      // Entries 12 to 27 are four shadow colours and 28 to 43 four highlight colours, each as red,
      // green, blue and alpha from 0 to 1: opaque black and opaque white here.
      expected[static_cast<std::size_t>(12 + 4 * i + c)] = c == 3 ? 1 : 0;
      expected[static_cast<std::size_t>(28 + 4 * i + c)] = 1;
    }
  }
  // The accent colour is premultiplied: full red at alpha 0.6 becomes 0.6, 0, 0, 0.6.
  expected[8] = 0.6f, expected[9] = 0, expected[10] = 0, expected[11] = 0.6f;
  expected[44] = 0, expected[45] = 0, expected[46] = 0.25f, expected[47] = 0.5f;
  expected[48] = expected[49] = 1.0f / 1024;
  // The latitudes, in degrees, of the DEM tile's upper and lower edge by the inverse Web Mercator
  // formula. Row 200 of 1024 begins at about 73° north, and row 201 marks the lower edge.
  expected[50] = static_cast<float>(std::atan(std::sinh(kPi - 2 * kPi * 200 / 1024)) * 180 / kPi);
  expected[51] = static_cast<float>(std::atan(std::sinh(kPi - 2 * kPi * 201 / 1024)) * 180 / kPi);
  // The side of the slope image, 512 + 2, followed by the method, the exaggeration, the nearest
  // flag and the number of lights.
  expected[52] = 514, expected[53] = 0, expected[54] = 0.7f, expected[55] = 0, expected[56] = 1;
  EXPECT_EQ(f, expected);

  const auto multi = hillshadeTheme(R"({"hillshade-method": "multidirectional",
      "hillshade-illumination-direction": [90, 180], "hillshade-illumination-altitude": 30,
      "hillshade-highlight-color": ["#ff0000"], "resampling": "nearest"})");
  p = HillshadeRenderer::shadeParameters(hillshadeLayer(*multi), kContext, 0.5);
  EXPECT_EQ(p.method, 4);
  EXPECT_EQ(p.lightCount, 2);
  EXPECT_TRUE(p.nearest);
  const auto g = HillshadeRenderer::shadeInputs(p, place, dem, 514);
  // Directions are passed half a turn on: 90° becomes 270° and 180° becomes 360°, which is not
  // reduced to 0.
  const float east = static_cast<float>(kPi / 2 + kPi), south = static_cast<float>(kPi + kPi);
  const float thirty = static_cast<float>(kPi / 6);
  // With two lights the last direction fills the unused places. The single altitude serves all
  // four, and so does the single highlight colour checked next.
  EXPECT_EQ((std::vector<float>(g.begin(), g.begin() + 8)),
            (std::vector<float>{east, south, south, south, thirty, thirty, thirty, thirty}));
  EXPECT_EQ((std::vector<float>(g.begin() + 28, g.begin() + 36)), (std::vector<float>{1, 0, 0, 1, 1, 0, 0, 1}));
  EXPECT_EQ(g[53], 4);
  EXPECT_EQ(g[55], 1);
  EXPECT_EQ(g[56], 2);
}

TEST(HillshadeRenderer, TheBorderComesFromNeighboursOfTheTilesSizeElseFromItsOwnEdge) {
  // Pixel values name where a pixel came from: the tile's own pixels are
  // 10·x + y, the neighbours' 100 + 10·(dx + 1) + (dy + 1).
  QImage own(2, 2, QImage::Format_ARGB32);
  // Each pixel gets its own value, so the result shows which pixel was copied and not just which
  // tile it came from.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) own.setPixel(x, y, qRgb(10 * x + y, 0, 0));
  }
  std::map<Offset, QImage> neighbours;
  // Only these three neighbours exist, with the values 100, 121 and 112. The other sides and
  // corners have to fall back on the tile itself.
  for (Offset o : std::vector<Offset>{{-1, -1}, {1, 0}, {0, 1}}) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgb(100 + 10 * (o.first + 1) + (o.second + 1), 0, 0));
    neighbours[o] = image;
  }
  // Its red of 255 occurs nowhere in the expected table, so using even one pixel of it would fail
  // the test.
  QImage wrongSize(3, 3, QImage::Format_ARGB32);
  wrongSize.fill(qRgb(255, 0, 0));
  neighbours[{-1, 0}] = wrongSize;
  // The callback gives a null pointer for a missing neighbour. The images it points to belong to
  // the map, which outlives the call.
  const QImage b = HillshadeRenderer::bordered(own, [&](int dx, int dy) -> const QImage* {
    auto it = neighbours.find({dx, dy});
    return it == neighbours.end() ? nullptr : &it->second;
  });
  ASSERT_EQ(b.size(), QSize(6, 6));
  ASSERT_EQ(b.format(), QImage::Format_ARGB32);
  const int rows[6][6] = {
      {100, 100, 0, 10, 10, 10},     // top-left from (−1, −1); above the tile its own top row
      {100, 100, 0, 10, 10, 10},
      {0, 0, 0, 10, 121, 121},       // left: wrong-size neighbour ignored; right from (1, 0)
      {1, 1, 1, 11, 121, 121},
      {1, 1, 112, 112, 11, 11},      // below from (0, 1); the missing corners repeat the corner pixel
      {1, 1, 112, 112, 11, 11},
  };
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(qRed(b.pixel(x, y)), rows[y][x]) << x << "," << y;
  }
  // Neither an oblong nor a single pixel can be bordered: both give a null image. The empty
  // callback does not matter here, and for a proper tile it means that no neighbour exists.
  EXPECT_TRUE(HillshadeRenderer::bordered(QImage(3, 2, QImage::Format_ARGB32), nullptr).isNull());
  EXPECT_TRUE(HillshadeRenderer::bordered(QImage(1, 1, QImage::Format_ARGB32), nullptr).isNull());
}

TEST(HillshadePrograms, GradientsOfAPlaneAreItsSlopeTimesTheFactor) {
  // Terrarium heights of a plane rising 3 m per pixel east and 1 m south.
  QImage dem(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y) {
    // In this encoding one step of green is one metre. The largest value is 3 · 7 + 7 = 28, so
    // green does not overflow and red can stay constant.
    for (int x = 0; x < 8; ++x) dem.setPixel(x, y, qRgb(128, 3 * x + y, 0));
  }
  const QImage b = HillshadeRenderer::bordered(dem, nullptr);
  const HillshadePrograms::PrepareInputs in{256, 1, 1.0f / 256, 0, 12, 0.5f};
  const SlopeImage s = programs()->prepare(in, b);
  // A 3 × 3 window fits around all but the outermost pixels, so a bordered side of 12 leaves 10
  // texels.
  ASSERT_EQ(s.side, 10);
  // Inside (texels 2..7, clear of the replicated border): Horn's sums are
  // 8 × 3 and 8 × 1.
  for (int j = 2; j < 8; ++j) {
    for (int i = 2; i < 8; ++i) {
      const std::size_t t = 2 * (static_cast<std::size_t>(j) * 10 + static_cast<std::size_t>(i));
      EXPECT_FLOAT_EQ(s.gradients[t], 12) << i << "," << j;
      EXPECT_FLOAT_EQ(s.gradients[t + 1], 4) << i << "," << j;
    }
  }
  // The texel of the replicated corner sees a flat border beside it.
  EXPECT_FLOAT_EQ(s.gradients[0], 0);
  // Not the declared size, not square, or premultiplied: no gradients.
  EXPECT_EQ(programs()->prepare(HillshadePrograms::PrepareInputs{256, 1, 1, 0, 13, 1}, b).side, 0);
  EXPECT_EQ(programs()->prepare(in, QImage(12, 11, QImage::Format_ARGB32)).side, 0);
  EXPECT_EQ(programs()->prepare(in, b.convertToFormat(QImage::Format_ARGB32_Premultiplied)).side, 0);
}

TEST(HillshadePrograms, EachMethodLightsHandWorkedSlopes) {
  // Light from the west (270°) at 45°, z-factor 1 (exaggeration 0.5), at the
  // equator; gradients rise eastward (+x: a slope facing west, towards the
  // light) or fall (−x: facing away).
  struct Case {
    const char* method;
    float gx;
    QRgb expected;
    // Paint properties that replace the default light direction. Left empty, the light comes from
    // 270°.
    const char* extra = "";
  } cases[] = {
      // standard: transparent on flat ground; 1.25 × 0.8 = 1 is a 45° slope,
      // its shade colour at sin 45° and the accent's 1 − cos 45° beneath.
      {"standard", 0, qRgba(0, 0, 0, 0)},
      {"standard", 0.8f, qRgba(180, 180, 180, 202)},
      {"standard", -0.8f, qRgba(0, 0, 0, 202)},
      // basic: flat ground gets sin 45°; a 45° slope facing the light all of
      // it, facing away none.
      {"basic", 0, qRgba(180, 180, 180, 255)},
      {"basic", 1, qRgba(255, 255, 255, 255)},
      {"basic", -1, qRgba(0, 0, 0, 255)},
      // combined: flat is white; facing away, 1 − (π/2 · π/4) / (π/2)² = 0.5.
      {"combined", 0, qRgba(255, 255, 255, 255)},
      {"combined", 1, qRgba(255, 255, 255, 255)},
      {"combined", -1, qRgba(128, 128, 128, 255)},
      // igor: only slopes turned away darken, by steepness: 1 − 0.5.
      {"igor", 0, qRgba(255, 255, 255, 255)},
      {"igor", 1, qRgba(255, 255, 255, 255)},
      {"igor", -1, qRgba(128, 128, 128, 255)},
      // multidirectional: the light from the west (red highlight) sees it
      // fully, the one from the east (blue shadow) not at all; averaged.
      {"multidirectional", 1, qRgba(128, 0, 128, 255),
       R"(, "hillshade-illumination-direction": [270, 90], "hillshade-shadow-color": ["#000000", "#0000ff"],
          "hillshade-highlight-color": ["#ff0000", "#ffffff"])"},
  };
  for (const auto& c : cases) {
    const std::string extra = *c.extra ? c.extra : R"(, "hillshade-illumination-direction": 270)";
    const auto theme = hillshadeTheme(std::string(R"({"hillshade-method": ")") + c.method +
                                      R"(", "hillshade-illumination-altitude": 45)" + extra + "}");
    const auto p = HillshadeRenderer::shadeParameters(hillshadeLayer(*theme), kContext, 0.5);
    const HillshadeRenderer::Placement place{QRectF(0, 0, 256, 256), QPointF(0, 0), 1.0 / 256};
    // Row 2048 of 4096 begins at the equator, so the latitude correction is practically 1 and the
    // slopes can be worked by hand. The 3 is the side of the constant slope image.
    const auto in = HillshadeRenderer::shadeInputs(p, place, TileKey(12, 0, 2048), 3);
    QImage out(1, 1, QImage::Format_ARGB32_Premultiplied);
    // One pixel in the middle of the tile is enough, since the slope is the same everywhere.
    programs()->shade(in, constantSlopes(c.gx, 0), QPoint(128, 128), 1, out);
    const QRgb got = out.pixel(0, 0);
    // One step of tolerance for rounding: half of 255, for one, lies between 127 and 128.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    EXPECT_TRUE(near(qRed(got), qRed(c.expected)) && near(qGreen(got), qGreen(c.expected)) &&
                near(qBlue(got), qBlue(c.expected)) && near(qAlpha(got), qAlpha(c.expected)))
        << c.method << " " << c.gx << ": got " << std::hex << got << " expected " << c.expected;
  }
}

// Rows are shaded in passes over whole rows: every pixel of a wide image,
// with varied slopes (a NaN among them) and bilinear sampling, is the pixel
// a one-pixel image at its place gets.
TEST(HillshadePrograms, AWideRowGivesEachPixelWhatItGetsAlone) {
  SlopeImage slopes;
  slopes.side = 9;
  for (int k = 0; k < 81; ++k) {
    slopes.gradients.push_back(std::sin(k * 0.7f) * 2);
    // Index 40 = 4 · 9 + 4 is the middle texel. Only its y gradient is NaN, and bilinear sampling
    // spreads that to the pixels that blend with it.
    slopes.gradients.push_back(k == 40 ? std::numeric_limits<float>::quiet_NaN() : std::cos(k * 1.3f) * 3);
  }
  for (const char* method : {"standard", "basic", "combined", "igor", "multidirectional"}) {
    const auto theme = hillshadeTheme(std::string(R"({"hillshade-method": ")") + method +
                                      R"(", "hillshade-illumination-direction": [300, 30, 150], "hillshade-accent-color": "#804020"})");
    const auto p = HillshadeRenderer::shadeParameters(hillshadeLayer(*theme), kContext, 0.6);
    const HillshadeRenderer::Placement place{QRectF(0, 0, 256, 256), QPointF(0, 0), 1.0 / 256};
    const auto in = HillshadeRenderer::shadeInputs(p, place, TileKey(12, 0, 2048), 9);
    // 7 device pixels per DEM pixel of the 7-pixel tile (49 across it).
    QImage wide(45, 3, QImage::Format_ARGB32_Premultiplied);
    // The image covers columns 3 to 47 and rows 20 to 22 of the 49 device pixels. The middle DEM
    // pixel begins at 3 · 7 = 21, so these rows reach the NaN texel as well as ordinary ones.
    programs()->shade(in, slopes, QPoint(3, 20), 49.0 / 256, wide);
    int differing = 0;
    for (int y = 0; y < wide.height(); ++y) {
      for (int x = 0; x < wide.width(); ++x) {
        QImage alone(1, 1, QImage::Format_ARGB32_Premultiplied);
        // The origin moves by the pixel's place in the wide image, so both calls sample the same
        // point. Exact equality is asked for, without any tolerance.
        programs()->shade(in, slopes, QPoint(3 + x, 20 + y), 49.0 / 256, alone);
        differing += alone.pixel(0, 0) != wide.pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << method;
  }
}

TEST(HillshadePrograms, NotANumberAnywhereDrawsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const char* method : {"standard", "basic", "combined", "igor", "multidirectional"}) {
    const auto theme = hillshadeTheme(std::string(R"({"hillshade-method": ")") + method + "\"}");
    const auto p = HillshadeRenderer::shadeParameters(hillshadeLayer(*theme), kContext, 0.5);
    const HillshadeRenderer::Placement place{QRectF(0, 0, 256, 256), QPointF(0, 0), 1.0 / 256};
    auto in = HillshadeRenderer::shadeInputs(p, place, TileKey(12, 0, 2048), 3);
    QImage out(2, 2, QImage::Format_ARGB32_Premultiplied);
    // Only the x gradient is NaN and the y gradient is an ordinary 0.5: one bad component is
    // enough to leave the pixel transparent.
    programs()->shade(in, constantSlopes(nan, 0.5f), QPoint(0, 0), 1, out);
    EXPECT_EQ(out.pixel(0, 0), 0u) << method;
    // Entry 48 is the horizontal step through the DEM for each display pixel, so a NaN in it
    // reaches each position computed from it.
    in[48] = nan;  // the DEM position itself
    programs()->shade(in, constantSlopes(0.5f, 0.5f), QPoint(0, 0), 1, out);
    EXPECT_EQ(qAlpha(out.pixel(1, 1)), qAlpha(out.pixel(0, 0))) << method;
  }
}

TEST(HillshadePrograms, NearestSamplingRepeatsEachDemPixelOverItsDevicePixels) {
  auto f = demFixture("hill-mapbox", DemEncoding::mapbox(), TileKey(12, 1000, 2048));
  const auto nearest = hillshadeTheme(R"({"hillshade-method": "basic", "resampling": "nearest"})");
  const auto linear = hillshadeTheme(R"({"hillshade-method": "basic"})");
  programs();
  // The 128-pixel DEM at ratio 0.5 (one device pixel per DEM pixel) and at
  // ratio 2 (four per DEM pixel).
  const QImage one = drawTile(*nearest, f.data, 0.5);
  const QImage four = drawTile(*nearest, f.data, 2);
  ASSERT_EQ(one.size(), QSize(128, 128));
  ASSERT_EQ(four.size(), QSize(512, 512));
  int differing = 0;
  for (int y = 0; y < 512; ++y) {
    // At ratio 2 each DEM pixel covers 4 × 4 device pixels, so dividing by 4 finds its pixel in
    // the small image. One blended pixel along a block's edge would already count.
    for (int x = 0; x < 512; ++x) differing += four.pixel(x, y) != one.pixel(x / 4, y / 4);
  }
  EXPECT_EQ(differing, 0);
  // Linear sampling lands on the texel centres at one pixel per DEM pixel.
  EXPECT_EQ(drawTile(*linear, f.data, 0.5), one);
}

TEST(HillshadePrograms, BasicCombinedAndIgorGreysMatchGdaldem) {
  std::ifstream in(kFixtures + "cases.json");
  const auto cases = nlohmann::json::parse(in);
  // The fixture's key comes from the same description as its parameters, because the slopes depend
  // on the tile's zoom and latitude.
  const TileKey key(cases["tile"]["z"].get<int>(), cases["tile"]["x"].get<int>(), cases["tile"]["y"].get<int>());
  programs();
  for (const auto& surface : cases["surfaces"]) {
    for (const auto& encodingName : cases["encodings"]) {
      const std::string name = surface.get<std::string>() + "-" + encodingName.get<std::string>();
      const DemEncoding encoding = encodingName == "mapbox" ? DemEncoding::mapbox() : DemEncoding::terrarium();
      auto f = demFixture(name, encoding, key);
      for (const auto& method : cases["methods"]) {
        // Direction, altitude and exaggeration are written back as the JSON they were read as. The
        // transparent accent keeps any tint out of the greys.
        const auto theme = hillshadeTheme(R"({"hillshade-method": ")" + method.get<std::string>() +
                                          R"(", "hillshade-illumination-direction": )" +
                                          cases["direction"].dump() + R"(, "hillshade-illumination-altitude": )" +
                                          cases["altitude"].dump() + R"(, "hillshade-exaggeration": )" +
                                          cases["exaggeration"].dump() + R"js(, "hillshade-accent-color": "rgba(0,0,0,0)"})js");
        // Ratio 0.5 gives one device pixel for each pixel of a 128-pixel DEM, so the two images
        // can be compared pixel by pixel, without resampling.
        const QImage ours = drawTile(*theme, f.data, 0.5);
        const QImage grey = QImage(QString::fromStdString(kFixtures + name + "-" + method.get<std::string>() + ".png"))
                                .convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(ours.size(), grey.size()) << name;
        int within = 0, worst = 0;
        for (int y = 0; y < grey.height(); ++y) {
          for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = ours.pixel(x, y);
            const int difference = std::abs(qRed(p) - grey.constScanLine(y)[x]);
            worst = std::max(worst, difference);
            // A pixel counts only if it is at most 3 steps off, fully opaque and a neutral grey.
            // The worst difference does not decide anything; it is reported when the test fails.
            within += difference <= 3 && qAlpha(p) == 255 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
          }
        }
        // One pixel in a hundred may be off. For 128 × 128 that asks for 16220 of 16384.
        EXPECT_GE(within, grey.width() * grey.height() * 99 / 100)
            << name << " " << method.get<std::string>() << ", worst difference " << worst;
      }
    }
  }
}

TEST(HillshadeRenderer, PaintDrawsNothingWithoutEncodingDemOrExaggeration) {
  programs();
  auto f = demFixture("cone-mapbox", DemEncoding::mapbox(), TileKey(12, 1000, 2048));
  const auto theme = hillshadeTheme(R"({"hillshade-method": "basic"})");
  PictureRecorder recorder;
  // The complete data do draw. Each case below changes one thing in a copy of them or in the
  // theme, so a false result can be put down to that change.
  EXPECT_TRUE(HillshadeRenderer::paint(recorder, hillshadeLayer(*theme), f.data, kContext, 1));

  auto noEncoding = f.data;
  noEncoding.demEncodings.clear();
  EXPECT_FALSE(HillshadeRenderer::paint(recorder, hillshadeLayer(*theme), noEncoding, kContext, 1));
  auto noDem = f.data;
  noDem.rasters.clear();
  EXPECT_FALSE(HillshadeRenderer::paint(recorder, hillshadeLayer(*theme), noDem, kContext, 1));
  auto notSquare = f.data;
  // The map holds a shared pointer, so copying the data does not copy the raster. Without a raster
  // of its own, the crop would also alter the fixture that the cases below still use.
  auto raster = std::make_shared<RasterTile>(*notSquare.rasters["dem"]);
  raster->image = raster->image.copy(0, 0, 128, 100);
  notSquare.rasters["dem"] = raster;
  EXPECT_FALSE(HillshadeRenderer::paint(recorder, hillshadeLayer(*theme), notSquare, kContext, 1));
  // A negative exaggeration counts as none, the same as 0; it does not turn the relief inside out.
  for (const char* exaggeration : {"0", "-1"}) {
    const auto flat = hillshadeTheme(std::string(R"({"hillshade-exaggeration": )") + exaggeration + "}");
    EXPECT_FALSE(HillshadeRenderer::paint(recorder, hillshadeLayer(*flat), f.data, kContext, 1)) << exaggeration;
  }
}

TEST(HillshadeRenderer, DeeperDemTilesEachShadeTheirSquare) {
  programs();
  // Four z13 DEM tiles drawn into their z12 parent: each fills a quarter.
  const auto base = demFixture("plane-terrarium", DemEncoding::terrarium(), TileKey(12, 1000, 2048));
  DisplayTileData data;
  data.key = TileKey(12, 1000, 2048);
  data.demEncodings = base.data.demEncodings;
  for (int i = 0; i < 4; ++i) {
    auto raster = std::make_shared<RasterTile>(*base.data.rasters.at("dem"));
    // The children of column 1000, row 2048 are columns 2000 and 2001 and rows 4096 and 4097, so i
    // runs from the upper left to the lower right quarter.
    raster->key = TileKey(13, 2000 + i % 2, 4096 + i / 2);
    if (i == 3) raster->image = QImage();  // missing data leaves its quarter empty
    data.descendantRasters["dem"].push_back(raster);
  }
  const auto theme = hillshadeTheme(R"({"hillshade-method": "basic"})");
  const QImage image = drawTile(*theme, data, 1);
  EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);
  EXPECT_EQ(qAlpha(image.pixel(200, 10)), 255);
  EXPECT_EQ(qAlpha(image.pixel(10, 200)), 255);
  EXPECT_EQ(qAlpha(image.pixel(200, 200)), 0);
  // The last pixel of the first quarter and the first pixel of the empty one: the squares meet at
  // 128 with no gap and no overlap.
  EXPECT_EQ(qAlpha(image.pixel(127, 127)), 255);
  EXPECT_EQ(qAlpha(image.pixel(128, 128)), 0);
}

TEST(HillshadeGoldens, EachMethodAtRatioOneAndTwo) {
  programs();
  const auto f = demFixture("hill-mapbox", DemEncoding::mapbox(), TileKey(12, 1000, 2048));
  const char* colours = R"js("hillshade-shadow-color": "#3d2e1f", "hillshade-highlight-color": "rgba(255, 250, 230, 0.9)",
      "hillshade-accent-color": "#6b3a2a")js";
  for (const char* method : {"standard", "basic", "combined", "igor", "multidirectional"}) {
    // The object stays open at this point, in this form and in the multidirectional one. The
    // exaggeration added further down closes it for both.
    std::string paint = std::string(R"({"hillshade-method": ")") + method + "\", " + colours;
    if (std::string(method) == "multidirectional") {
      // The lists differ in length on purpose of the drawing: three directions, two altitudes, two
      // shadow colours and three highlights. The last entry of a shorter list also serves the
      // lights after it.
      paint = R"({"hillshade-method": "multidirectional", "hillshade-illumination-direction": [315, 45, 180],
          "hillshade-illumination-altitude": [45, 30], "hillshade-shadow-color": ["#3d2e1f", "#1f2e3d"],
          "hillshade-highlight-color": ["#fff2d9", "#d9ecff", "#ffffff"], "hillshade-accent-color": "#6b3a2a")";
    }
    const auto theme = hillshadeTheme(paint + ", \"hillshade-exaggeration\": 0.6}");
    for (int ratio : {1, 2}) {
      tilevane::testing::expectGoldenImage(drawTile(*theme, f.data, ratio),
                                 kFixtures + "goldens/" + method + "@" + std::to_string(ratio) + "x.png");
    }
  }
}
