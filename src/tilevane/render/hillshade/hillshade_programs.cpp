#include "tilevane/render/hillshade/hillshade_programs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tilevane/cache/shared_future.h"
#include "tilevane/render/canvas/clamped_int.h"

// How the terrain is lit.
//
// Gradients. Elevation h = R·f0 + G·f1 + B·f2 − f3 for the channel values
// 0..255 of a DEM pixel. Horn's 3×3 kernel over the neighbourhood
//     a b c
//     d e f
//     g h i
// gives the sums Sx = (c + 2f + i) − (a + 2d + g) and Sy = (g + 2h + i) −
// (a + 2b + c), eight times the rise per pixel eastward and southward. The
// prepare step stores Sx·f5 and Sy·f5 as floats: f5 = n / 2^(e + 3 +
// 25.2562 − z) is 1 / (8 × metres per DEM pixel at the equator × 2^e), so a
// gradient is in metres per metre at the equator, steepened at low zooms
// by 2^−e. Pixels are smaller away from the equator: the shade step divides
// the gradient by cos(latitude), the latitude taken between the DEM tile's
// top and bottom edges at the pixel's row.
//
// Sampling. A device pixel's centre p (drawing units) is at DEM position
// u = (p − rectangle origin)·scale + offset (0..1 across the DEM tile),
// which is slope texel position 1 + u·n; texel k covers [k, k + 1). The
// gradient is interpolated bilinearly between the four nearest texel
// centres, or taken from the texel under the position when sampling is
// nearest. The lighting then runs on the interpolated gradient.
//
// standard: the style's legacy method as the public MapLibre GL hillshade
// shader computes it. With intensity x = the exaggeration:
//   slope = atan(1.25·|g|) (g latitude-corrected);
//   eased slope s' = slope when x = 0.5, otherwise
//     (b^slope − 1) / (b^(π/2) − 1) · π/2 with b = 1.875 − 1.75·x (an
//     exponential ease that steepens for x > 0.5 and flattens below);
//   aspect α = atan2(gy, −gx) (±π/2 by the sign of gy when gx = 0);
//   shade t = |((α + azimuth)/π + 0.5) mod 2 − 1|, azimuth being the light
//     direction in radians plus π (as the inputs carry it);
//   k = clamp(2x, 0, 1);
//   shade colour S = mix(shadow, highlight, t) · sin(s') · k;
//   accent colour A = accent · (1 − cos(s')) · k;
//   result = S + A · (1 − S.alpha).
// Flat ground is transparent; the accent fills steep ground, shadow and
// highlight colour slopes turned away from or towards the light.
//
// basic, combined, igor: as gdaldem computes its default (Horn), -combined
// and -igor hillshades, with a z-factor of 2 × exaggeration (0.5 is the true
// relief). g' = g · 2x; the light has compass azimuth az (the direction
// without the added π) and altitude β; the light vector in (east, south,
// up) is (cosβ·sin az, −cosβ·cos az, sinβ) and the surface normal is
// (−g'x, −g'y, 1) / √(1 + |g'|²):
//   cosI = (sinβ − g'x·cosβ·sin az + g'y·cosβ·cos az) / √(1 + |g'|²);
//   basic:    v = max(cosI, 0) (Lambert);
//   combined: v = 1 − acos(cosI) · atan(|g'|) / (π/2)² (light on flat
//             ground, darker with slope and with the angle to the light);
//   igor:     v = 1 − atan(|g'|)/(π/2) · (1 − d/π), d the angle between
//             the way the slope faces (−g') and the way the light goes
//             (−sin az, cos az) (only slopes turned away darken, and only
//             by their steepness: features beneath stay readable).
// The colour is mix(shadow, highlight, v) and the accent adds
// accent · (1 − cos(atan|g'|)) under it, as in standard. With black shadow,
// white highlight and a transparent accent the grey is gdaldem's (which
// writes 1 + 254·v, keeping 0 for no data).
//
// multidirectional: basic for each light (up to four), each mixed from its
// own shadow and highlight colours; the colours are averaged, then the
// accent as above.

