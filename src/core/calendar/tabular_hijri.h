#pragma once
// The arithmetic (tabular) lunar hijri calendar, civil epoch: 30-year cycles
// of 10631 days with 11 leap years (2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29),
// odd months of 30 days, even months of 29 days except month 12 of a leap
// year, and 1/1/1 = 19 July 622 (proleptic Gregorian).
#include <cstdint>

#include "core/calendar/iso_dates.h"

namespace orvanta {

struct TabularHijriFields {
  std::int64_t year;
  int month;
  int day;
};

struct TabularHijri {
  // Julian day number of day `day` of the tabular month (year, month).
  static std::int64_t julianDay(std::int64_t year, int month, int day);
  // Day number (days since 1970-01-01) of day 1 of the month.
  static std::int64_t monthStartDayNumber(std::int64_t year, int month);
  static IsoDay monthStart(std::int64_t year, int month) {
    return IsoDates::fromDayNumber(monthStartDayNumber(year, month));
  }
  static TabularHijriFields fromDayNumber(std::int64_t dayNumber);
  static TabularHijriFields fromIso(IsoDay day) { return fromDayNumber(IsoDates::dayNumber(day)); }
  static bool isLeapYear(std::int64_t year);
};

}  // namespace orvanta
