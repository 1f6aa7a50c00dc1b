// Weather documents from the backend: any bytes must read without a crash or
// an error other than the reader's own format error, and a document that
// reads is never stale when it is neither marked stale nor holds a forecast.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_format_error.h"
#include "features/weather/domain/weather_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace w = orvanta::weather;
  const auto json = w::parseOutsideJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!json) return 0;
  try {
    const auto document = w::WeatherData::tryFromJson(*json, orvanta::Instant{});
    if (document && !document->isStale && !document->weather && document->staleAt(orvanta::Instant::max())) {
      std::abort();
    }
  } catch (const w::WeatherFormatError&) {
  }
  return 0;
}
