#pragma once
// Solar hijri arithmetic: the 33-year-cycle rule with its break years, valid
// for solar years -61..3177. The first day of every year is computed once,
// at compile time, into a table, so a conversion is a table lookup plus a
// little month arithmetic; the lookups are inline because the month grid and
// every date label convert days one by one.
#include <array>
#include <cstdint>

namespace orvanta {

struct SolarHijriFields {
  int year;
  int month;
  int day;
};

namespace solar_hijri_detail {
inline constexpr int kFirstYear = -61;
inline constexpr int kLastYear = 3177;
inline constexpr int kYearCount = kLastYear - kFirstYear + 1;
// Day number (days since 1970-01-01) of 1 Farvardin of every year, plus one
// entry for the day after the last year.
extern const std::array<std::int32_t, kYearCount + 1> kYearStarts;

[[noreturn]] void throwYearOutOfRange(int year);
[[noreturn]] void throwMonthOutOfRange(int month);
[[noreturn]] void throwDayOutOfRange(std::int64_t dayNumber);

inline int yearSlot(int year) {
  if (year < kFirstYear || year > kLastYear) throwYearOutOfRange(year);
  return year - kFirstYear;
}
// Days before the first day of a month: six months of 31 days, then 30.
constexpr int daysBeforeMonth(int month) { return month <= 7 ? (month - 1) * 31 : 186 + (month - 7) * 30; }
}  // namespace solar_hijri_detail

struct SolarHijri {
  static constexpr int kFirstYear = solar_hijri_detail::kFirstYear;
  static constexpr int kLastYear = solar_hijri_detail::kLastYear;

  // The functions below throw CalendarRangeError naming "year" for a year
  // outside kFirstYear..kLastYear, and "month" for a month outside 1..12.
  static bool isLeapYear(int year) {
    using namespace solar_hijri_detail;
    const int slot = yearSlot(year);
    return kYearStarts[slot + 1] - kYearStarts[slot] == 366;
  }

  static int monthLength(int year, int month) {
    const bool leap = isLeapYear(year);
    if (month < 1 || month > 12) solar_hijri_detail::throwMonthOutOfRange(month);
    if (month <= 6) return 31;
    if (month <= 11) return 30;
    return leap ? 30 : 29;
  }

  // Day number (days since 1970-01-01) of the first day of the year.
  static std::int64_t yearStart(int year) {
    return solar_hijri_detail::kYearStarts[solar_hijri_detail::yearSlot(year)];
  }

  // Day number of a solar hijri day; the day is not checked against the
  // month's length.
  static std::int64_t toDayNumber(int year, int month, int day) {
    using namespace solar_hijri_detail;
    const int slot = yearSlot(year);
    if (month < 1 || month > 12) throwMonthOutOfRange(month);
    return static_cast<std::int64_t>(kYearStarts[slot]) + daysBeforeMonth(month) + day - 1;
  }

  // The solar hijri date of a day number; throws CalendarRangeError naming
  // "day" when the day lies outside the supported years.
  static SolarHijriFields fromDayNumber(std::int64_t dayNumber) {
    using namespace solar_hijri_detail;
    if (dayNumber < kYearStarts[0] || dayNumber >= kYearStarts[kYearCount]) throwDayOutOfRange(dayNumber);
    // 33 solar years hold 12053 days; the estimate is at most one year off.
    int slot = static_cast<int>((dayNumber - kYearStarts[0]) * 33 / 12053);
    if (slot >= kYearCount) slot = kYearCount - 1;
    if (kYearStarts[slot] > dayNumber) --slot;
    if (kYearStarts[slot + 1] <= dayNumber) ++slot;
    const int dayOfYear = static_cast<int>(dayNumber - kYearStarts[slot]);
    const int month = dayOfYear < 186 ? dayOfYear / 31 + 1 : (dayOfYear - 186) / 30 + 7;
    return {slot + kFirstYear, month, dayOfYear - daysBeforeMonth(month) + 1};
  }

  static std::int64_t firstDayNumber() { return solar_hijri_detail::kYearStarts[0]; }
  static std::int64_t lastDayNumber() {
    return solar_hijri_detail::kYearStarts[solar_hijri_detail::kYearCount] - 1;
  }
};

}  // namespace orvanta
