#pragma once
// Solar hijri arithmetic: the 33-year-cycle rule with its break years, valid
// for solar years -61..3177. The start of every year is computed once (at
// compile time) into a table, so a conversion is a table lookup plus a little
// month arithmetic.
#include <cstdint>

namespace orvanta {

struct SolarHijriFields {
  int year;
  int month;
  int day;
};

struct SolarHijri {
  static constexpr int kFirstYear = -61;
  static constexpr int kLastYear = 3177;

  // The functions below throw CalendarRangeError naming "year" for a year
  // outside kFirstYear..kLastYear, and "month" for a month outside 1..12.
  static bool isLeapYear(int year);
  static int monthLength(int year, int month);
  // Day number (days since 1970-01-01) of the first day of the year.
  static std::int64_t yearStart(int year);
  // Day number of a solar hijri day; the day is not checked against the
  // month's length.
  static std::int64_t toDayNumber(int year, int month, int day);
  // The solar hijri date of a day number; throws CalendarRangeError naming
  // "day" when the day lies outside the supported years.
  static SolarHijriFields fromDayNumber(std::int64_t dayNumber);

  static std::int64_t firstDayNumber();
  static std::int64_t lastDayNumber();
};

}  // namespace orvanta
