// Circle layers (fill, stroke, blur as a radial gradient) and raster layers
// (scaled tiles with opacity, resampling and a colour matrix).
#include "tilevane/render/rasterizer/circle_raster_painter.h"

#include <algorithm>
#include <cmath>

#include "tilevane/render/canvas/pixel_filters.h"
#include "tilevane/render/rasterizer/rasterizer_internal.h"
#include "tilevane/core/modulo.h"

namespace tilevane {

namespace {

// Draws point features as circles and raster tiles as scaled images. paintCircle evaluates a
// feature's radius, colours and blur once, then draws a circle at each of its points; with blur,
// the circle is filled with the gradient that blurredCircle builds from smoothstep ramps.
// paintRaster picks the tiles for its source, sets up one paint with the matrix from
// rasterColorFilter, and maps each tile onto the 256-unit display tile by the difference in zoom.
// Sizes or opacities that are zero or NaN draw nothing or count as absent.
double smoothstep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

ColorMatrix identityMatrix() { return ColorMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

}  // namespace

// Gradient positions are fractions of the outer radius R, 0 at the centre and 1 at the rim. One
// ramp fades the rim out, a second one turns the fill into the stroke. The radius must be above
// zero.
RadialGradientShader blurredCircle(QPointF center, const Color& fill, const std::optional<Color>& stroke,
                                   double radius, double strokeWidth, double blur, double s) {
  const double R = radius + strokeWidth;
  // Width of both ramps as a fraction of R. The lower limit keeps it above zero for the divisions
  // below: with radius 8, stroke 2 and s 2 it is 1/20, so a blur of 0.01 is raised to 0.05.
  const double c = std::max(blur, 1 / (s * R));
  const double inner = stroke ? radius / R : 1;
  std::vector<double> stops{0, 1};
  // A gradient is linear between its stops, so nine stops trace the curved ramp, here from 0.95 to
  // 1 for a c of 0.05.
  for (int k = 0; k <= 8; ++k) stops.push_back(1 - c + k * c / 8);
  if (stroke) {
    for (int k = 0; k <= 8; ++k) stops.push_back(inner - c + k * c / 8);
  }
  // A wide blur puts stops below 0: with c at 2 they start at -1. The fixed stops 0 and 1 remain
  // in any case.
  stops.erase(std::remove_if(stops.begin(), stops.end(), [](double t) { return !(t >= 0 && t <= 1); }), stops.end());
  std::sort(stops.begin(), stops.end());
  // Removes equal neighbours, so it needs the sort before it. The rim, for one, is added twice.
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  const Color second = stroke ? *stroke : fill;
  RadialGradientShader shader;
  shader.center = center;
  shader.radius = R;
  shader.stops = stops;
  for (double t : stops) {
    // 1 up to 1 - c, then falling to 0 at the rim; halfway along the ramp it is 0.5.
    const double edge = smoothstep((1 - t) / c);
    // 0 inside the fill, rising to 1 at `inner`, where the stroke starts. With radius 8 and stroke
    // 2 that is at 0.8.
    const double mix = stroke ? smoothstep((t - inner + c) / c) : 0;
    const double alpha = fill.a + (second.a - fill.a) * mix;
    // Nothing is visible here, and dividing by this alpha would fail.
    if (alpha == 0) {
      shader.colors.push_back(Color{0, 0, 0, 0});
      continue;
    }
    // Mixes the colours weighted by their alpha, then divides the weight out, so a transparent
    // side does not tint the other. Halfway from a fully transparent fill to an opaque red stroke
    // the result is pure red at alpha 0.5.
    auto channel = [&](double f, double g) { return (f * fill.a + (g * second.a - f * fill.a) * mix) / alpha; };
    shader.colors.push_back(
        Color{channel(fill.r, second.r), channel(fill.g, second.g), channel(fill.b, second.b), edge * alpha});
  }
  return shader;
}

std::optional<ColorMatrix> rasterColorFilter(RasterThemeLayer& layer, const EvalContext& context) {
  // Brings the angle into one turn: -90 becomes 270, and 360 becomes 0, which is neutral.
  const double hue = positiveModulo(layer.hueRotate.eval(context), 360.0);
  const double saturation = std::clamp(layer.saturation.eval(context), -1.0, 1.0);
  const double contrast = std::clamp(layer.contrast.eval(context), -1.0, 1.0);
  const double low = std::clamp(layer.brightnessMin.eval(context), 0.0, 1.0);
  const double high = std::clamp(layer.brightnessMax.eval(context), 0.0, 1.0);
  // NaN never compares equal: a property that is not a number counts as
  // neutral rather than reaching the matrix.
  const bool hueOn = std::isfinite(hue) && hue != 0;
  const bool saturationOn = !std::isnan(saturation) && saturation != 0;
  const bool contrastOn = !std::isnan(contrast) && contrast != 0;
  const bool brightnessOn = !std::isnan(low) && !std::isnan(high) && !(low == 0 && high == 1);
  if (!hueOn && !saturationOn && !contrastOn && !brightnessOn) return std::nullopt;
  std::optional<ColorMatrix> result;
  // Puts each new step on top of those gathered so far. The order hue, saturation, contrast,
  // brightness matters, since swapping matrices changes the result.
  auto apply = [&](const ColorMatrix& m) { result = result ? multiplyColorMatrix(m, *result) : m; };
  if (hueOn) {
    const double theta = hue * M_PI / 180;
    // g, p and q add up to 1, so greys keep their value. At 120 degrees g and p are 0 and q is 1:
    // green takes the old red, blue the old green and red the old blue.
    const double g = (2 * std::cos(theta) + 1) / 3;
    const double p = (-std::sqrt(3.0) * std::sin(theta) - std::cos(theta) + 1) / 3;
    const double q = (std::sqrt(3.0) * std::sin(theta) - std::cos(theta) + 1) / 3;
    apply(ColorMatrix{g, p, q, 0, 0, q, g, p, 0, 0, p, q, g, 0, 0, 0, 0, 0, 1, 0});
  }
  if (saturationOn) {
    // The share of the channel average mixed in. At -1 it is 1, which gives grey; at 0.5 it is
    // about -1, which pushes channels away from the average. The 1.001 avoids a division by zero
    // at 1.
    const double f = saturation > 0 ? 1 - 1 / (1.001 - saturation) : -saturation;
    ColorMatrix m = identityMatrix();
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[static_cast<std::size_t>(i * 5 + j)] = i == j ? 1 - f + f / 3 : f / 3;
    }
    apply(m);
  }
  if (contrastOn) {
    // Contrast 0.5 doubles the distance from mid grey and -0.5 halves it. At 1 the division gives
    // infinity, which the clamp turns into 1000.
    const double f = std::clamp(contrast > 0 ? 1 / (1 - contrast) : contrast + 1, 0.0, 1000.0);
    ColorMatrix m = identityMatrix();
    for (int i = 0; i < 3; ++i) {
      m[static_cast<std::size_t>(i * 6)] = f;
      // The offset column counts in 0 to 255. It holds mid grey in place: with f at 2 the offset
      // is -127.5, and 127.5 · 2 - 127.5 is 127.5 again.
      m[static_cast<std::size_t>(i * 5 + 4)] = (0.5 - 0.5 * f) * 255;
    }
    apply(m);
  }
  if (brightnessOn) {
    ColorMatrix m = identityMatrix();
    for (int i = 0; i < 3; ++i) {
      // Maps black to `low` and white to `high`. With 0.2 and 0.8, white becomes 255 · 0.6 + 51 =
      // 204.
      m[static_cast<std::size_t>(i * 6)] = high - low;
      m[static_cast<std::size_t>(i * 5 + 4)] = low * 255;
    }
    apply(m);
  }
  return result;
}

namespace raster {

bool paintCircle(Canvas& canvas, CircleThemeLayer& layer, const DisplayTileData& data, double zoom, double s) {
  const QPointF offset = translateOf(layer.translate ? &*layer.translate : nullptr, zoom);
  bool drew = false;
  raster::eachFeature(
      layer, data, PreparedGeomType::point, offset, zoom, layer.sortKey ? &*layer.sortKey : nullptr,
      [&](const PreparedFeature& feature, const EvalContext& context, const TileTransform& transform, const ClipRect*) {
        const double radius = layer.radius.eval(context);
        if (!(radius > 0) || !raster::drawable(radius)) return;
        const Color fill = withOpacity(layer.color.eval(context), std::clamp(layer.opacity.eval(context), 0.0, 1.0));
        // With 0.0 as the first argument, std::max also turns a NaN width into 0.
        const double strokeWidth = std::max(0.0, layer.strokeWidth.eval(context));
        if (!raster::drawable(strokeWidth)) return;
        std::optional<Color> stroke;
        if (strokeWidth > 0) {
          stroke = withOpacity(layer.strokeColor.eval(context),
                               std::clamp(layer.strokeOpacity.eval(context), 0.0, 1.0));
        }
        const bool strokeVisible = stroke && stroke->a > 0;
        if (!(fill.a > 0) && !strokeVisible) return;
        const double blur = layer.blur ? layer.blur->eval(context) : 0;
        if (!raster::drawable(blur)) return;
        const double R = radius + strokeWidth;
        std::optional<Paint> fillPaint, strokePaint;
        double fillRadius = radius;
        if (!(blur > 0)) {
          if (fill.a > 0) {
            fillPaint = Paint{};
            fillPaint->color = fill;
          }
          if (strokeVisible) {
            strokePaint = Paint{};
            strokePaint->color = *stroke;
            strokePaint->style = PaintStyle::stroke;
            strokePaint->strokeWidth = strokeWidth;
          }
          // Under an opaque stroke the fill runs on to the stroke's middle, so no gap shows where
          // their smoothed edges meet. Under a translucent stroke it would shine through, so it
          // ends at the radius.
          fillRadius = stroke && stroke->a >= 1 ? radius + strokeWidth / 2 : radius;
        }
        for (const auto& part : *feature.parts) {
          // Coordinates lie in pairs, x then y; a leftover single value is ignored.
          for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
            const QPointF center(transform.mapX(part[i]), transform.mapY(part[i + 1]));
            // Points outside the tile still count while their circle can reach into it: with R at
            // 10, a centre at x = -9 is kept and one at -11 is skipped.
            if (center.x() < -R || center.y() < -R || center.x() > 256 + R || center.y() > 256 + R) continue;
            if (blur > 0) {
              Paint paint;
              paint.color = Color{1, 1, 1, 1};
              paint.shader = blurredCircle(center, fill, stroke, radius, strokeWidth, blur, s);
              canvas.drawCircle(center, R, paint);
              drew = true;
              continue;
            }
            if (fillPaint) {
              canvas.drawCircle(center, fillRadius, *fillPaint);
              drew = true;
            }
            if (strokePaint) {
              // A stroke is centred on its path, so this radius makes it span from `radius` to R:
              // 8 to 10 when drawn at 9 with width 2.
              canvas.drawCircle(center, radius + strokeWidth / 2, *strokePaint);
              drew = true;
            }
          }
        }
      });
  return drew;
}

bool paintRaster(Canvas& canvas, RasterThemeLayer& layer, const DisplayTileData& data, const EvalContext& context) {
  if (!layer.source) return false;
  std::vector<RasterTilePtr> tiles;
  // A tile for the source itself wins; a missing or null entry falls back to the descendant tiles.
  if (auto it = data.rasters.find(*layer.source); it != data.rasters.end() && it->second) {
    tiles.push_back(it->second);
  } else if (auto d = data.descendantRasters.find(*layer.source); d != data.descendantRasters.end()) {
    tiles = d->second;
  }
  if (tiles.empty()) return false;
  const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
  if (!(opacity > 0)) return false;
  Paint paint;
  // Smoothed edges would leave faint seams between neighbouring tiles.
  paint.antialias = false;
  paint.filterQuality =
      layer.resampling && layer.resampling->eval(context) == u"nearest" ? FilterQuality::none : FilterQuality::medium;
  paint.color = Color{1, 1, 1, opacity};
  paint.colorFilter = rasterColorFilter(layer, context);
  const TileKey& display = data.key;
  for (const auto& tile : tiles) {
    if (!tile || tile->image.isNull()) continue;
    const TileKey& key = tile->key;
    const double w = tile->image.width(), h = tile->image.height();
    // A deeper tile covers part of the display tile. One zoom deeper, column 5 under display
    // column 2 gives fx 1, so it fills x from 128 to 256. Columns wrap around the world, rows do
    // not.
    if (display.z() < key.z()) {
      const std::int64_t d = key.z() - display.z();
      const double n = std::ldexp(1.0, static_cast<int>(d));
      const double fx = static_cast<double>(
          positiveModulo(key.x() - display.x() * (std::int64_t{1} << d), std::int64_t{1} << key.z()));
      const double fy = static_cast<double>(key.y() - display.y() * (std::int64_t{1} << d));
      canvas.drawImageRect(tile->image, QRectF(0, 0, w, h), QRectF(fx / n * 256, fy / n * 256, 256 / n, 256 / n),
                           paint);
    } else {
      // A tile of the same or a lower zoom is cut instead. Display column 5 within column 2 one
      // zoom up takes the right half of the image; at equal zoom n is 1 and the whole image is
      // used.
      const std::int64_t d = display.z() - key.z();
      const double n = std::ldexp(1.0, static_cast<int>(d));
      const double fx = static_cast<double>(
          positiveModulo(display.x() - key.x() * (std::int64_t{1} << d), std::int64_t{1} << display.z()));
      const double fy = static_cast<double>(display.y() - key.y() * (std::int64_t{1} << d));
      canvas.drawImageRect(tile->image, QRectF(fx / n * w, fy / n * h, w / n, h / n), QRectF(0, 0, 256, 256), paint);
    }
  }
  return true;
}

}  // namespace raster
}  // namespace tilevane
