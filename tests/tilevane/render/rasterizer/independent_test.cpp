// Our tiles against an independent renderer's (OpenLayers with
// ol-mapbox-style on Canvas 2D in headless Chromium, made by
// tools/oracles/render_independent_reference.mjs and committed). The two
// differ in antialiasing, curve flattening and colour rounding, so the test
// is loose: it counts pixels that differ clearly (by more than 48/255 in a
// channel) and allows a small share per case. What the other renderer does
// not draw as we do is left out on both sides (departures.json).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include <QImage>

#include "rasterizer_test_support.h"
#include "render_fixtures.h"

using namespace tilevane;
using namespace tilevane::testing;

namespace {

Json comparable(Json style, const Json& departures) {
  const Json none = Json::object();
  const Json& dropLayers = departures.contains("dropLayers") ? departures["dropLayers"] : none;
  const Json& dropTypes = departures.contains("dropTypes") ? departures["dropTypes"] : none;
  const Json& dropProperties = departures.contains("dropProperties") ? departures["dropProperties"] : none;
  Json layers = Json::array();
  for (auto layer : style["layers"]) {
    const std::string id = layer.value("id", "");
    if (dropLayers.contains(id) || dropTypes.contains(layer.value("type", ""))) continue;
    if (dropProperties.contains(id)) {
      for (const auto& [property, why] : dropProperties[id].items()) {
        if (layer.contains("paint")) layer["paint"].erase(property);
        if (layer.contains("layout")) layer["layout"].erase(property);
      }
    }
    layers.push_back(layer);
  }
  style["layers"] = layers;
  return style;
}

QImage draw(const Theme& theme, const DisplayTileData& data, double zoom, double ratio) {
  const int n = static_cast<int>(theme.layers().size());
  std::vector<PicturePtr> slices;
  for (int next = 0; next < n;) {
    auto slice = TileRasterizer::recordSlice(data, n, true, next, nullptr, nullptr, ratio, zoom, theme);
    if (slice.picture) slices.push_back(slice.picture);
    next = slice.nextLayer;
  }
  return TileRasterizer::toImage(TileRasterizer::compose(std::move(slices)), ratio);
}

double clearlyDifferingShare(const QImage& ours, const QImage& theirs) {
  std::int64_t count = 0;
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) {
      const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48 ||
          std::abs(qBlue(a) - qBlue(b)) > 48 || std::abs(qAlpha(a) - qAlpha(b)) > 48) {
        ++count;
      }
    }
  }
  return static_cast<double>(count) / (static_cast<double>(ours.width()) * ours.height());
}

struct Case {
  std::string name;
  std::string style;
  std::string tile;
  std::string source;
  TileKey tileKey;
  TileKey display;
  double limit;  // share of clearly differing pixels allowed
};

}  // namespace

TEST(RenderIndependentComparison, OurTilesLookLikeTheOtherRenderers) {
  const Json departures = readRenderJson(kRenderFixtures + "independent/departures.json");
  const std::vector<Case> cases{
      {"area", "styles/area.json", "painters.mvt", "s", TileKey(1, 0, 0), TileKey(1, 0, 0), 0.02},
      {"line", "styles/line.json", "painters.mvt", "s", TileKey(1, 0, 0), TileKey(1, 0, 0), 0.02},
      // Strokes lie differently there (see departures.json).
      {"circle", "styles/circle.json", "painters.mvt", "s", TileKey(1, 0, 0), TileKey(1, 0, 0), 0.04},
      {"sanfrancisco", "real/bright-v9.json", "real/sanfrancisco-15-5238-12666.mvt", "mapbox",
       TileKey(15, 5238, 12666), TileKey(16, 10477, 25332), 0.05},
  };
  for (const auto& c : cases) {
    const auto theme = ThemeReader().read(
        comparable(readRenderJson(kRenderFixtures + c.style), departures.contains(c.name) ? departures[c.name] : Json::object()));
    DisplayTileData data;
    data.key = c.display;
    data.sources[c.source] = renderFixtureTile(c.tile, c.tileKey);
    for (int ratio : {1, 2}) {
      const QImage ours = draw(*theme, data, static_cast<double>(c.display.z() - 1), ratio);
      const QImage theirs = QImage(QString::fromStdString(kRenderFixtures + "independent/" + c.name + "@" +
                                                          std::to_string(ratio) + "x.png"))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      ASSERT_EQ(theirs.size(), ours.size()) << c.name;
      const double share = clearlyDifferingShare(ours, theirs);
      RecordProperty(c.name + "@" + std::to_string(ratio) + "x", std::to_string(share));
      std::cout << c.name << "@" << ratio << "x differs clearly on " << share * 100 << " % of pixels\n";
      EXPECT_LE(share, c.limit) << c.name << " at ratio " << ratio;
    }
  }
}
