#pragma once
// The one scale that air-quality indexes are shown against: six bands with
// inclusive integer bounds. Everything that colours, labels or fills by index
// asks forIndex.
//
//   AqiBand band = aqiBandForIndex(75);       // AqiBand::moderate
//   aqiBandName(band);                        // "moderate" (the key of labels and colours)
//   aqiBandRange(band).upper;                 // 100

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvanta::weather {

enum class AqiBand { good, moderate, unhealthyForSensitive, unhealthy, veryUnhealthy, hazardous };

inline constexpr std::array<AqiBand, 6> kAqiBands{AqiBand::good,      AqiBand::moderate,      AqiBand::unhealthyForSensitive,
                                                  AqiBand::unhealthy, AqiBand::veryUnhealthy, AqiBand::hazardous};

struct AqiRange {
  int lower = 0;
  int upper = 0;
};

// The first band whose upper bound is at least the index: everything up to
// 50 is good (negative indexes too), everything above 300 hazardous.
AqiBand aqiBandForIndex(std::int64_t index);
AqiRange aqiBandRange(AqiBand band);
int aqiBandPosition(AqiBand band);
std::string_view aqiBandName(AqiBand band);
std::optional<AqiBand> aqiBandNamed(std::string_view name);

// The stacked history bars use deeper shades for three bands than the chip
// and the dials (ARGB).
std::uint32_t aqiBarColor(AqiBand band);

}  // namespace orvanta::weather