namespace tilevane {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;

// std::min, std::max and std::clamp on values (the same results): selects
// the compiler can turn into vector instructions, where the standard ones,
// returning references, leave a branch in the loop.
inline float lesser(float a, float b) { return b < a ? b : a; }
inline float greater(float a, float b) { return a < b ? b : a; }
inline float clamped(float v, float lo, float hi) { return v < lo ? lo : (hi < v ? hi : v); }
inline int lesser(int a, int b) { return b < a ? b : a; }

// atan on [0, 1] by a minimax polynomial; error below 1e-5 radians, far
// under what a byte of colour shows.
inline float atanUnit(float x) {
  const float x2 = x * x;
  return x * (0.99997726f +
              x2 * (-0.33262347f + x2 * (0.19354346f + x2 * (-0.11643287f + x2 * (0.05265332f + x2 * -0.01172120f)))));
}

// atan for x ≥ 0: one polynomial on the smaller of x and 1/x, chosen
// without a branch so that pixel loops stay vectorisable.
inline float atanPositive(float x) {
  const float a = atanUnit(lesser(x, 1.0f / x));
  return x <= 1.0f ? a : kHalfPi - a;
}

// atan2 the same way (0 at the origin).
inline float fastAtan2(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float small = lesser(ax, ay), large = greater(ax, ay);
  const float p = atanUnit(small / large);
  float a = ay <= ax ? p : kHalfPi - p;
  a = x < 0.0f ? kPi - a : a;
  a = y < 0.0f ? -a : a;
  return large == 0.0f ? 0.0f : a;
}

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba rgbaAt(const HillshadePrograms::ShadeInputs& in, int first) {
  return Rgba{in[first], in[first + 1], in[first + 2], in[first + 3]};
}

// unitToByte without branches: 0 for NaN and below, 255 from 1 up.
inline int byteOf(float v) {
  const float c = v > 0.0f ? lesser(v, 1.0f) : 0.0f;
  return static_cast<int>(c * 255.0f + 0.5f);
}

// std::floor without a branch or a library call (exact for every float:
// those of 2^23 and more are whole already; NaN stays NaN).
inline float floorOf(float v) {
  const bool small = std::fabs(v) < 8388608.0f;
  const float limited = small ? v : 0.0f;
  const float whole = static_cast<float>(static_cast<std::int32_t>(limited));
  const float floored = whole > limited ? whole - 1.0f : whole;
  return small ? floored : v;
}

// The eased slope of the standard method, tabulated over the slope angle
// 0..π/2 for one exaggeration: sin(s')·k and (1 − cos(s'))·k.
class StandardEase {
 public:
  static constexpr int kSteps = 1024;

  explicit StandardEase(double intensity) {
    const double k = std::clamp(intensity * 2, 0.0, 1.0);
    const double base = 1.875 - intensity * 1.75;
    const double max = std::numbers::pi / 2;
    const bool linear = intensity == 0.5;
    const double denominator = std::pow(base, max) - 1;
    for (int i = 0; i <= kSteps; ++i) {
      const double slope = max * i / kSteps;
      const double eased = linear ? slope : (std::pow(base, slope) - 1) / denominator * max;
      sine_[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(eased) * k);
      accent_[static_cast<std::size_t>(i)] = static_cast<float>((1 - std::cos(eased)) * k);
    }
  }

  void at(float slope, float& sine, float& accent) const {
    float x = slope * (kSteps / kHalfPi);
    x = x > 0.0f ? x : 0.0f;  // NaN too
    x = x > static_cast<float>(kSteps) ? static_cast<float>(kSteps) : x;
    const int i = lesser(static_cast<int>(x), kSteps - 1);
    const float f = x - static_cast<float>(i);
    const auto u = static_cast<std::size_t>(i);
    sine = sine_[u] + (sine_[u + 1] - sine_[u]) * f;
    accent = accent_[u] + (accent_[u + 1] - accent_[u]) * f;
  }

