/*
 * Places source-tile points in a 256-unit display tile and holds the small conversions painters
 * need around that. forDisplay yields the transform that addRun applies to each point of a run.
 * pixelScaleFor and tilePixelSize round the same product up, so scale and image side agree.
 */
#include "tilevane/render/rasterizer/tile_transform.h"

#include <algorithm>
#include <cmath>

#include "tilevane/core/modulo.h"

namespace tilevane {

namespace {
}  // namespace

TileTransform TileTransform::forDisplay(const TileKey& display, const TileKey& source, double extent) {
  // A deeper source fills only part of the display tile. Source 4/5 in display 3/2 has n = 2 and
  // fx = 5 - 4 = 1, so dx is 128; extent 4096 gives scale 256 / 8192.
  if (source.z() > display.z()) {
    const std::int64_t d = source.z() - display.z();
    const double n = std::ldexp(1.0, static_cast<int>(d));
    const std::int64_t worldTiles = std::int64_t{1} << source.z();
    const double fx = static_cast<double>(positiveModulo(source.x() - display.x() * (std::int64_t{1} << d), worldTiles));
    const double fy = static_cast<double>(source.y() - display.y() * (std::int64_t{1} << d));
    return TileTransform{256 / (n * extent), fx / n * 256, fy / n * 256};
  }
  // Same zoom or an ancestor, enlarged and shifted so that the display tile's part lands on
  // 0..256. Display x 7 under source x 3 one zoom up has fx = 1, so dx is -256.
  const std::int64_t d = display.z() - source.z();
  const double n = std::ldexp(1.0, static_cast<int>(d));
  const std::int64_t worldTiles = std::int64_t{1} << display.z();
  const double fx = static_cast<double>(positiveModulo(display.x() - source.x() * (std::int64_t{1} << d), worldTiles));
  const double fy = static_cast<double>(display.y() - source.y() * (std::int64_t{1} << d));
  return TileTransform{256 * n / extent, -fx * 256, -fy * 256};
}

double pixelScaleFor(double ratio) { return std::ceil(ratio * 256) / 256; }

int tilePixelSize(double ratio) { return static_cast<int>(std::ceil(256 * ratio)); }

QPointF translateOf(NumListProp* translate, double zoom) {
  if (!translate) return QPointF();
  const EvalContext context(zoom, emptyMap(), u"", ExprValue());
  const std::vector<double>& value = translate->eval(context);
  if (value.size() != 2 || !std::isfinite(value[0]) || !std::isfinite(value[1])) return QPointF();
  return QPointF(value[0], value[1]);
}

Color withOpacity(const Color& color, double opacity) {
  if (opacity >= 1) return color;
  return Color{color.r, color.g, color.b, color.a * opacity};
}

// An odd trailing number is ignored: five values make two points.
void addRun(QPainterPath& path, std::span<const float> run, const TileTransform& t, bool closed) {
  const std::size_t n = run.size() / 2;
  if (n < 2) return;
  path.moveTo(t.mapX(run[0]), t.mapY(run[1]));
  for (std::size_t i = 1; i < n; ++i) path.lineTo(t.mapX(run[2 * i]), t.mapY(run[2 * i + 1]));
  if (closed) path.closeSubpath();
}

double fadeProgressOf(std::optional<std::chrono::microseconds> start, std::chrono::microseconds now) {
  if (!start) return 1;
  // A start later than now gives a negative share, which clamps to 0.
  return std::clamp(static_cast<double>((now - *start).count()) / 150000.0, 0.0, 1.0);
}

}  // namespace tilevane
