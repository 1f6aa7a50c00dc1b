/*
 * Turns numeric stops and pairs of outputs into interpolated values. Stop inputs go through
 * stopNumber, inverseDenominators prepares a scale per interval for exponential curves, and
 * intervalFactor places an input inside its interval. blend mixes two outputs by a factor the
 * caller passes and hands colours to lerpColor, which works on RGB directly or goes through Lab
 * and back. cubicBezier stands apart and returns a callable curve. The functions share no mutable
 * state.
 */
#include "tilevane/style/interpolation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "tilevane/style/conversions.h"
#include "tilevane/style/number_text.h"

namespace tilevane {

namespace {

constexpr double kXn = 0.96422;
constexpr double kYn = 1;
constexpr double kZn = 0.82521;
constexpr double kDelta = 6.0 / 29.0;
constexpr double kDeltaCubed = 0.008856451679035631;
constexpr double kThreeDeltaSquared = 0.12841854934601665;
constexpr double kFourTwentyNinths = 0.13793103448275862;
constexpr double kPi = 3.14159265358979323846;

double linearChannel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The two pieces meet at kDeltaCubed, where both the cube root and the line give 6/29, so the
// curve has no jump. labInverse switches at the matching kDelta; changing one threshold without
// the other would break the round trip.
double labF(double t) { return t > kDeltaCubed ? std::cbrt(t) : t / kThreeDeltaSquared + kFourTwentyNinths; }
double labInverse(double u) { return u > kDelta ? u * u * u : kThreeDeltaSquared * (u - kFourTwentyNinths); }
double gammaChannel(double c) {
  // A mix made in Lab or HCL can lie outside sRGB and give channels below 0 or above 1, hence the
  // clamp.
  const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return std::clamp(encoded, 0.0, 1.0);
}
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

class UnitBezier {
 public:
  // Expands each axis to ((a * t + b) * t + c) * t. There is no constant term because the curve
  // starts at 0, and a = 1 - c - b makes it end at 1.
  UnitBezier(double x1, double y1, double x2, double y2) {
    cx_ = 3 * x1;
    bx_ = 3 * (x2 - x1) - cx_;
    ax_ = 1 - cx_ - bx_;
    cy_ = 3 * y1;
    by_ = 3 * (y2 - y1) - cy_;
    ay_ = 1 - cy_ - by_;
  }
  double operator()(double x) const { return curveY(solve(x)); }

 private:
  double curveX(double t) const { return ((ax_ * t + bx_) * t + cx_) * t; }
  double curveY(double t) const { return ((ay_ * t + by_) * t + cy_) * t; }
  double slopeX(double t) const { return (3 * ax_ * t + 2 * bx_) * t + cx_; }
  // Finds the t with curveX(t) = x, first by Newton steps from t = x. When the slope is too flat
  // to divide by, or eight steps are not enough, bisection over [0, 1] takes over. Bisection
  // relies on curveX rising over that range, which holds when x1 and x2 lie in [0, 1].
  double solve(double x) const {
    double t = x;
    for (int i = 0; i < 8; ++i) {
      const double err = curveX(t) - x;
      if (std::fabs(err) < 1e-6) return t;
      const double s = slopeX(t);
      if (std::fabs(s) < 1e-6) break;
      t -= err / s;
    }
    if (x < 0) return 0;
    if (x > 1) return 1;
    double lo = 0, hi = 1;
    t = x;
    while (lo < hi) {
      const double v = curveX(t);
      if (std::fabs(v - x) < 1e-6) break;
      if (x > v) lo = t;
      else hi = t;
      t = lo + (hi - lo) / 2;
      // Ends the halving once the bracket is negligible, even if the error never drops below 1e-6.
      if (hi - lo < 1e-12) break;
    }
    return t;
  }

