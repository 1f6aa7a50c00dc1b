/*
 * Draws the hillshade of one display tile from its elevation rasters. paint() drives the rest: it
 * evaluates the layer's properties once, then for each DEM tile builds a bordered copy, has it
 * turned into gradients, works out where the tile lies on the display tile, and shades and draws
 * the device pixels it covers. HillshadePrograms::load() must have been called before, or paint()
 * draws nothing. The bordered image and the gradients live in per-thread buffers that are reused
 * from tile to tile. neighboursNeeded() tells which tiles around a DEM tile can affect the result;
 * those that are missing are tolerated.
 */
#include "tilevane/render/hillshade/hillshade_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <type_traits>

#include "tilevane/core/modulo.h"
#include "tilevane/render/canvas/clamped_int.h"

namespace tilevane {

namespace {

// Zooms whose tile columns fit the 64-bit arithmetic of TileKey.
bool validZoom(std::int64_t z) { return z >= 0 && z <= TileKey::kMaxZoom; }

// Any name that isn't matched, "standard" included, gives the standard method, so an unknown value
// still draws.
int methodOf(const std::u16string& name) {
  if (name == u"basic") return HillshadePrograms::basic;
  if (name == u"combined") return HillshadePrograms::combined;
  if (name == u"igor") return HillshadePrograms::igor;
  if (name == u"multidirectional") return HillshadePrograms::multidirectional;
  return HillshadePrograms::standard;
}

// Entry i of a light list brought to `count` entries: a short list repeats
// its last entry; an empty one (which the reader never makes) gives the
// fallback.
template <typename Prop, typename T>
std::vector<T> evaluated(std::vector<Prop>& props, int count, const EvalContext& context, const T& fallback) {
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (props.empty()) {
      out.push_back(fallback);
    } else {
      // With two entries and a count of 4, the indices are 0, 1, 1, 1; entries beyond the count
      // are not evaluated.
      out.push_back(props[std::min<std::size_t>(static_cast<std::size_t>(i), props.size() - 1)].eval(context));
    }
  }
  return out;
}

// The DEM's pixels as straight ARGB32 (an opaque premultiplied image is the
// same bytes; Qt un-premultiplies any other).
QImage straight(const QImage& image) {
  // Both formats hold one 32-bit QRgb per pixel, which bordered() relies on when it casts scan
  // lines. The returned QImage shares its pixels with the input instead of copying them.
  if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) return image;
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Fills four consecutive floats from `first`. Red 1, green 0.5, blue 0 at alpha 0.5 becomes 0.5,
// 0.25, 0, 0.5.
void putPremultiplied(HillshadePrograms::ShadeInputs& floats, std::size_t first, const Color& c) {
  const double a = std::clamp(c.a, 0.0, 1.0);
  floats[first] = static_cast<float>(c.r * a);
  floats[first + 1] = static_cast<float>(c.g * a);
  floats[first + 2] = static_cast<float>(c.b * a);
  floats[first + 3] = static_cast<float>(a);
}

// Inverse Web Mercator: the latitude in degrees of a tile row's top edge, with 2^z rows in the
// world. At zoom 1, row 0 gives about 85.05, row 1 the equator and row 2 about −85.05, so `row`
// may equal the row count.
double latitudeOfRow(double row, std::int64_t z) {
  const double n = std::ldexp(1.0, static_cast<int>(z));
  return std::atan(std::sinh(std::numbers::pi - 2 * std::numbers::pi * row / n)) * 180 / std::numbers::pi;
}

}  // namespace

// Columns wrap around the antimeridian, rows end at the poles: at zoom 2, the left neighbour of
// column 0 is column 3, while the one above row 0 is nullopt.
std::optional<TileKey> HillshadeRenderer::neighbourKey(const TileKey& key, int dx, int dy) {
  if (!validZoom(key.z())) return std::nullopt;
  const std::int64_t n = std::int64_t{1} << key.z();
  const std::int64_t y = key.y() + dy;
  if (y < 0 || y >= n) return std::nullopt;
  return TileKey(key.z(), positiveModulo(key.x() + dx, n), y);
}