 private:
  std::array<float, kSteps + 1> sine_{};
  std::array<float, kSteps + 1> accent_{};
};

// One light of the gdaldem-like methods: cosI = (sinβ + bx·g'x + by·g'y) /
// √(1 + |g'|²), and the horizontal way the light goes.
struct Light {
  float sinAltitude = 0, bx = 0, by = 0;
  float awayX = 0, awayY = 0;
  Rgba shadow, highlight;
};

// Sampling positions along one axis: the two texels and the weight of the
// second.
struct Tap {
  int first = 0, second = 0;
  float weight = 0;
};

Tap tapAt(double position, int side, bool nearest) {
  // position is in texels: texel k covers [k, k + 1).
  if (nearest) {
    const int k = static_cast<int>(clampedFloor(position, 0, side - 1));
    return Tap{k, k, 0};
  }
  const double t = position - 0.5;
  const auto k = clampedFloor(t, -1, side);
  double f = t - static_cast<double>(k);
  if (!(f >= 0 && f <= 1)) f = 0;
  return Tap{static_cast<int>(std::clamp<std::int64_t>(k, 0, side - 1)),
             static_cast<int>(std::clamp<std::int64_t>(k + 1, 0, side - 1)), static_cast<float>(f)};
}

// The row kernels of the shade step: plain loops over one row's pixels in
// separate arrays (restrict: none overlaps another), without branches, which
// the compiler turns into vector instructions.

// standard: the slope angle (into `slopes`) and the mix of shadow and
// highlight by the way the slope faces the light.
void standardSlopesAndShades(const float* __restrict gxs, const float* __restrict gys, std::size_t w, float rowScale,
                             float azimuth, Rgba shadow, Rgba highlight, float* __restrict slopes,
                             float* __restrict reds, float* __restrict greens, float* __restrict blues,
                             float* __restrict alphas) {
  for (std::size_t i = 0; i < w; ++i) {
    const float gx = gxs[i], gy = gys[i];
    slopes[i] = atanPositive(std::sqrt(gx * gx + gy * gy) * rowScale);
    const float aspect = gx != 0.0f ? fastAtan2(gy, -gx) : (gy > 0.0f ? kHalfPi : -kHalfPi);
    const float turns = (aspect + azimuth) / kPi + 0.5f;
    const float t = std::fabs(turns - 2.0f * floorOf(turns / 2.0f) - 1.0f);
    reds[i] = shadow.r + (highlight.r - shadow.r) * t;
    greens[i] = shadow.g + (highlight.g - shadow.g) * t;
    blues[i] = shadow.b + (highlight.b - shadow.b) * t;
    alphas[i] = shadow.a + (highlight.a - shadow.a) * t;
  }
}

void scaleColours(const float* __restrict factors, std::size_t w, float* __restrict reds, float* __restrict greens,
                  float* __restrict blues, float* __restrict alphas) {
  for (std::size_t i = 0; i < w; ++i) {
    reds[i] *= factors[i];
    greens[i] *= factors[i];
    blues[i] *= factors[i];
    alphas[i] *= factors[i];
  }
}

// The gdaldem-like methods: g' and 1 / √(1 + |g'|²).
void scaledGradients(const float* __restrict gxs, const float* __restrict gys, std::size_t w, float rowScale,
                     float* __restrict sxs, float* __restrict sys, float* __restrict inverseLengths) {
  for (std::size_t i = 0; i < w; ++i) {
    const float sx = gxs[i] * rowScale, sy = gys[i] * rowScale;
    sxs[i] = sx;
    sys[i] = sy;
    inverseLengths[i] = 1.0f / std::sqrt(1.0f + (sx * sx + sy * sy));
  }
}

// basic for one light, added to the colours.
void addLambert(const float* __restrict sxs, const float* __restrict sys, const float* __restrict inverseLengths,
                std::size_t w, Light light, float* __restrict reds, float* __restrict greens, float* __restrict blues,
                float* __restrict alphas) {
  for (std::size_t i = 0; i < w; ++i) {
    const float cosI = (light.sinAltitude + light.bx * sxs[i] + light.by * sys[i]) * inverseLengths[i];
    const float lit = clamped(cosI, 0.0f, 1.0f);
    reds[i] += light.shadow.r + (light.highlight.r - light.shadow.r) * lit;
    greens[i] += light.shadow.g + (light.highlight.g - light.shadow.g) * lit;
    blues[i] += light.shadow.b + (light.highlight.b - light.shadow.b) * lit;
    alphas[i] += light.shadow.a + (light.highlight.a - light.shadow.a) * lit;
  }
}

// combined: light on flat ground, darker with the angle of incidence and
// the slope.
void combinedValues(const float* __restrict sxs, const float* __restrict sys, const float* __restrict inverseLengths,
                    std::size_t w, Light light, float* __restrict values) {
  for (std::size_t i = 0; i < w; ++i) {
    const float sx = sxs[i], sy = sys[i];
    const float slope = atanPositive(std::sqrt(sx * sx + sy * sy));
    const float cosI = clamped((light.sinAltitude + light.bx * sx + light.by * sy) * inverseLengths[i], -1.0f, 1.0f);
    const float incidence = fastAtan2(std::sqrt(1.0f - cosI * cosI), cosI);
    values[i] = 1.0f - incidence * slope / (kHalfPi * kHalfPi);
  }
}

// igor: darker by steepness as the downhill way (−sx, −sy) turns from the
// way the light goes.
void igorValues(const float* __restrict sxs, const float* __restrict sys, std::size_t w, Light light,
                float* __restrict values) {
  for (std::size_t i = 0; i < w; ++i) {
    const float sx = sxs[i], sy = sys[i];
    const float slope = atanPositive(std::sqrt(sx * sx + sy * sy));
    const float dot = -sx * light.awayX - sy * light.awayY;
    const float cross = -sx * light.awayY + sy * light.awayX;
    const float d = std::fabs(fastAtan2(cross, dot));
    values[i] = 1.0f - slope / kHalfPi * (1.0f - d / kPi);
  }
}

void mixColours(const float* __restrict values, std::size_t w, Rgba from, Rgba to, float* __restrict reds,
                float* __restrict greens, float* __restrict blues, float* __restrict alphas) {
  for (std::size_t i = 0; i < w; ++i) {
    const float value = clamped(values[i], 0.0f, 1.0f);
    reds[i] = from.r + (to.r - from.r) * value;
    greens[i] = from.g + (to.g - from.g) * value;
    blues[i] = from.b + (to.b - from.b) * value;
    alphas[i] = from.a + (to.a - from.a) * value;
  }
}

// The accent beneath the colour, then premultiplied bytes; rounding must
// not leave a colour channel above alpha (such a pixel is not premultiplied
// and composes wrongly).
void packPixels(const float* __restrict reds, const float* __restrict greens, const float* __restrict blues,
                const float* __restrict alphas, const float* __restrict accentWeights, std::size_t w, Rgba accent,
                QRgb* __restrict line) {
  for (std::size_t i = 0; i < w; ++i) {
    const float under = accentWeights[i] * (1.0f - alphas[i]);
    const int a = byteOf(alphas[i] + accent.a * under);
    const int r = lesser(byteOf(reds[i] + accent.r * under), a);
    const int g = lesser(byteOf(greens[i] + accent.g * under), a);
    const int b = lesser(byteOf(blues[i] + accent.b * under), a);
    line[i] = static_cast<QRgb>(a) << 24 | static_cast<QRgb>(r) << 16 | static_cast<QRgb>(g) << 8 | static_cast<QRgb>(b);
  }
}

}  // namespace

