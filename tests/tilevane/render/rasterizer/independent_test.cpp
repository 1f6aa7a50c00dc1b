// Our tiles against an independent renderer's (OpenLayers with
// ol-mapbox-style on Canvas 2D in headless Chromium, made by
// tools/oracles/render_independent_reference.mjs and committed).
//
// The comparison is per channel: a pixel differs when any of its four
// premultiplied channels is more than 8/255 off. That sees the faint fills of
// the street style (its buildings at z15, #f2eae2 on #f8f4f0, differ from the
// background by 14 in blue; its parks by 40), which a coarser threshold would
// take for background. The two renderers still differ along edges
// (antialiasing, curve flattening), so each fixture has a budget: the share
// measured when the references were made plus a margin of 0.1 % of the
// pixels, so a change of our drawing that moves more than a thin line of
// pixels fails.
//
// What the other renderer does not draw as we do (departures.json) is left
// out on both sides, and each departure has a check of its own below that
// our drawing does what the property says.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>

#include <QImage>

#include "rasterizer_test_support.h"
#include "render_fixtures.h"

using namespace tilevane;
using namespace tilevane::testing;

namespace {

constexpr int kThreshold = 8;      // per channel, of 255
constexpr double kMargin = 0.001;  // share of the pixels above the measured one

struct Fixture {
  std::string name;
  std::string style;
  std::string tile;
  std::string source;
  TileKey tileKey;
  TileKey display;
  double measured[2];  // share of differing pixels at ratio 1 and 2 when the references were made
};

const std::vector<Fixture>& fixtures() {
  static const std::vector<Fixture> all{
      {"area", "styles/area.json", "painters.mvt", "s", TileKey(1, 0, 0), TileKey(1, 0, 0), {0.0265, 0.0079}},
      {"line", "styles/line.json", "painters.mvt", "s", TileKey(1, 0, 0), TileKey(1, 0, 0), {0.0132, 0.0063}},
      {"circle", "styles/circle.json", "painters.mvt", "s", TileKey(1, 0, 0), TileKey(1, 0, 0), {0.0153, 0.0124}},
      {"sanfrancisco", "real/bright-v9.json", "real/sanfrancisco-15-5238-12666.mvt", "mapbox",
       TileKey(15, 5238, 12666), TileKey(16, 10477, 25332), {0.0051, 0.0077}},
  };
  return all;
}

const Fixture& fixtureNamed(const std::string& name) {
  for (const Fixture& f : fixtures()) {
    if (f.name == name) return f;
  }
  throw std::runtime_error("no fixture " + name);
}

const Json& departures() {
  static const Json list = readRenderJson(kRenderFixtures + "independent/departures.json")["departures"];
  return list;
}

Json& layerNamed(Json& style, const std::string& id) {
  for (Json& layer : style["layers"]) {
    if (layer.value("id", "") == id) return layer;
  }
  throw std::runtime_error("no layer " + id);
}

void removeProperty(Json& layer, const std::string& property) {
  for (const char* section : {"paint", "layout"}) {
    if (layer.contains(section)) layer[section].erase(property);
  }
}

void setPaint(Json& layer, const std::string& property, Json value) { layer["paint"][property] = std::move(value); }

// The fixture's style without what the departures leave out.
Json comparable(Json style, const std::string& fixture) {
  Json layers = Json::array();
  for (Json layer : style["layers"]) {
    bool keep = true;
    for (const Json& d : departures()) {
      if (d["fixture"] != fixture) continue;
      const bool names = d.value("layer", "") == layer.value("id", "") || d.value("type", "") == layer.value("type", "");
      if (!names) continue;
      if (d.contains("property")) {
        removeProperty(layer, d["property"]);
      } else {
        keep = false;
      }
    }
    if (keep) layers.push_back(layer);
  }
  style["layers"] = layers;
  return style;
}

// The style with only the named layer (and no background).
Json onlyLayer(const Json& style, const std::string& id) {
  Json out = style;
  Json copy = style;
  out["layers"] = Json::array({layerNamed(copy, id)});
  return out;
}

QImage draw(const Fixture& f, const Json& style, int ratio) {
  const auto theme = ThemeReader().read(style);
  DisplayTileData data;
  data.key = f.display;
  data.sources[f.source] = renderFixtureTile(f.tile, f.tileKey);
  const int n = static_cast<int>(theme->layers().size());
  std::vector<PicturePtr> slices;
  for (int next = 0; next < n;) {
    auto slice = TileRasterizer::recordSlice(data, n, true, next, nullptr, nullptr, ratio,
                                             static_cast<double>(f.display.z() - 1), *theme);
    if (slice.picture) slices.push_back(slice.picture);
    next = slice.nextLayer;
  }
  return TileRasterizer::toImage(TileRasterizer::compose(std::move(slices)), ratio);
}

int channelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

double shareOverThreshold(const QImage& ours, const QImage& theirs) {
  std::int64_t count = 0;
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) count += channelDistance(ours.pixel(x, y), theirs.pixel(x, y)) > kThreshold;
  }
  return static_cast<double>(count) / (static_cast<double>(ours.width()) * ours.height());
}

