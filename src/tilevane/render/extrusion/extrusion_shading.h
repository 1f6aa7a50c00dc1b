#pragma once
// How perspective extrusions are lit: the style's light as a small value,
// the colours of roofs and walls for one fill colour, and the light level of
// each wall direction. It is the style format's fill-extrusion lighting
// (colour, ambient, directional, light colour and vertical
// gradient terms), computed on the processor as tables instead of per
// vertex: each distinct (fill colour, gradient keys) entry of a layout's
// palette becomes 129 opaque colours once per light, and each of the 256
// wall directions one of 64 light levels once per light and rotation, so
// drawing a wall costs two look-ups.
//
// Tables (32-bit ARGB, alpha 255), per palette entry from its start index:
//   0          roof colour;
//   1 + L      a wall's lower edge at light level L (0..63);
//   65 + L     a wall's upper edge at light level L.
// Direction byte b: the wall's outward normal points at angle 2πb/256 in
// tile axes (x right, y down).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "tilevane/style/theme.h"

namespace tilevane {

struct ExtrusionLight {
  // The light vector in tile axes: x east, y south, z up.
  double x = 0, y = 0, z = 0;
  // Anchored to the viewport (rotates with the map) unless the anchor is
  // "map".
  bool viewport = true;
  double intensity = 0.5;  // 0..1
  double red = 1, green = 1, blue = 1;

  // The light at a style zoom; null stands for the standard light.
  static ExtrusionLight of(const StyleLight* light, double zoom);

  friend bool operator==(const ExtrusionLight&, const ExtrusionLight&) = default;
};

namespace ExtrusionShading {

inline constexpr std::size_t kTableStride = 129;
inline constexpr int kLevels = 64;
// The gradient key of a layer without vertical gradient.
inline constexpr std::uint8_t kNoGradient = 255;

// The vertical-gradient key (88..127) of a wall's lower (t = 0) or upper
// (t = 1) edge for a base and height in metres.
std::uint8_t gradientKey(double t, double base, double height);

// Writes the 129 colours of one palette entry from `start` on; nothing when
// the table is too short for them.
void fill(std::span<std::uint32_t> table, std::size_t start, std::uint32_t argb, std::uint8_t lowerKey,
          std::uint8_t upperKey, const ExtrusionLight& light);

// One opaque colour of premultiplied channels r, g, b (0..1) lit by
// `directional`.
std::uint32_t color(const ExtrusionLight& light, double r, double g, double b, double directional);

// The light level of each wall direction under a map rotation (radians, as
// the painter rotates its canvas).
void levelsOf(const ExtrusionLight& light, std::array<std::uint8_t, 256>& levels, double rotation);

}  // namespace ExtrusionShading

}  // namespace tilevane

template <>
struct std::hash<tilevane::ExtrusionLight> {
  std::size_t operator()(const tilevane::ExtrusionLight& l) const noexcept {
    std::size_t h = 0;
    const auto mix = [&](std::size_t v) { h = h * 0x9E3779B97F4A7C15ull ^ (v + (h >> 7)); };
    for (double d : {l.x, l.y, l.z}) mix(std::hash<double>()(d));
    mix(std::hash<bool>()(l.viewport));
    for (double d : {l.intensity, l.red, l.green, l.blue}) mix(std::hash<double>()(d));
    return h;
  }
};
