/*
 * Keeps the scale in one table that index, range and name lookups read, so a bound or name is
 * changed in a single place; only the bar colours are chosen apart from it.
 */
#include "features/weather/domain/aqi_band.h"

#include "features/weather/domain/weather_format.h"

namespace orvanta::weather {

namespace {

struct BandRow {
  AqiBand band;
  std::string_view name;
  AqiRange range;
};

// The rows must follow the order of the enum, since rowOf uses the band as an array index, and
// their bounds must ascend, since aqiBandForIndex takes the first row that reaches the index: 51
// passes over good and stops at moderate.
constexpr BandRow kRows[] = {
    {AqiBand::good, "good", {0, 50}},
    {AqiBand::moderate, "moderate", {51, 100}},
    {AqiBand::unhealthyForSensitive, "unhealthyForSensitive", {101, 150}},
    {AqiBand::unhealthy, "unhealthy", {151, 200}},
    {AqiBand::veryUnhealthy, "veryUnhealthy", {201, 300}},
    {AqiBand::hazardous, "hazardous", {301, 500}},
};

const BandRow& rowOf(AqiBand band) { return kRows[static_cast<int>(band)]; }

}  // namespace

AqiBand aqiBandForIndex(std::int64_t index) {
  for (const BandRow& row : kRows) {
    if (row.range.upper >= index) return row.band;
  }
  return AqiBand::hazardous;
}

AqiRange aqiBandRange(AqiBand band) { return rowOf(band).range; }

int aqiBandPosition(AqiBand band) { return static_cast<int>(band); }

std::string_view aqiBandName(AqiBand band) { return rowOf(band).name; }

std::optional<AqiBand> aqiBandNamed(std::string_view name) {
  for (const BandRow& row : kRows) {
    if (row.name == name) return row.band;
  }
  return std::nullopt;
}

std::uint32_t aqiBarColor(AqiBand band) {
  switch (band) {
    case AqiBand::moderate:
      return 0xFFF2C62F;
    case AqiBand::unhealthyForSensitive:
      return 0xFFF28B35;
    case AqiBand::hazardous:
      return 0xFF781B37;
    default:
      // The remaining bands share the colour that WeatherFormat gives for the band's name.
      return WeatherFormat::aqiColor(std::string(aqiBandName(band)));
  }
}

}  // namespace orvanta::weather