// ---- masks for the departures' checks -------------------------------------------------------

struct Mask {
  int width = 0, height = 0;
  std::vector<char> bits;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x]; }
  int count() const { return static_cast<int>(std::count(bits.begin(), bits.end(), 1)); }
};

// Pixels of a layer drawn alone that carry ink.
Mask painted(const QImage& image) {
  Mask m{image.width(), image.height(), std::vector<char>(image.width() * image.height(), 0)};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) m.bits[y * m.width + x] = qAlpha(image.pixel(x, y)) > 16;
  }
  return m;
}

Mask grown(const Mask& m, int by) {
  Mask out{m.width, m.height, std::vector<char>(m.bits.size(), 0)};
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      if (!m.at(x, y)) continue;
      for (int dy = -by; dy <= by; ++dy) {
        for (int dx = -by; dx <= by; ++dx) {
          if (x + dx >= 0 && y + dy >= 0 && x + dx < m.width && y + dy < m.height) {
            out.bits[(y + dy) * m.width + x + dx] = 1;
          }
        }
      }
    }
  }
  return out;
}

// How many pixels of `a` are (in) or are not (outside) in `b`.
int countIn(const Mask& a, const Mask& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.bits.size(); ++i) n += a.bits[i] && b.bits[i];
  return n;
}
int countOutside(const Mask& a, const Mask& b) { return a.count() - countIn(a, b); }

std::int64_t ink(const QImage& image) {
  std::int64_t sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
  }
  return sum;
}

// Pixels between a tenth and nine tenths of the image's strongest alpha.
int halfTransparent(const QImage& image) {
  int strongest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
  }
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(image.pixel(x, y));
      n += a * 10 > strongest && a * 10 < strongest * 9;
    }
  }
  return n;
}

// ---- the checks -------------------------------------------------------------

struct Departure {
  const Fixture& fixture;
  Json style;  // the fixture's whole style
  std::string layer;
  std::string property;
  int ratio;
};

// The layer drawn alone, changed by `change`.
QImage layerDrawn(const Departure& d, const std::function<void(Json&)>& change = {}) {
  Json style = onlyLayer(d.style, d.layer);
  if (change) change(style["layers"][0]);
  return draw(d.fixture, style, d.ratio);
}

// The property moves the layer by its offset, in pixels: drawn with it, the
// layer is the layer drawn without it, shifted.
void checkTranslate(const Departure& d) {
  const QImage with = layerDrawn(d);
  const QImage without = layerDrawn(d, [&](Json& l) { removeProperty(l, d.property); });
  Json style = d.style;
  const Json shift = layerNamed(style, d.layer)["paint"][d.property];
  const int dx = static_cast<int>(shift[0].get<double>() * d.ratio), dy = static_cast<int>(shift[1].get<double>() * d.ratio);
  int compared = 0, differing = 0, inked = 0;
  for (int y = std::max(0, dy); y < with.height() && y - dy < with.height(); ++y) {
    for (int x = std::max(0, dx); x < with.width() && x - dx < with.width(); ++x) {
      const QRgb moved = without.pixel(x - dx, y - dy);
      ++compared;
      inked += qAlpha(moved) > 16;
      differing += channelDistance(with.pixel(x, y), moved) > 2;
    }
  }
  EXPECT_GT(inked, 100) << "nothing of the layer to compare";
  EXPECT_LE(differing, compared / 1000) << "drawn with " << d.property << ", the layer is not the layer moved by ("
                                        << dx << ", " << dy << ")";
}

