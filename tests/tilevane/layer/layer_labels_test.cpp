// The layer's labels on virtual time, over a map of city labels: one
// candidate per city laid out per display tile, with a stable id kept while
// the tiles reload in place and released as tiles give their labels up (an
// old level whose labels are not drawn keeps none of its ids); the box
// preview outlining the placed labels only when switched on; and labels
// drawn straight into the frame's image looking as when put down from a
// view image of their own, at device pixel ratios 1 and 2.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <QPainter>
#include <QString>

#include "support/event_loop.h"
#include "tilevane/label/symbol_instance.h"
#include "tilevane/layer/label_box_outline.h"
#include "tilevane/layer/layer_test_support.h"
#include "tilevane/style/sprite_atlas.h"

namespace tilevane {
namespace {

using namespace layer_testing;

// Where the cities lie as a share of the world (0..1 across and down); all
// inside the view at zoom 2 and zoom 3 around lon 0, lat 0.
struct City {
  const char* name;
  double x;
  double y;
};
constexpr City kCities[] = {
    {"Tehran", 0.46, 0.45}, {"Mashhad", 0.55, 0.47}, {"Isfahan", 0.48, 0.53}, {"Shiraz", 0.54, 0.55},
    {"Tabriz", 0.44, 0.56},
};

// The cities' symbol layer as the map's fixture style draws it (a state
// colour so that a theme variant reloads the tiles in place).
std::pair<std::shared_ptr<const Theme>, std::shared_ptr<const Theme>> cityLabelThemes() {
  auto theme = testing::themeOf(R"([{"id": "cities", "type": "symbol", "source": "s", "source-layer": "l",
      "layout": {"text-field": ["get", "name"], "text-font": ["Open Sans Regular"], "text-size": 13,
                 "symbol-sort-key": ["get", "rank"]},
      "paint": {"text-color": ["case", ["==", ["global-state", "dark"], true], "#ffffff", "#263238"]}}])");
  auto variant = std::make_shared<const Theme>(theme->id(), theme->layers(), theme->globalStates(), theme->light());
  return {theme, variant};
}

PreparedTilePtr cityTile(const TileKey& key) {
  std::vector<PreparedFeature> features;
  const double n = std::exp2(static_cast<double>(key.z()));
  int rank = 0;
  for (const City& city : kCities) {
    const double x = (city.x * n - static_cast<double>(key.x())) * 256;
    const double y = (city.y * n - static_cast<double>(key.y())) * 256;
    ++rank;
    if (x < 0 || x >= 256 || y < 0 || y >= 256) continue;
    features.push_back(testing::makeFeature(PreparedGeomType::point, {{static_cast<float>(x), static_cast<float>(y)}},
                                            {{"name", city.name}, {"rank", rank}}));
  }
  if (!features.empty()) return testing::tileOf(key, std::move(features));
  auto empty = std::make_shared<PreparedTile>();
  empty->key = key;
  return empty;
}

void seedCityTiles(LayerHarness& h, std::int64_t z) {
  const std::int64_t n = std::int64_t{1} << z;
  for (std::int64_t x = 0; x < n; ++x) {
    for (std::int64_t y = 0; y < n; ++y) h.store().memoryCache().put(TileKey(z, x, y), cityTile(TileKey(z, x, y)));
  }
}

void settleLabels(LayerHarness& h, const LayerCamera& camera) {
  h.layer->build(camera);
  for (int i = 0; i < 4; ++i) {
    h.frame();
    h.advance(160ms);
  }
  h.frame();
}

// City name → the ids its candidates carry, over the current tiles.
std::map<std::string, std::set<std::int32_t>> cityIds(const VectorTileLayerState& layer) {
  std::map<std::string, std::set<std::int32_t>> ids;
  for (const auto& [key, tile] : layer.currentTiles()) {
    const auto& symbols = tile->symbols();
    if (!symbols) continue;
    EXPECT_EQ(tile->labelIds()->size(), symbols->size()) << key.toString();
    for (std::size_t i = 0; i < symbols->size() && i < tile->labelIds()->size(); ++i) {
      const labels::SymbolInstance& symbol = (*symbols)[i];
      EXPECT_GE(symbol.anchor.x(), -0.5);
      EXPECT_LT(symbol.anchor.x(), 256.5);
      ids[QString::fromStdU16String(symbol.text).toStdString()].insert((*tile->labelIds())[i]);
    }
  }
  return ids;
}

TEST(LayerLabels, EveryCityIsACandidateWithOneIdThatStaysWhileItsTilesReloadInPlace) {
  auto [theme, variant] = cityLabelThemes();
  LayerHarness h(theme);
  auto& layer = h.make();
  seedCityTiles(h, 1);
  settleLabels(h, centreCamera(2));

  const auto ids = cityIds(layer);
  ASSERT_EQ(ids.size(), std::size(kCities));
  std::set<std::int32_t> all;
  for (const City& city : kCities) {
    ASSERT_TRUE(ids.count(city.name)) << city.name;
    EXPECT_EQ(ids.at(city.name).size(), 1u) << city.name << ": one display tile, one id";
    all.insert(*ids.at(city.name).begin());
  }
  EXPECT_EQ(all.size(), std::size(kCities)) << "every city its own id";
  EXPECT_EQ(layer.labelIdentities().idCount(), std::size(kCities));
  EXPECT_TRUE(layer.labelIdentities().invariantsHold());

  // A theme variant reloads every tile in place: laid out again, the same ids.
  VectorLayerOptions next = h.options;
  next.theme = variant;
  layer.updateOptions(next);
  for (int i = 0; i < 3; ++i) {
    h.frame();
    h.advance(160ms);
  }
  EXPECT_EQ(cityIds(layer), ids);
  EXPECT_EQ(layer.labelIdentities().idCount(), std::size(kCities)) << "the old lists released";

  // A small pan keeps the tiles and their ids.
  settleLabels(h, {0.5, 0.5, 2, 0, 256, 256});
  EXPECT_EQ(cityIds(layer), ids);
}

