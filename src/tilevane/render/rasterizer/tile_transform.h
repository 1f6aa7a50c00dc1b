#pragma once
// Small pieces every tile painter shares: the source-to-display transform,
// the pixel scale, layer translation, opacity and the path builder for one
// run of points.
//
// Display-tile space: a display tile is 256 units a side, origin top-left;
// the canvas is clipped to ceil(256 × ratio) pixels and scaled so that 256
// units cover them.
#include <chrono>
#include <optional>
#include <span>

#include <QPainterPath>
#include <QPointF>

#include "tilevane/core/tile_key.h"
#include "tilevane/style/eval_context.h"
#include "tilevane/style/expr_value.h"
#include "tilevane/style/property_holders.h"

namespace tilevane {

// Maps source-tile points (in the source layer's extent units) to display
// units: x × scale + dx, y × scale + dy.
struct TileTransform {
  double scale = 1, dx = 0, dy = 0;

  double mapX(double x) const { return x * scale + dx; }
  double mapY(double y) const { return y * scale + dy; }
  // Shifted by a translate offset in display units.
  TileTransform translated(QPointF offset) const {
    if (offset.isNull()) return *this;
    return TileTransform{scale, dx + offset.x(), dy + offset.y()};
  }
  // The source tile `source` with `extent` units a side drawn into the display
  // tile `display`; only x wraps, so world copies line up with wrapped tiles.
  static TileTransform forDisplay(const TileKey& display, const TileKey& source, double extent);

  friend bool operator==(const TileTransform&, const TileTransform&) = default;
};

// ceil(ratio × 256) / 256: output pixels per display unit.
double pixelScaleFor(double ratio);
// ceil(ratio × 256): the tile image's side in pixels.
int tilePixelSize(double ratio);

// A layer's translate in display units, evaluated per layer (never per
// feature); zero without the property or unless it gives exactly two
// numbers (finite ones).
QPointF translateOf(NumListProp* translate, double zoom);

// The colour itself when opacity >= 1, else with its alpha times opacity.
Color withOpacity(const Color& color, double opacity);

// One run of source points (x0, y0, x1, y1, ...) as one contour of `path`:
// nothing for fewer than two points; closed when asked.
void addRun(QPainterPath& path, std::span<const float> run, const TileTransform& transform, bool closed);

// Cross-fade progress of a tile image: 1 without a start, else the share of
// 150 ms elapsed, clamped to 0..1.
double fadeProgressOf(std::optional<std::chrono::microseconds> start, std::chrono::microseconds now);

}  // namespace tilevane