  double ax_, bx_, cx_, ay_, by_, cy_;
};

std::optional<Color> colorOf(const ExprValue& v) {
  if (v.isColor()) return v.asColor();
  if (v.isText()) return toColor(v);
  return std::nullopt;
}

}  // namespace

Lab Lab::of(const Color& color) {
  const double r = linearChannel(color.r);
  const double g = linearChannel(color.g);
  const double b = linearChannel(color.b);
  const double y = labF((0.2225045 * r + 0.7168786 * g + 0.0606169 * b) / kYn);
  double x = y, z = y;
  // Each matrix row sums to its white value, so a grey should have x = y = z. Reusing y makes a
  // and b exactly 0, and hue then gives NaN instead of an angle made of rounding noise.
  if (!(r == g && g == b)) {
    x = labF((0.4360747 * r + 0.3850649 * g + 0.1430804 * b) / kXn);
    z = labF((0.0139322 * r + 0.0971045 * g + 0.7141733 * b) / kZn);
  }
  return Lab{116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double Lab::hue() const {
  if (std::fabs(a) < 1e-9 && std::fabs(b) < 1e-9) return std::nan("");
  double h = std::atan2(b, a) * 180 / kPi;
  return h < 0 ? h + 360 : h;
}

Color Lab::toColor(double alpha) const {
  const double fy = (l + 16) / 116;
  const double fx = fy + a / 500;
  const double fz = fy - b / 200;
  const double x = kXn * labInverse(fx);
  const double y = kYn * labInverse(fy);
  const double z = kZn * labInverse(fz);
  const double r = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
  const double g = -0.9787684 * x + 1.9161415 * y + 0.033454 * z;
  const double bl = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
  return Color{gammaChannel(r), gammaChannel(g), gammaChannel(bl), clamp01(alpha)};
}

Color lerpColor(const Color& a, const Color& b, ColorSpace space, double t) {
  if (space == ColorSpace::rgb) {
    auto mix = [t](double x, double y) { return clamp01(x * (1 - t) + y * t); };
    return Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
  }
  const Lab la = Lab::of(a);
  const Lab lb = Lab::of(b);
  const double alpha = a.a + (b.a - a.a) * t;
  const double l = la.l + (lb.l - la.l) * t;
  if (space == ColorSpace::lab) return Lab{l, la.a + (lb.a - la.a) * t, la.b + (lb.b - la.b) * t}.toColor(alpha);
  const double ca = std::hypot(la.a, la.b);
  const double cb = std::hypot(lb.a, lb.b);
  const double chroma = ca + (cb - ca) * t;
  const double ha = la.hue();
  const double hb = lb.hue();
  double h = 0;
  // Takes the shorter way round the circle: from 350 to 10 the difference -340 becomes 20, and t =
  // 0.5 gives 360, the same direction as 0. If just one end is grey, the hue of the other end is
  // used throughout.
  if (!std::isnan(ha) && !std::isnan(hb)) {
    double d = hb - ha;
    if (d > 180) d -= 360;
    else if (d < -180) d += 360;
    h = ha + d * t;
  } else if (!std::isnan(ha)) {
    h = ha;
  } else if (!std::isnan(hb)) {
    h = hb;
  }
  const double radians = h * kPi / 180;
  return Lab{l, chroma * std::cos(radians), chroma * std::sin(radians)}.toColor(alpha);
}

Easing cubicBezier(double x1, double y1, double x2, double y2) {
  // Copies of the returned function share this one immutable curve.
  auto curve = std::make_shared<const UnitBezier>(x1, y1, x2, y2);
  return [curve](double x) { return (*curve)(x); };
}

double stopNumber(const Json& stop) {
  std::optional<double> n;
  if (stop.is_number()) n = stop.get<double>();
  else if (stop.is_boolean()) n = stop.get<bool>() ? 1.0 : 0.0;
  else if (stop.is_string()) n = parseNumber(std::string_view(stop.get_ref<const std::string&>()));
  return n && std::isfinite(*n) ? *n : 0.0;
}

std::vector<double> inverseDenominators(const std::vector<double>& stops, double base) {
  std::vector<double> out;
  if (stops.size() < 2) return out;
  out.reserve(stops.size() - 1);
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const double p = std::pow(base, stops[i + 1] - stops[i]);
    // A zero-width interval has p = 1 and would divide by zero, so a stored 0 marks it and
    // intervalFactor answers 0. With base 2, stops 0 and 2 give p = 4 and a stored 1/3; x = 1 then
    // yields (2 - 1) / 3.
    out.push_back(p == 1 ? 0.0 : 1 / (p - 1));
  }
  return out;
}

// A null inverse selects the linear form; otherwise it must come from inverseDenominators with the
// same stops and base. The caller must ensure that i + 1 is a valid index.
double intervalFactor(const std::vector<double>& stops, std::size_t i, const std::vector<double>* inverse, double x,
                      double base) {
  double factor;
  if (!inverse) {
    const double d = stops[i + 1] - stops[i];
    factor = d > 0 ? (x - stops[i]) / d : 0;
  } else {
    const double q = (*inverse)[i];
    factor = q == 0 ? 0 : (std::pow(base, x - stops[i]) - 1) * q;
  }
  return std::isnan(factor) ? 0 : factor;
}

std::optional<ExprValue> blend(const ExprValue& lower, const ExprValue& upper, ColorSpace space, double t) {
  if (lower.isNumber() && upper.isNumber()) {
    const double a = lower.toDouble();
    return ExprValue::number(a + (upper.toDouble() - a) * t);
  }
  if (!lower.isList() && !upper.isList()) {
    auto a = colorOf(lower);
    if (!a) return std::nullopt;
    auto b = colorOf(upper);
    if (!b) return std::nullopt;
    return ExprValue::color(lerpColor(*a, *b, space, t));
  }
  if (!lower.isList() || !upper.isList()) return std::nullopt;
  const auto& xs = lower.asList();
  const auto& ys = upper.asList();
  if (xs.size() != ys.size()) return std::nullopt;
  ValueList out;
  out.reserve(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    // Equal texts inside a list pass through before they are tried as colours. Differing texts
    // fail the whole list, even two colour texts that would blend outside a list.
    if (xs[i].isText() && ys[i].isText()) {
      if (xs[i].asText() != ys[i].asText()) return std::nullopt;
      out.push_back(xs[i]);
      continue;
    }
    auto item = blend(xs[i], ys[i], space, t);
    if (!item) return std::nullopt;
    out.push_back(std::move(*item));
  }
  return ExprValue::list(std::move(out));
}

ExprValue blendOrHold(const ExprValue& lower, const ExprValue& upper, ColorSpace space, double t) {
  auto blended = blend(lower, upper, space, t);
  return blended ? std::move(*blended) : lower;
}

}  // namespace tilevane