SlopeImage HillshadePrograms::prepare(const PrepareInputs& in, const QImage& bordered) const {
  SlopeImage slopes;
  prepare(in, bordered, slopes);
  return slopes;
}

void HillshadePrograms::prepare(const PrepareInputs& in, const QImage& bordered, SlopeImage& slopes) const {
  const int b = bordered.width();
  const bool straight = bordered.format() == QImage::Format_ARGB32 || bordered.format() == QImage::Format_RGB32;
  slopes.side = 0;
  if (!straight || b != bordered.height() || b < 6 || static_cast<float>(b) != in[4]) return;
  const auto side = static_cast<std::size_t>(b);
  // Elevations in double: the encodings' offsets make values around 10^4
  // whose differences must stay exact to a tenth of a metre. The scratch is
  // kept: fresh megabytes every tile cost more in page faults than the
  // shading itself.
  thread_local std::vector<double> heights;
  heights.resize(side * side);
  const double f0 = in[0], f1 = in[1], f2 = in[2], f3 = in[3];
  for (int y = 0; y < b; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(bordered.constScanLine(y));
    double* out = heights.data() + static_cast<std::size_t>(y) * side;
    for (int x = 0; x < b; ++x) out[x] = qRed(row[x]) * f0 + qGreen(row[x]) * f1 + qBlue(row[x]) * f2 - f3;
  }
  slopes.side = b - 2;
  const auto outSide = static_cast<std::size_t>(slopes.side);
  slopes.gradients.resize(outSide * outSide * 2);
  const double factor = in[5];
  for (std::size_t j = 0; j < outSide; ++j) {
    const double* top = heights.data() + j * side;
    const double* mid = top + side;
    const double* bottom = mid + side;
    float* out = slopes.gradients.data() + j * outSide * 2;
    for (std::size_t i = 0; i < outSide; ++i) {
      const double sx = (top[i + 2] + 2 * mid[i + 2] + bottom[i + 2]) - (top[i] + 2 * mid[i] + bottom[i]);
      const double sy = (bottom[i] + 2 * bottom[i + 1] + bottom[i + 2]) - (top[i] + 2 * top[i + 1] + top[i + 2]);
      out[2 * i] = static_cast<float>(sx * factor);
      out[2 * i + 1] = static_cast<float>(sy * factor);
    }
  }
}

