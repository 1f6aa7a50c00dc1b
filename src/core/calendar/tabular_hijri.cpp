/*
 * Converts between tabular lunar hijri dates and day numbers with closed integer formulas, passing
 * through Julian day numbers both ways. fromDayNumber finds the year, then the month, then
 * subtracts the month start given by julianDay, so both directions must keep using the same year
 * and month formulas.
 */
#include "core/calendar/tabular_hijri.h"

#include <algorithm>

#include "core/calendar/civil_days.h"

namespace orvanta {

namespace {
using civil::floorDiv;

// Julian day number of 1970-01-01 minus one: day number n is JDN n + 2440588.
constexpr std::int64_t kUnixEpochJulianDay = 2440588;
constexpr std::int64_t kEpochJulianDay = 1948439;  // the day before 1/1/1

// ceil(29.5 * (month - 1)): days before a month in any year.
constexpr std::int64_t daysBeforeMonth(std::int64_t month) { return (59 * (month - 1) + 1) / 2; }

constexpr std::int64_t yearStartJulianDay(std::int64_t year) {
  // The floorDiv term counts the leap days of earlier years: 0 for year 2, 1 for year 3, because
  // year 2 is leap.
  return 1 + 354 * (year - 1) + floorDiv(11 * year + 3, 30) + kEpochJulianDay;
}
}  // namespace

std::int64_t TabularHijri::julianDay(std::int64_t year, int month, int day) {
  return yearStartJulianDay(year) + daysBeforeMonth(month) + day - 1;
}

std::int64_t TabularHijri::monthStartDayNumber(std::int64_t year, int month) {
  return julianDay(year, month, 1) - kUnixEpochJulianDay;
}

TabularHijriFields TabularHijri::fromDayNumber(std::int64_t dayNumber) {
  const std::int64_t j = dayNumber + kUnixEpochJulianDay;
  const std::int64_t year = floorDiv(30 * j - 58442554, 10631);
  // ceil(x / 29.5) == ceil(2x / 59)
  const std::int64_t sinceYear = j - 29 - yearStartJulianDay(year);
  // The last day of a leap year needs the upper clamp: 354 days after the year start, sinceYear is
  // 325, ceil(650 / 59) is 12 and the sum is 13, pulled back to 12.
  const std::int64_t month = std::clamp<std::int64_t>(-floorDiv(-2 * sinceYear, 59) + 1, 1, 12);
  const std::int64_t day = j - julianDay(year, static_cast<int>(month), 1) + 1;
  return {year, static_cast<int>(month), static_cast<int>(day)};
}

bool TabularHijri::isLeapYear(std::int64_t year) { return civil::floorMod(14 + 11 * year, 30) < 11; }

}  // namespace orvanta