// Blur fades the shape from its edge inwards: it stays within the sharp
// shape (one pixel of antialiasing aside), carries less ink, and far more of
// its pixels are half transparent.
void checkBlur(const Departure& d) {
  const QImage blurred = layerDrawn(d);
  const QImage sharp = layerDrawn(d, [&](Json& l) { removeProperty(l, d.property); });
  const Mask b = painted(blurred);
  ASSERT_GT(b.count(), 100);
  EXPECT_LE(countOutside(b, grown(painted(sharp), 1)), b.count() / 200) << "the blur spreads beyond the shape";
  EXPECT_LE(ink(blurred), ink(sharp) * 95 / 100) << "the blur does not fade";
  EXPECT_GE(halfTransparent(blurred), 3 * halfTransparent(sharp) / 2) << "the blur has no ramp";
}

// line-offset moves the line sideways by its offset: it lies inside the band
// |offset| + width / 2 around the geometry and off the band that its own
// width leaves free around it (dashes taken off, so that only the offset
// differs).
void checkOffset(const Departure& d) {
  Json style = d.style;
  Json& layer = layerNamed(style, d.layer);
  const double offset = std::abs(layer["paint"][d.property].get<double>());
  const double width = layer["paint"]["line-width"].get<double>();
  const auto plain = [&](Json& l) { removeProperty(l, "line-dasharray"); };
  const Mask shifted = painted(layerDrawn(d, plain));
  const Mask outer = painted(layerDrawn(d, [&](Json& l) {
    plain(l);
    removeProperty(l, d.property);
    setPaint(l, "line-width", 2 * offset + width + 2);
  }));
  const Mask inner = painted(layerDrawn(d, [&](Json& l) {
    plain(l);
    removeProperty(l, d.property);
    setPaint(l, "line-width", std::max(0.0, 2 * offset - width - 2));
  }));
  ASSERT_GT(shifted.count(), 100);
  EXPECT_LE(countOutside(shifted, outer), shifted.count() / 100) << "the offset line strays beyond its band";
  EXPECT_LE(countIn(shifted, inner), shifted.count() / 100) << "the offset line still covers its geometry";
}

// line-gap-width opens a gap of that width in the middle of the line: the
// casing keeps off a line narrower than the gap and stays within one as wide
// as the gap and both casings.
void checkGap(const Departure& d) {
  Json style = d.style;
  const Json gap = layerNamed(style, d.layer)["paint"][d.property];
  const double width = layerNamed(style, d.layer)["paint"]["line-width"].get<double>();
  const Mask casing = painted(layerDrawn(d));
  const Mask inner = painted(layerDrawn(d, [&](Json& l) {
    removeProperty(l, d.property);
    setPaint(l, "line-width", Json::array({"max", 0, Json::array({"-", gap, 2})}));
  }));
  const Mask outer = painted(layerDrawn(d, [&](Json& l) {
    removeProperty(l, d.property);
    setPaint(l, "line-width", Json::array({"+", gap, 2 * width + 2}));
  }));
  ASSERT_GT(casing.count(), 100);
  ASSERT_GT(inner.count(), 100);
  EXPECT_LE(countIn(casing, inner), casing.count() / 100) << "the casing covers its gap";
  EXPECT_LE(countOutside(casing, outer), casing.count() / 100) << "the casing strays beyond the gap and its width";
}

// The stroke lies outside the circle's radius: within radius + stroke, and
// the fill inside the radius is what it is without a stroke.
void checkStrokeOutside(const Departure& d) {
  Json style = d.style;
  const Json radius = layerNamed(style, d.layer)["paint"]["circle-radius"];
  const double stroke = layerNamed(style, d.layer)["paint"][d.property].get<double>();
  const QImage with = layerDrawn(d);
  const QImage fill = layerDrawn(d, [&](Json& l) { removeProperty(l, d.property); });
  const Mask outer = painted(layerDrawn(d, [&](Json& l) {
    removeProperty(l, d.property);
    setPaint(l, "circle-radius", Json::array({"+", radius, stroke + 1}));
  }));
  const Mask inner = painted(layerDrawn(d, [&](Json& l) {
    removeProperty(l, d.property);
    setPaint(l, "circle-radius", Json::array({"max", 0, Json::array({"-", radius, 1})}));
  }));
  const Mask stroked = painted(with);
  EXPECT_LE(countOutside(stroked, outer), stroked.count() / 100) << "the stroke reaches beyond radius + width";
  int covered = 0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (inner.at(x, y)) covered += channelDistance(with.pixel(x, y), fill.pixel(x, y)) > 2;
    }
  }
  ASSERT_GT(inner.count(), 100);
  EXPECT_LE(covered, inner.count() / 100) << "the stroke covers the inside of the circle";
}

