/*
 * Finds the span between two fixed colours that holds the temperature and blends the pair by the
 * position within it.
 */
#include "features/weather/domain/forecast_colors.h"

#include <algorithm>
#include <cmath>

namespace orvanta::weather {

namespace {

constexpr std::uint32_t kCold = 0xFF3D8BD9;
constexpr std::uint32_t kMild = 0xFF2BA38B;
constexpr std::uint32_t kWarm = 0xFFE0A100;
constexpr std::uint32_t kHot = 0xFFE5532D;

std::uint32_t blend(std::uint32_t from, std::uint32_t to, double t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Each byte is blended apart so that no carry reaches its neighbour: red 0x3D to 0x2B at one
    // half gives 0x34.
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    // Channels round to the nearest step, halves up, as colour lerps do.
    const auto c = static_cast<std::uint32_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
    out |= c << shift;
  }
  return out;
}

}  // namespace

std::uint32_t forecastColorForTemperature(double t) {
  // NaN must be caught here, as it would fail every comparison below.
  if (std::isnan(t) || t <= 0) return kCold;
  if (t <= 15) return blend(kCold, kMild, t / 15);
  if (t <= 28) return blend(kMild, kWarm, (t - 15) / 13);
  // Without the clamp, temperatures above 40 would overshoot the last colour.
  return blend(kWarm, kHot, std::clamp((t - 28) / 12, 0.0, 1.0));
}

}  // namespace orvanta::weather