// A DEM tile at the display tile's zoom or deeper needs all eight neighbours. An ancestor needs
// only those across the edges that the display tile touches: for the bottom left quarter (left 0,
// top 0.5, size 0.5) these are (-1, 0), (-1, 1) and (0, 1).
std::vector<HillshadeRenderer::Offset> HillshadeRenderer::neighboursNeeded(const TileKey& display, const TileKey& dem) {
  bool left = true, top = true, right = true, bottom = true;
  if (dem.z() < display.z() && validZoom(display.z()) && dem.z() >= 0) {
    const TileFraction f = display.fractionOf(dem);
    left = f.left == 0;
    top = f.top == 0;
    right = f.left + f.size >= 1;
    bottom = f.top + f.size >= 1;
  }
  std::vector<Offset> out;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      if ((dx < 0 && !left) || (dx > 0 && !right) || (dy < 0 && !top) || (dy > 0 && !bottom)) continue;
      out.emplace_back(dx, dy);
    }
  }
  return out;
}

HillshadeRenderer::ShadeParameters HillshadeRenderer::shadeParameters(HillshadeThemeLayer& layer,
                                                                      const EvalContext& context,
                                                                      double exaggeration) {
  ShadeParameters p;
  p.method = methodOf(layer.method.eval(context));
  p.exaggeration = exaggeration;
  p.nearest = layer.resampling.eval(context) == u"nearest";
  // Only this method takes its light count from the lists: the longest one decides, at least 1
  // even when all are empty. Other methods keep the count that ShadeParameters starts with.
  if (p.method == HillshadePrograms::multidirectional) {
    const std::size_t longest = std::max({layer.illuminationDirections.size(), layer.illuminationAltitudes.size(),
                                          layer.shadowColors.size(), layer.highlightColors.size()});
    p.lightCount = static_cast<int>(std::clamp<std::size_t>(longest, 1, HillshadeThemeLayer::kMaxLightSources));
  }
  for (double degrees : evaluated(layer.illuminationDirections, p.lightCount, context, 335.0)) {
    // The half turn is part of what the shade inputs expect; the sum is not wrapped, so 335
    // degrees becomes about 8.99.
    p.directions.push_back(degrees * std::numbers::pi / 180 + std::numbers::pi);
  }
  for (double degrees : evaluated(layer.illuminationAltitudes, p.lightCount, context, 45.0)) {
    // std::clamp keeps NaN, which the programs draw as nothing.
    p.altitudes.push_back(std::clamp(degrees, 0.0, 90.0) * std::numbers::pi / 180);
  }
  p.accent = layer.accentColor.eval(context);
  p.shadows = evaluated(layer.shadowColors, p.lightCount, context, kBlack);
  p.highlights = evaluated(layer.highlightColors, p.lightCount, context, kWhite);
  return p;
}

// Widens the DEM by two pixels on each side, taken from the neighbours where there are any and
// from the tile's own nearest edge pixel elsewhere. A neighbour of another size counts as missing.
// The result shares the thread's scratch image, so a caller that drops it before the next call
// saves an allocation.
QImage HillshadeRenderer::bordered(const QImage& dem, const NeighbourLookup& lookup) {
  const int n = dem.width();
  // The border reads a neighbour's last two rows and columns, so a side below 2 would index before
  // its first pixel.
  if (n < 2 || dem.height() != n) return {};
  const QImage own = straight(dem);
  std::map<Offset, QImage> neighbours;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const QImage* image = lookup ? lookup(dx, dy) : nullptr;
      if (image && image->width() == n && image->height() == n) neighbours.emplace(Offset{dx, dy}, straight(*image));
    }
  }
  const int b = n + 4;
  // Reused from the last call once its caller let go of it (fresh pixels
  // every tile cost page faults).
  thread_local QImage scratch;
  // isDetached() is false while an earlier result is still held; drawing into it then would force
  // a copy of pixels that are about to be overwritten, so a new image is made.
  if (scratch.width() != b || scratch.height() != b || !scratch.isDetached()) {
    scratch = QImage(b, b, QImage::Format_ARGB32);
  }
  QImage& out = scratch;
  if (out.isNull()) return {};
  for (int by = 0; by < b; ++by) {
    const int ty = by - 2;
    // Which of the three rows of tiles this line comes from: -1 above, 0 the tile itself, 1 below.
    const int dy = ty < 0 ? -1 : (ty >= n ? 1 : 0);
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(by));
    // Three runs: the left border, the tile's columns, the right border.
    for (int dx = -1; dx <= 1; ++dx) {
      const int from = dx < 0 ? 0 : (dx == 0 ? 2 : n + 2);
      const int to = dx < 0 ? 2 : (dx == 0 ? n + 2 : b);
      const QImage* source = &own;
      bool clampToOwn = dx != 0 || dy != 0;
      if (clampToOwn) {
        if (auto it = neighbours.find(Offset{dx, dy}); it != neighbours.end()) {
          source = &it->second;
          clampToOwn = false;
        }
      }
      const int sy = clampToOwn ? std::clamp(ty, 0, n - 1) : ty - dy * n;
      const auto* src = reinterpret_cast<const QRgb*>(source->constScanLine(sy));
      for (int bx = from; bx < to; ++bx) {
        const int tx = bx - 2;
        row[bx] = src[clampToOwn ? std::clamp(tx, 0, n - 1) : tx - dx * n];
      }
    }
  }
  return out;
}

