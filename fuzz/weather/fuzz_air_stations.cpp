// Air-quality station lists from the backend: any bytes read without a crash
// or an error other than the reader's own format error, and every station
// read has finite coordinates (the map places it).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/weather/domain/air_quality.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace w = orvanta::weather;
  try {
    const auto json = w::parseAirQualityJson(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& station : w::readStationList(json).stations) {
      if (!std::isfinite(station.latitude) || !std::isfinite(station.longitude)) std::abort();
    }
  } catch (const w::AirQualityFormatError&) {
  }
  return 0;
}
