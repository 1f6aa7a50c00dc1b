#pragma once
// The colour of a temperature in the forecast charts: blue at and below
// 0 °C, green at 15, amber at 28, red at 40 and above, blended linearly per
// channel (alpha included) in between.

#include <cstdint>

namespace orvanta::weather {

// ARGB.
std::uint32_t forecastColorForTemperature(double celsius);

}  // namespace orvanta::weather