HillshadePrograms::PrepareInputs HillshadeRenderer::prepareInputs(const DemEncoding& encoding, int demSide,
                                                                  std::int64_t demZoom) {
  const double z = static_cast<double>(demZoom);
  // Low zooms steepen the relief so that it still shows at world scale.
  const double k = z < 2 ? 0.4 : (z < 4.5 ? 0.35 : 0.3);
  // Zero from zoom 15 on. Below that it is negative, which shrinks the divisor and so enlarges the
  // gradients: at zoom 10 it is -1.5, a factor of about 2.8.
  const double e = z < 15 ? (z - 15) * k : 0;
  // The order is that of PrepareInputs. In the last entry the divisor halves with each zoom from
  // 15 on, as a pixel then covers half the ground: 512 pixels at zoom 15 give 512 / 2^13.2562,
  // about 0.052.
  return {static_cast<float>(encoding.redFactor),
          static_cast<float>(encoding.greenFactor),
          static_cast<float>(encoding.blueFactor),
          0.0f,
          static_cast<float>(demSide + 4),
          static_cast<float>(demSide / std::exp2(e + 3 + 25.2562 - z))};
}

// Relates the display tile's 256 × 256 drawing units to fractions of the DEM tile. A DEM tile one
// zoom deeper in the top right quarter gets the rectangle (128, 0, 128, 128) and scale 1/128; a
// DEM two zooms up gets the whole tile and scale 1/1024.
HillshadeRenderer::Placement HillshadeRenderer::placement(const TileKey& dem, const TileKey& display) {
  if (display.z() < dem.z()) {
    // The DEM tile is deeper: it covers a square of the display tile.
    const TileFraction f = dem.fractionOf(display);
    return Placement{QRectF(f.left * 256, f.top * 256, 256 * f.size, 256 * f.size), QPointF(0, 0),
                     1 / (256 * f.size)};
  }
  // The DEM tile is the display tile or an ancestor: the display tile covers
  // a square of it.
  const TileFraction f = display.fractionOf(dem);
  return Placement{QRectF(0, 0, 256, 256), QPointF(f.left, f.top), f.size / 256};
}

HillshadePrograms::ShadeInputs HillshadeRenderer::shadeInputs(const ShadeParameters& p, const Placement& placement,
                                                              const TileKey& dem, int slopeSide) {
  HillshadePrograms::ShadeInputs f{};
  // Slots past the last light repeat it: two lights fill the four slots as 0, 1, 1, 1. The max
  // keeps a count of 0 from wrapping round in the unsigned subtraction.
  const auto light = [&](std::size_t i) {
    return std::min<std::size_t>(i, static_cast<std::size_t>(std::max(p.lightCount, 1)) - 1);
  };
  const auto at = [](const auto& list, std::size_t i) {
    using T = std::decay_t<decltype(list[0])>;
    return list.empty() ? T{} : list[std::min(i, list.size() - 1)];
  };
  for (std::size_t i = 0; i < 4; ++i) {
    f[i] = static_cast<float>(at(p.directions, light(i)));
    f[4 + i] = static_cast<float>(at(p.altitudes, light(i)));
    putPremultiplied(f, 12 + 4 * i, at(p.shadows, light(i)));
    putPremultiplied(f, 28 + 4 * i, at(p.highlights, light(i)));
  }
  putPremultiplied(f, 8, p.accent);
  f[44] = static_cast<float>(placement.rect.x());
  f[45] = static_cast<float>(placement.rect.y());
  f[46] = static_cast<float>(placement.offset.x());
  f[47] = static_cast<float>(placement.offset.y());
  f[48] = f[49] = static_cast<float>(placement.scale);
  f[50] = static_cast<float>(latitudeOfRow(static_cast<double>(dem.y()), dem.z()));
  f[51] = static_cast<float>(latitudeOfRow(static_cast<double>(dem.y()) + 1, dem.z()));
  f[52] = static_cast<float>(slopeSide);
  f[53] = static_cast<float>(p.method);
  f[54] = static_cast<float>(p.exaggeration);
  f[55] = p.nearest ? 1.0f : 0.0f;
  f[56] = static_cast<float>(p.lightCount);
  return f;
}

