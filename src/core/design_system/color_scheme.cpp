/*
 * Looks up colour roles by name and does the arithmetic on packed ARGB values that theme building
 * and blending rest on.
 */
#include "core/design_system/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

std::optional<ColorRole> tryParseColorRole(std::string_view name) {
  for (std::size_t i = 0; i < kColorRoleNames.size(); ++i) {
    if (kColorRoleNames[i] == name) return static_cast<ColorRole>(i);
  }
  return std::nullopt;
}

std::uint32_t withAlpha(std::uint32_t argb, double alpha) {
  // NaN needs its own test because std::clamp would let it through to lround. An alpha of 0.12
  // gives 30.6, rounded to 31.
  const double clamped = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  const auto a = static_cast<std::uint32_t>(std::lround(clamped * 255.0));
  return (a << 24) | (argb & 0x00FFFFFFu);
}

std::uint32_t lerpArgb(std::uint32_t from, std::uint32_t to, double t) {
  const double k = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    // With k within 0..1 the result stays between the two channel values, so it cannot spill into
    // the neighbouring byte. Alpha is blended like the other channels.
    out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * k)) << shift;
  }
  return out;
}

ColorScheme lerpScheme(const ColorScheme& from, const ColorScheme& to, double t) {
  ColorScheme out{};
  for (std::size_t i = 0; i < kColorRoleCount; ++i) out.argb[i] = lerpArgb(from.argb[i], to.argb[i], t);
  return out;
}

}  // namespace orvanta
