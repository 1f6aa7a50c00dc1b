// Air-quality city summaries from the backend: any bytes read without a crash
// or an error other than the reader's own format error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/weather/domain/air_quality.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace w = orvanta::weather;
  try {
    const auto json = w::parseAirQualityJson(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)w::readCitySummary(json);
  } catch (const w::AirQualityFormatError&) {
  }
  return 0;
}