TEST(LayerLabels, IdsAreReleasedAsTilesGiveTheirLabelsUp) {
  auto [theme, variant] = cityLabelThemes();
  LayerHarness h(theme);
  auto& layer = h.make();
  seedCityTiles(h, 1);
  seedCityTiles(h, 2);
  settleLabels(h, centreCamera(2));
  ASSERT_EQ(layer.labelIdentities().idCount(), std::size(kCities));

  // The old level is kept underneath while the new one loads, but with none
  // of its labels drawn it holds none of its ids: what remains is the new
  // level's.
  settleLabels(h, centreCamera(3));
  ASSERT_TRUE(layer.retainedTiles().empty());
  const auto ids = cityIds(layer);
  std::set<std::int32_t> held;
  for (const auto& [name, cityIds] : ids) held.insert(cityIds.begin(), cityIds.end());
  EXPECT_FALSE(held.empty());
  EXPECT_EQ(layer.labelIdentities().idCount(), held.size());
  EXPECT_TRUE(layer.labelIdentities().invariantsHold());

  // Far from every city: each tile that goes releases its ids, and an id no
  // tile holds is forgotten.
  settleLabels(h, {-70, 150, 3, 0, 256, 256});
  EXPECT_TRUE(cityIds(layer).empty());
  EXPECT_EQ(layer.labelIdentities().idCount(), 0u);
}

// Pixels of the outline's colour in the picture.
int outlinePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += c.red() > 180 && c.green() < 80 && c.blue() > 90 && c.blue() < 160 ? 1 : 0;
    }
  }
  return n;
}

TEST(LayerLabels, TheBoxPreviewOutlinesThePlacedLabelsOnlyWhenSwitchedOn) {
  auto [theme, variant] = cityLabelThemes();
  LayerHarness h(theme);
  h.make();
  seedCityTiles(h, 1);
  settleLabels(h, centreCamera(2));
  EXPECT_EQ(outlinePixels(h.paint()), 0);
  LabelBoxOutline::setEnabled(true);
  const QImage outlined = h.paint();
  LabelBoxOutline::setEnabled(false);
  EXPECT_GT(outlinePixels(outlined), 5 * 20) << "five cities, each a box and an anchor dot";
}

// Labels are drawn straight into a frame image when they can be; a painter
// that clips (here to the whole frame) gets them on a view image of their
// own put down over the frame, which gives the same picture. The cities are
// translucent icons (text needs the application's fonts, which these tests
// run without) over a frame whose colours vary.
TEST(LayerLabels, LabelsDrawnIntoTheFrameLookAsWhenPutDownFromTheirOwnImage) {
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    LayerHarness h(testing::themeOf(R"([{"id": "cities", "type": "symbol", "source": "s", "source-layer": "l",
        "layout": {"icon-image": "dot", "icon-allow-overlap": true, "icon-size": 2}}])"));
    QImage dotImage(12, 12, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) dotImage.setPixel(x, y, qPremultiply(qRgba(200, 40 + 10 * x, 90, 60 + 15 * y)));
    }
    Sprite dot;
    dot.width = dot.height = 12;
    h.options.sprites = std::make_shared<const SpriteAtlas>(dotImage, SpriteMap{{"dot", dot}}, 1, "sheet");
    h.make().setDevicePixelRatio(ratio);
    seedCityTiles(h, 1);
    settleLabels(h, centreCamera(2));
    // The labels are placed on a worker thread and fade in.
    ASSERT_TRUE(orvanta::testing::processEventsUntil([&] {
      h.advance(100ms);
      h.frame();
      return !h.layer->labelPainter().placementPending() && h.layer->drawnLabelIds().size() == 5 &&
             !h.layer->labelPainter().hasActiveFades();
    }));
    QImage under(QSize(256, 256) * ratio, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < under.height(); ++y) {
      for (int x = 0; x < under.width(); ++x) under.setPixel(x, y, qRgba(x % 256, y % 256, 128, 255));
    }
    under.setDevicePixelRatio(ratio);
    const auto paintOver = [&](bool clipped) {
      QImage frame = under.copy();
      QPainter painter(&frame);
      if (clipped) painter.setClipRect(QRectF(0, 0, 256, 256));
      h.layer->paint(painter);
      return frame;
    };
    const QImage direct = paintOver(false);
    const QImage composed = paintOver(true);
    ASSERT_EQ(composed.size(), direct.size());
    int changed = 0;
    for (int y = 0; y < direct.height(); ++y) {
      for (int x = 0; x < direct.width(); ++x) changed += direct.pixel(x, y) != under.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(changed, 5 * 24 * 24 * ratio * ratio / 2) << "the five cities' icons are drawn";
    EXPECT_EQ(direct, composed);
  }
}

}  // namespace
}  // namespace tilevane