void HillshadePrograms::shade(const ShadeInputs& in, const SlopeImage& slopes, QPoint origin, double pixelScale,
                              QImage& out) const {
  if (out.format() != QImage::Format_ARGB32_Premultiplied || out.isNull()) return;
  const int side = slopes.side;
  if (side < 3 || slopes.gradients.size() != static_cast<std::size_t>(side) * side * 2 ||
      static_cast<float>(side) != in[52] || !(pixelScale > 0) || !std::isfinite(pixelScale)) {
    out.fill(Qt::transparent);
    return;
  }
  const int n = side - 2;
  const int width = out.width(), height = out.height();
  const double rectX = in[44], rectY = in[45], offsetX = in[46], offsetY = in[47], scaleX = in[48], scaleY = in[49];
  const double topLatitude = in[50], bottomLatitude = in[51];
  const auto method = static_cast<int>(clampedRound(in[53], 0, 4));
  const float exaggeration = in[54];
  const bool nearest = in[55] == 1.0f;
  const auto lightCount = static_cast<int>(clampedRound(in[56], 1, 4));

  std::vector<Tap> columns(static_cast<std::size_t>(width));
  // Whether every column falls on a texel centre (as when each device pixel
  // is one DEM pixel): rows that do too need no interpolation.
  bool columnsOnCentres = true;
  for (int i = 0; i < width; ++i) {
    const double p = (origin.x() + i + 0.5) / pixelScale;
    const double u = (p - rectX) * scaleX + offsetX;
    const Tap tap = tapAt(1 + u * n, side, nearest);
    columns[static_cast<std::size_t>(i)] = tap;
    columnsOnCentres = columnsOnCentres && tap.weight == 0;
  }

  const Rgba accent = rgbaAt(in, 8);
  std::array<Light, 4> lights;
  for (int l = 0; l < 4; ++l) {
    const float azimuth = in[static_cast<std::size_t>(l)] - kPi;
    const float altitude = in[static_cast<std::size_t>(4 + l)];
    Light& light = lights[static_cast<std::size_t>(l)];
    light.sinAltitude = std::sin(altitude);
    light.bx = -std::cos(altitude) * std::sin(azimuth);
    light.by = std::cos(altitude) * std::cos(azimuth);
    light.awayX = -std::sin(azimuth);
    light.awayY = std::cos(azimuth);
    light.shadow = rgbaAt(in, 12 + 4 * l);
    light.highlight = rgbaAt(in, 28 + 4 * l);
  }
  const std::optional<StandardEase> ease =
      method == standard ? std::optional<StandardEase>(StandardEase(exaggeration)) : std::nullopt;
  const float zFactor = 2 * exaggeration;
  const float azimuth0 = in[0];
  const Rgba shadow0 = lights[0].shadow, highlight0 = lights[0].highlight;
  const float* g = slopes.gradients.data();

  // Each row goes through in passes over arrays of its pixels (gradients,
  // then the method's colours, then the accent and the bytes: the row
  // kernels above); the method is chosen once a row.
  const auto w = static_cast<std::size_t>(width);
  std::vector<float> scratch(w * 9);
  float* const gxs = scratch.data();
  float* const gys = gxs + w;
  float* const reds = gys + w;
  float* const greens = reds + w;
  float* const blues = greens + w;
  float* const alphas = blues + w;
  float* const accents = alphas + w;  // the accent's weight
  float* const sxs = accents + w;     // scaled gradients, or the slope and
  float* const sys = sxs + w;         // its sine in standard

  for (int j = 0; j < height; ++j) {
    const double p = (origin.y() + j + 0.5) / pixelScale;
    const double v = (p - rectY) * scaleY + offsetY;
    const Tap row = tapAt(1 + v * n, side, nearest);
    const double latitude = topLatitude * (1 - v) + bottomLatitude * v;
    const auto latitudeFactor = static_cast<float>(std::cos(latitude * std::numbers::pi / 180));
    const float* r0 = g + static_cast<std::size_t>(row.first) * side * 2;
    const float* r1 = g + static_cast<std::size_t>(row.second) * side * 2;
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(j));
    // Standard scales by 1.25 / cos(latitude), the others by 2x / cos.
    const float rowScale = (method == standard ? 1.25f : zFactor) / latitudeFactor;

    if (columnsOnCentres && row.weight == 0) {
      for (std::size_t i = 0; i < w; ++i) {
        const std::size_t a0 = static_cast<std::size_t>(columns[i].first) * 2;
        gxs[i] = r0[a0];
        gys[i] = r0[a0 + 1];
      }
    } else {
      for (std::size_t i = 0; i < w; ++i) {
        const Tap& c = columns[i];
        const std::size_t a0 = static_cast<std::size_t>(c.first) * 2, a1 = static_cast<std::size_t>(c.second) * 2;
        const float topX = r0[a0] + (r0[a1] - r0[a0]) * c.weight;
        const float topY = r0[a0 + 1] + (r0[a1 + 1] - r0[a0 + 1]) * c.weight;
        const float bottomX = r1[a0] + (r1[a1] - r1[a0]) * c.weight;
        const float bottomY = r1[a0 + 1] + (r1[a1 + 1] - r1[a0 + 1]) * c.weight;
        gxs[i] = topX + (bottomX - topX) * row.weight;
        gys[i] = topY + (bottomY - topY) * row.weight;
      }
    }

    if (method == standard) {
      standardSlopesAndShades(gxs, gys, w, rowScale, azimuth0, shadow0, highlight0, sxs, reds, greens, blues, alphas);
      // The eased slope from its table: a lookup a pixel, the one loop left
      // scalar.
      for (std::size_t i = 0; i < w; ++i) ease->at(sxs[i], sys[i], accents[i]);
      scaleColours(sys, w, reds, greens, blues, alphas);
    } else {
      // 1 / √(1 + |g'|²) goes where the accent's weight, 1 minus it, ends.
      scaledGradients(gxs, gys, w, rowScale, sxs, sys, accents);
      if (method == basic || method == multidirectional) {
        const int count = method == basic ? 1 : lightCount;
        std::fill(reds, alphas + w, 0.0f);  // the four colour arrays, one after another
        for (int l = 0; l < count; ++l) {
          addLambert(sxs, sys, accents, w, lights[static_cast<std::size_t>(l)], reds, greens, blues, alphas);
        }
        std::fill(gxs, gxs + w, 1.0f / static_cast<float>(count));
        scaleColours(gxs, w, reds, greens, blues, alphas);
      } else {
        if (method == combined) {
          combinedValues(sxs, sys, accents, w, lights[0], gys);
        } else {
          igorValues(sxs, sys, w, lights[0], gys);
        }
        mixColours(gys, w, lights[0].shadow, lights[0].highlight, reds, greens, blues, alphas);
      }
      for (std::size_t i = 0; i < w; ++i) accents[i] = 1.0f - accents[i];
    }
    packPixels(reds, greens, blues, alphas, accents, w, accent, line);
  }
}

namespace {
std::shared_ptr<const HillshadePrograms>& loadedPrograms() {
  static std::shared_ptr<const HillshadePrograms> programs;
  return programs;
}
}  // namespace

SharedFuture<std::shared_ptr<const HillshadePrograms>> HillshadePrograms::load() {
  // One result for the life of the process, as a load that could fail would
  // keep it (and never retry).
  static const SharedPromise<std::shared_ptr<const HillshadePrograms>> promise = [] {
    SharedPromise<std::shared_ptr<const HillshadePrograms>> p;
    loadedPrograms() = std::make_shared<const HillshadePrograms>();
    p.setValue(loadedPrograms());
    return p;
  }();
  return promise.future();
}

std::shared_ptr<const HillshadePrograms> HillshadePrograms::loaded() { return loadedPrograms(); }

}  // namespace tilevane
