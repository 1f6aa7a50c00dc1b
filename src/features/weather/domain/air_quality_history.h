#pragma once
// The arithmetic of the air-quality history: week buckets made from day
// buckets (weeks start on Saturday), which bucket periods can be shown, the
// year navigation, and the chart's scale.
//
//   auto weeks = weeksFromDays(stats.days);           // keyed by each week's Saturday
//   auto steps = airYearSteps(1403, stats.availableYears, currentYear, loading);
//
// Periods that are not in the expected form (an ISO day for day and week
// buckets, an hour "00" … "23" for hour buckets) are skipped, never fatal.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/calendar/iso_dates.h"
#include "features/weather/domain/air_quality.h"

namespace orvanta::weather {

// A strict "YYYY-MM-DD" of a real day (no 30 February, no month 13).
std::optional<IsoDay> isoDayOfPeriod(std::string_view period);
// A strict two-digit hour "00" … "23".
std::optional<int> hourOfPeriod(std::string_view period);

// Day buckets summed into weeks from Saturday to Friday: each week's average
// is the mean of its days weighted by their readings, its samples their sum.
// Weeks in chronological order; weeks without readings are dropped, and so
// are days whose period is not an ISO day.
std::vector<StatisticsBucket> weeksFromDays(const std::vector<StatisticsBucket>& days);

// The buckets a view can show: week buckets whose period is an ISO day, or
// hour buckets whose period is an hour.
std::vector<StatisticsBucket> showableWeeks(const std::vector<StatisticsBucket>& weeks);
std::vector<StatisticsBucket> showableHours(const std::vector<StatisticsBucket>& hours);

// The buckets of the view: hours, or the weeks sent, or weeks made from days.
std::vector<StatisticsBucket> viewBuckets(const AirStatistics& stats, bool hoursView);

struct AirYearSteps {
  std::optional<std::int64_t> previous;
  std::optional<std::int64_t> next;
  friend bool operator==(const AirYearSteps&, const AirYearSteps&) = default;
};

// The first year with readings is 1399.
inline constexpr std::int64_t kFirstAirYear = 1399;

// With the years that have data: the previous one is the largest listed year
// below the shown one (and after 1398), the next one the smallest of the
// listed years and the current year above the shown one. Without that list
// (no answer yet, or none sent): one year back down to 1399 and one year
// forward up to the current year, neither while the answer is loading.
AirYearSteps airYearSteps(std::int64_t shownYear, const std::optional<std::vector<std::int64_t>>& availableYears,
                          std::int64_t currentYear, bool loading);

// The history chart's scale: the largest value (absent as 0) rounded up to
// a multiple of 50, at least 50.
std::int64_t historyScaleTop(const std::vector<std::optional<double>>& values);

}  // namespace orvanta::weather
