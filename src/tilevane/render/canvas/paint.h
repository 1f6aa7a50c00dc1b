#pragma once
// How one drawing command fills or strokes: the canvas's paint. Colours are
// straight sRGB (as style colours are); the canvas premultiplies them.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QTransform>

#include "tilevane/style/expr_value.h"

namespace tilevane {

enum class PaintStyle { fill, stroke };
enum class StrokeCap { butt, round, square };
enum class StrokeJoin { miter, round, bevel };
// srcOver draws over; clear erases what the shape covers; modulate
// multiplies what lies below by the premultiplied source where the shape
// covers it (a clear source clears), and combines atlas copies with their
// colours the same way.
enum class BlendMode { srcOver, clear, modulate };
enum class FilterQuality { none, low, medium, high };

// Rows red, green, blue and alpha; columns the weights of red, green, blue
// and alpha and an offset in the 0..255 scale; applied to straight colours.
using ColorMatrix = std::array<double, 20>;

// A repeating image: `matrix` maps image pixels to the canvas's local units.
struct ImageShader {
  QImage image;
  QTransform matrix;
  FilterQuality quality = FilterQuality::none;
  friend bool operator==(const ImageShader& a, const ImageShader& b) {
    return a.image.cacheKey() == b.image.cacheKey() && a.matrix == b.matrix && a.quality == b.quality;
  }
};

// Around `center`; positions are fractions of `radius`, ascending; beyond
// the last stop the last colour holds.
struct RadialGradientShader {
  QPointF center;
  double radius = 0;
  std::vector<double> stops;
  std::vector<Color> colors;
  friend bool operator==(const RadialGradientShader&, const RadialGradientShader&) = default;
};

using Shader = std::variant<std::monostate, ImageShader, RadialGradientShader>;

struct Paint {
  Color color{0, 0, 0, 1};
  PaintStyle style = PaintStyle::fill;
  double strokeWidth = 0;
  StrokeCap cap = StrokeCap::butt;
  StrokeJoin join = StrokeJoin::miter;
  // The longest miter as a multiple of the stroke width, measured across the
  // whole join (1 / sin(half the angle between the segments)); a sharper
  // corner is bevelled.
  double miterLimit = 4;
  bool antialias = true;
  BlendMode blendMode = BlendMode::srcOver;
  FilterQuality filterQuality = FilterQuality::none;
  // A normal blur of the drawn shape with this sigma in local units.
  std::optional<double> blurSigma;
  std::optional<ColorMatrix> colorFilter;
  // With a shader the colour's alpha scales the shader's colours.
  Shader shader;

  friend bool operator==(const Paint&, const Paint&) = default;
};

// How far the outline of a stroke drawn with `paint` reaches beyond its
// path, in the path's units, before anti-aliasing: half the width, the
// corner of a square cap (half the width times the square root of 2), or
// the tip of a miter, which lies at most the miter limit times half the
// width from its join point (a longer miter is bevelled); 0 for a fill.
// Callers add the margin their anti-aliased edges need.
inline double strokeReach(const Paint& paint) {
  if (paint.style != PaintStyle::stroke) return 0;
  double factor = paint.cap == StrokeCap::square ? std::sqrt(2.0) : 1.0;
  if (paint.join == StrokeJoin::miter) factor = std::max(factor, paint.miterLimit);
  return std::max(paint.strokeWidth, 0.0) / 2 * std::max(factor, 1.0);
}

// A rotation and scale with a translation: x' = scos·x − ssin·y + tx,
// y' = ssin·x + scos·y + ty.
struct RSTransform {
  double scos = 1, ssin = 0, tx = 0, ty = 0;
  friend bool operator==(const RSTransform&, const RSTransform&) = default;
};

}  // namespace tilevane