// Returns true once at least one DEM tile was shaded and handed to the canvas. Unusable tiles are
// skipped one by one, so the others still draw.
bool HillshadeRenderer::paint(Canvas& canvas, HillshadeThemeLayer& layer, const DisplayTileData& data,
                              const EvalContext& context, double pixelScale) {
  const auto programs = HillshadePrograms::loaded();
  // Written as a negated comparison so that a NaN scale is refused too.
  if (!programs || !layer.source || !(pixelScale > 0) || !std::isfinite(pixelScale)) return false;
  const std::string& source = *layer.source;
  const auto encoding = data.demEncodings.find(source);
  if (encoding == data.demEncodings.end()) return false;

  std::vector<RasterTilePtr> dems;
  if (auto it = data.rasters.find(source); it != data.rasters.end()) {
    // The tile's own raster wins; descendants are used only when the source has no entry there.
    dems.push_back(it->second);
  } else if (auto d = data.descendantRasters.find(source); d != data.descendantRasters.end()) {
    dems = d->second;
  }
  if (dems.empty()) return false;

  const double exaggeration = std::clamp(layer.exaggeration.eval(context), 0.0, 1.0);
  // Also stops a NaN exaggeration, which std::clamp lets through.
  if (!(exaggeration > 0)) return false;

  std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, const QImage*> images;
  const auto remember = [&](const RasterTilePtr& tile) {
    // The pointers borrow from tiles held by `data` and `dems`, which outlive the map. emplace
    // keeps the first image for a key, so the tiles being drawn win over the neighbour list, and
    // descendants serve as each other's neighbours.
    if (tile) images.emplace(std::make_tuple(tile->key.z(), tile->key.x(), tile->key.y()), &tile->image);
  };
  for (const auto& tile : dems) remember(tile);
  if (auto it = data.neighbourRasters.find(source); it != data.neighbourRasters.end()) {
    for (const auto& tile : it->second) remember(tile);
  }

  const ShadeParameters parameters = shadeParameters(layer, context, exaggeration);
  const auto tilePixels = static_cast<int>(clampedRound(256 * pixelScale, 0, 1 << 16));
  Paint copy;
  copy.antialias = false;
  copy.filterQuality = FilterQuality::none;
  bool shaded = false;
  for (const auto& tile : dems) {
    if (!tile || !validZoom(tile->key.z()) || !validZoom(data.key.z())) continue;
    const int n = tile->image.width();
    if (n < 2 || tile->image.height() != n) continue;
    const TileKey key = tile->key;
    const QImage withBorder = bordered(tile->image, [&](int dx, int dy) -> const QImage* {
      const auto neighbour = neighbourKey(key, dx, dy);
      if (!neighbour) return nullptr;
      auto it = images.find(std::make_tuple(neighbour->z(), neighbour->x(), neighbour->y()));
      return it == images.end() ? nullptr : it->second;
    });
    // Kept between tiles, as its memory is.
    thread_local SlopeImage slopes;
    programs->prepare(prepareInputs(encoding->second, n, key.z()), withBorder, slopes);
    if (slopes.side == 0) continue;

    const Placement place = placement(key, data.key);
    // The device pixels whose centres lie inside the rectangle.
    const auto firstPixel = [&](double units) {
      // Pixel i has its centre at (i + 0.5) / pixelScale, hence the half. The range is half open,
      // so rectangles that share an edge neither overlap nor leave a gap: at scale 1.1 an edge at
      // 128 units lies at 140.8, and pixel 140 goes to the left tile, 141 to the right.
      return static_cast<int>(clampedCeil(units * pixelScale - 0.5, 0, tilePixels));
    };
    const int x0 = firstPixel(place.rect.left()), x1 = firstPixel(place.rect.right());
    const int y0 = firstPixel(place.rect.top()), y1 = firstPixel(place.rect.bottom());
    // A deep DEM tile may cover no pixel centre at all.
    if (x1 <= x0 || y1 <= y0) continue;
    QImage relief(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
    if (relief.isNull()) continue;
    programs->shade(shadeInputs(parameters, place, key, slopes.side), slopes, QPoint(x0, y0), pixelScale, relief);
    // The target is the whole-pixel range converted back to drawing units, not place.rect, so each
    // relief pixel lands on one device pixel and needs neither filtering nor antialiasing.
    canvas.drawImageRect(relief, QRectF(0, 0, relief.width(), relief.height()),
                         QRectF(x0 / pixelScale, y0 / pixelScale, relief.width() / pixelScale,
                                relief.height() / pixelScale),
                         copy);
    shaded = true;
  }
  return shaded;
}

}  // namespace tilevane