// Overlapping extrusions of one layer blend once: where two overlap, the
// layer shows one of them as it looks alone, not one over the other.
void checkOverlapsBlendOnce(const Departure& d) {
  const QImage all = layerDrawn(d);
  const auto only = [&](const char* op) {
    return layerDrawn(d, [&](Json& l) {
      l["filter"] = Json::array({"all", Json::array({"==", Json::array({"get", "class"}), "building"}),
                                 Json::array({op, Json::array({"get", "k"}), 1})});
    });
  };
  const QImage first = only("=="), second = only("!=");
  const Mask both = [&] {
    Mask a = painted(first);
    const Mask b = painted(second);
    for (std::size_t i = 0; i < a.bits.size(); ++i) a.bits[i] = a.bits[i] && b.bits[i];
    return a;
  }();
  ASSERT_GT(both.count(), 50) << "the fixture has no overlap";
  int blendedTwice = 0;
  for (int y = 0; y < all.height(); ++y) {
    for (int x = 0; x < all.width(); ++x) {
      if (!both.at(x, y)) continue;
      const QRgb p = all.pixel(x, y);
      blendedTwice += channelDistance(p, first.pixel(x, y)) > 2 && channelDistance(p, second.pixel(x, y)) > 2;
    }
  }
  EXPECT_LE(blendedTwice, both.count() / 100);
}

// The tile rasterizer leaves labels to the label layer: symbol layers draw
// nothing on the tile.
void checkNotDrawnByTiles(const Departure& d, const std::string& type) {
  Json style = d.style;
  Json layers = Json::array();
  for (const Json& layer : style["layers"]) {
    if (layer.value("type", "") == type) layers.push_back(layer);
  }
  ASSERT_FALSE(layers.empty());
  style["layers"] = layers;
  EXPECT_EQ(ink(draw(d.fixture, style, d.ratio)), 0);
}

}  // namespace

TEST(RenderIndependentComparison, OurTilesLookLikeTheOtherRenderersWithinTheirMeasuredBudget) {
  for (const Fixture& f : fixtures()) {
    const Json style = comparable(readRenderJson(kRenderFixtures + f.style), f.name);
    for (int ratio : {1, 2}) {
      const QImage ours = draw(f, style, ratio);
      const QImage theirs =
          QImage(QString::fromStdString(kRenderFixtures + "independent/" + f.name + "@" + std::to_string(ratio) + "x.png"))
              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      ASSERT_EQ(theirs.size(), ours.size()) << f.name;
      const double share = shareOverThreshold(ours, theirs);
      const double budget = f.measured[ratio - 1] + kMargin;
      RecordProperty(f.name + "@" + std::to_string(ratio) + "x", std::to_string(share));
      std::cout << f.name << "@" << ratio << "x differs on " << share * 100 << " % of pixels (budget "
                << budget * 100 << " %)\n";
      EXPECT_LE(share, budget) << f.name << " at ratio " << ratio;
    }
  }
}

TEST(RenderIndependentComparison, EachDepartureIsCheckedOnItsOwn) {
  const std::map<std::string, std::function<void(const Departure&)>> checks{
      {"translate", checkTranslate}, {"blur", checkBlur},           {"offset", checkOffset},
      {"gap", checkGap},             {"strokeOutside", checkStrokeOutside}, {"overlapsBlendOnce", checkOverlapsBlendOnce},
  };
  ASSERT_FALSE(departures().empty());
  for (const Json& entry : departures()) {
    const Fixture& f = fixtureNamed(entry["fixture"]);
    const std::string check = entry["check"];
    SCOPED_TRACE(f.name + " " + entry.value("layer", entry.value("type", "")) + " " + entry.value("property", "") +
                 ": " + check);
    for (int ratio : {1, 2}) {
      SCOPED_TRACE("ratio " + std::to_string(ratio));
      const Departure d{f, readRenderJson(kRenderFixtures + f.style), entry.value("layer", ""),
                        entry.value("property", ""), ratio};
      if (check == "notDrawnByTiles") {
        checkNotDrawnByTiles(d, entry["type"]);
      } else if (const auto it = checks.find(check); it != checks.end()) {
        it->second(d);
      } else {
        ADD_FAILURE() << "no check named " << check;
      }
    }
  }
}
