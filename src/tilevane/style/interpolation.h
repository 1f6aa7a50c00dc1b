#pragma once
// Interpolation machinery shared by the interpolate and step operators and
// the legacy property functions: stop conversion, interval factors (linear or
// exponential), cubic Bezier easing, blending of numbers, colours and lists,
// and colour interpolation in RGB, CIE Lab and HCL. All pure; no throwing.
#include <functional>
#include <optional>
#include <vector>

#include "tilevane/style/expr_value.h"
#include "tilevane/style/json_value.h"

namespace tilevane {

enum class ColorSpace { rgb, lab, hcl };

// CIE Lab (D50 white) with full double precision.
struct Lab {
  double l = 0, a = 0, b = 0;
  static Lab of(const Color& color);
  // Degrees in [0, 360); NaN for greys (a and b both below 1e-9).
  double hue() const;
  Color toColor(double alpha) const;
};

Color lerpColor(const Color& a, const Color& b, ColorSpace space, double t);

using Easing = std::function<double(double)>;
// The unit Bezier curve from (0, 0) to (1, 1) through the two control points.
Easing cubicBezier(double x1, double y1, double x2, double y2);

// A stop input as written: finite numbers, numeric texts and booleans; every
// other value (NaN and infinities too) counts as 0.
double stopNumber(const Json& stop);

// One entry per interval; only for bases other than 1.
std::vector<double> inverseDenominators(const std::vector<double>& stops, double base);
// Raw factor of x inside the interval from stop i to stop i + 1 (not clamped).
// A NaN factor (a negative base raised to a fraction) counts as 0.
double intervalFactor(const std::vector<double>& stops, std::size_t i, const std::vector<double>* inverse, double x,
                      double base);

// The blend of two outputs, or nullopt when they cannot be blended.
std::optional<ExprValue> blend(const ExprValue& lower, const ExprValue& upper, ColorSpace space, double t);
// The blend, or the lower value when the two cannot be blended.
ExprValue blendOrHold(const ExprValue& lower, const ExprValue& upper, ColorSpace space, double t);

}  // namespace tilevane
