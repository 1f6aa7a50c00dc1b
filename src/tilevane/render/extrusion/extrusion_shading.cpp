/*
 * Evaluates the style's light and precomputes the colours it gives to roofs and walls. fill()
 * writes one palette entry as a roof colour followed by two ramps, for the lower and upper wall
 * edges. levelsOf() maps each of 256 wall directions to a step in those ramps, so shading a wall
 * while drawing takes only two lookups.
 */
#include "tilevane/render/extrusion/extrusion_shading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tilevane/render/canvas/clamped_int.h"

namespace tilevane {

// Missing position parts fall back one by one to 1.15, 210 and 30, which give about x 0.29, y
// −0.50, z 1.00.
ExtrusionLight ExtrusionLight::of(const StyleLight* light, double zoom) {
  // Holders cache per zoom while evaluating, so the shared standard light
  // (and the theme's) is evaluated through a copy.
  StyleLight copy = light ? *light : StyleLight::standard();
  const EvalContext context(zoom, emptyMap(), u"", ExprValue());
  const std::vector<double>& position = copy.position.eval(context);
  const double r = !position.empty() ? position[0] : 1.15;
  const double azimuth = position.size() >= 2 ? position[1] : 210;
  const double polar = position.size() >= 3 ? position[2] : 30;
  // The style's spherical position: azimuth 0 is north, turned clockwise.
  const double a = (azimuth + 90) * std::numbers::pi / 180;
  const double p = polar * std::numbers::pi / 180;
  ExtrusionLight out;
  out.x = r * std::cos(a) * std::sin(p);
  out.y = r * std::sin(a) * std::sin(p);
  out.z = r * std::cos(p);
  const Color colour = copy.color.eval(context);
  out.red = colour.r;
  out.green = colour.g;
  out.blue = colour.b;
  // Any anchor other than "map" counts as viewport.
  out.viewport = copy.anchor.eval(context) != u"map";
  const double intensity = copy.intensity.eval(context);
  // NaN is tested first because clamp would let it through.
  out.intensity = std::isnan(intensity) ? 0 : std::clamp(intensity, 0.0, 1.0);
  return out;
}

namespace ExtrusionShading {

// At base 0 and t = 1, a height of 96 m gives √0.64 = 0.8 and key 102. The lower limit loses
// nothing: 88 / 127 is 0.693, below the least wall factor of 0.7 in fill().
std::uint8_t gradientKey(double t, double base, double height) {
  const double v = (t + base) * std::sqrt(height / 150);
  if (v >= 1) return 127;
  return static_cast<std::uint8_t>(clampedRound(v * 127, 88, 127));
}

// Weak light channels keep a minimum: k = 0.5 never gives less than 0.15. The result is opaque.
std::uint32_t color(const ExtrusionLight& light, double r, double g, double b, double directional) {
  const auto channel = [&](double c, double k) -> std::uint32_t {
    const double value = std::clamp((c + 0.03) * directional * k, 0.3 * (1 - k), 1.0);
    return static_cast<std::uint32_t>(clampedRound(value * 255, 0, 255));
  };
  return 0xff000000u | channel(r, light.red) << 16 | channel(g, light.green) << 8 | channel(b, light.blue);
}

void fill(std::span<std::uint32_t> table, std::size_t start, std::uint32_t argb, std::uint8_t lowerKey,
          std::uint8_t upperKey, const ExtrusionLight& light) {
  // Subtracting instead of adding the stride to start avoids overflow.
  if (start > table.size() || table.size() - start < kTableStride) return;
  const double alpha = static_cast<double>(argb >> 24) / 255;
  const double r = static_cast<double>((argb >> 16) & 0xff) / 255 * alpha;
  const double g = static_cast<double>((argb >> 8) & 0xff) / 255 * alpha;
  const double b = static_cast<double>(argb & 0xff) / 255 * alpha;
  const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  // Dark colours get a wider range: luminance 0.2 at intensity 0.5 runs from 0.5 to 1.3, white
  // only to 1.
  const double high = std::max(1 - luminance + light.intensity, 1.0);
  const double low = 1 - light.intensity;
  table[start] = color(light, r, g, b, low + (high - low) * std::clamp(light.z, 0.0, 1.0));
  // Walls never get darker than this share of their light.
  const double floor = 0.28 * low + 0.7;
  const auto factorOf = [&](std::uint8_t key) {
    return key == kNoGradient ? 1.0 : std::clamp(std::max(key / 127.0, floor), 0.0, 1.0);
  };
  const double lower = factorOf(lowerKey), upper = factorOf(upperKey);
  for (int level = 0; level < kLevels; ++level) {
    const double d = low + (high - low) * level / (kLevels - 1);
    table[start + 1 + static_cast<std::size_t>(level)] = color(light, r, g, b, d * lower);
    table[start + 65 + static_cast<std::size_t>(level)] = color(light, r, g, b, d * upper);
  }
}

// A viewport light is turned against the canvas rotation, so it stays fixed to the screen.
void levelsOf(const ExtrusionLight& light, std::array<std::uint8_t, 256>& levels, double rotation) {
  double lx = light.x, ly = light.y;
  if (light.viewport && rotation != 0) {
    const double phi = -rotation;
    const double rx = std::cos(phi) * lx - std::sin(phi) * ly;
    const double ry = std::sin(phi) * lx + std::cos(phi) * ly;
    lx = rx;
    ly = ry;
  }
  for (int b = 0; b < 256; ++b) {
    const double theta = 2 * std::numbers::pi * b / 256;
    // Walls whose direction points along the light's horizontal part get level 0, opposite ones
    // the highest.
    const double c = std::clamp(-(std::cos(theta) * lx + std::sin(theta) * ly), 0.0, 1.0);
    levels[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(clampedRound(c * (kLevels - 1), 0, kLevels - 1));
  }
}

}  // namespace ExtrusionShading

}  // namespace tilevane
