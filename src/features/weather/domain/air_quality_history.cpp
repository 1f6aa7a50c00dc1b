/*
 * Prepares the backend's statistics for the history chart: period texts are parsed strictly,
 * buckets with unreadable periods are dropped, and the rest is handed on as weeks or hours.
 * viewBuckets leads that path; it picks the list and, when no weeks were sent, has them built from
 * the days. The year steps and the scale top are calculations of their own. No function keeps
 * state between calls.
 */
#include "features/weather/domain/air_quality_history.h"

#include "core/calendar/civil_days.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <string>


namespace orvanta::weather {

namespace {

// An empty text gives 0 and the length is not limited here, so callers check the size first; their
// four digits at most cannot overflow an int.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct WeekSum {
  std::int64_t samples = 0;
  // The readings in floating point: the average's divisor once the count
  // has saturated.
  double weight = 0;
  double sum = 0;
};

// Sample counts come from the backend as any 64-bit integer: their sum stays
// at the type's bounds instead of overflowing.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both operands have the same sign, so b alone tells which bound was
  // crossed.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

std::optional<IsoDay> isoDayOfPeriod(std::string_view period) {
  if (period.size() != 10 || period[4] != '-' || period[7] != '-') return std::nullopt;
  const auto year = digits(period.substr(0, 4));
  const auto month = digits(period.substr(5, 2));
  const auto day = digits(period.substr(8, 2));
  // The month is checked before gregorianMonthLength is asked, so that call gets only 1 to 12.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > civil::gregorianMonthLength(*year, *month)) {
    return std::nullopt;
  }
  return IsoDates::of(*year, *month, *day);
}

std::optional<int> hourOfPeriod(std::string_view period) {
  if (period.size() != 2) return std::nullopt;
  const auto hour = digits(period);
  if (!hour || *hour > 23) return std::nullopt;
  return hour;
}

std::vector<StatisticsBucket> weeksFromDays(const std::vector<StatisticsBucket>& days) {
  // ISO text orders like the days themselves.
  std::map<std::string, WeekSum> weeks;
  for (const StatisticsBucket& day : days) {
    const auto date = isoDayOfPeriod(day.period);
    if (!date) continue;
    const int weekday = IsoDates::isoWeekday(*date);  // Monday 1 … Sunday 7; Saturday is 6
    // Steps back to the week's Saturday: Saturday (6) goes back 0 days, Sunday (7) 1 and Friday
    // (5) 6. So 2024-03-20, a Wednesday, falls under 2024-03-16.
    const IsoDay saturday = IsoDates::addDays(*date, -((weekday + 1) % 7));
    WeekSum& week = weeks[IsoDates::format(saturday)];
    week.samples = saturatedSum(week.samples, day.samples);
    week.weight += static_cast<double>(day.samples);
    // Days count by their readings: 40 from 10 samples and 70 from 20 give 1800 / 30 = 60, not the
    // plain mean of 55.
    week.sum += day.average * static_cast<double>(day.samples);
  }
  std::vector<StatisticsBucket> result;
  for (const auto& [key, week] : weeks) {
    // This also keeps a zero count out of the division below.
    if (week.samples <= 0) continue;
    // A clamped count is smaller than the one the sum was built with, so dividing by it would
    // raise the average.
    const bool saturated = week.samples == std::numeric_limits<std::int64_t>::max();
    result.push_back(
        StatisticsBucket{week.sum / (saturated ? week.weight : static_cast<double>(week.samples)), key, week.samples});
  }
  return result;
}

std::vector<StatisticsBucket> showableWeeks(const std::vector<StatisticsBucket>& weeks) {
  std::vector<StatisticsBucket> kept;
  std::copy_if(weeks.begin(), weeks.end(), std::back_inserter(kept),
               [](const StatisticsBucket& b) { return isoDayOfPeriod(b.period).has_value(); });
  return kept;
}

std::vector<StatisticsBucket> showableHours(const std::vector<StatisticsBucket>& hours) {
  std::vector<StatisticsBucket> kept;
  std::copy_if(hours.begin(), hours.end(), std::back_inserter(kept),
               [](const StatisticsBucket& b) { return hourOfPeriod(b.period).has_value(); });
  return kept;
}

std::vector<StatisticsBucket> viewBuckets(const AirStatistics& stats, bool hoursView) {
  if (hoursView) return showableHours(stats.hours);
  // A list of weeks that was sent but is empty still counts as sent: the days are not used then.
  return stats.weeks ? showableWeeks(*stats.weeks) : weeksFromDays(stats.days);
}

AirYearSteps airYearSteps(std::int64_t shownYear, const std::optional<std::vector<std::int64_t>>& availableYears,
                          std::int64_t currentYear, bool loading) {
  AirYearSteps steps;
  if (availableYears) {
    for (std::int64_t year : *availableYears) {
      if (year > kFirstAirYear - 1 && year < shownYear && (!steps.previous || year > *steps.previous)) {
        steps.previous = year;
      }
    }
    auto consider = [&](std::int64_t year) {
      if (year > shownYear && (!steps.next || year < *steps.next)) steps.next = year;
    };
    for (std::int64_t year : *availableYears) consider(year);
    // The current year can be reached even when the list lacks it: 1402 shown, 1400 and 1401
    // listed and 1403 current give 1401 and 1403.
    consider(currentYear);
    return steps;
  }
  if (!loading && shownYear > kFirstAirYear) steps.previous = shownYear - 1;
  if (!loading && shownYear < currentYear) steps.next = shownYear + 1;
  return steps;
}

std::int64_t historyScaleTop(const std::vector<std::optional<double>>& values) {
  double max = 0;
  // An absent or negative value, or a NaN, leaves the maximum as it was, since std::max returns
  // its first argument unless the second is greater.
  for (const auto& v : values) max = std::max(max, v.value_or(0.0));
  const double top = 50.0 * std::ceil(max / 50.0);
  // A largest value of 120 gives 150. The cap comes before the cast because converting a double
  // beyond the 64-bit range is undefined.
  return std::max<std::int64_t>(50, static_cast<std::int64_t>(std::min(top, 1e15)));
}

}  // namespace orvanta::weather
