// Air-quality statistics from the backend: any bytes read without a crash or
// an error other than the reader's own format error, and the views built from
// what was read (weeks from days, the hour buckets, the year steps) never
// fail either: a week made from days has readings and an ISO-day period.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/weather/domain/air_quality.h"
#include "features/weather/domain/air_quality_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace w = orvanta::weather;
  try {
    const auto json = w::parseAirQualityJson(std::string_view(reinterpret_cast<const char*>(data), size));
    const w::AirStatistics stats = w::readAirStatistics(json);
    for (const auto& week : w::weeksFromDays(stats.days)) {
      if (week.samples <= 0 || !w::isoDayOfPeriod(week.period)) std::abort();
    }
    (void)w::viewBuckets(stats, true);
    (void)w::viewBuckets(stats, false);
    (void)w::airYearSteps(1403, stats.availableYears, 1404, false);
  } catch (const w::AirQualityFormatError&) {
  }
  return 0;
}
