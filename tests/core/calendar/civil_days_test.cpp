#include <gtest/gtest.h>

#include "core/calendar/civil_days.h"

namespace orvanta::civil {
namespace {

// The general path, written out step by step, as the reference for the fast
// path taken by everyday dates.
CivilFields referenceFields(std::int64_t dayNumber) {
  std::int64_t year = 1970;
  // Whole 400-year eras first, then years, then months.
  year += floorDiv(dayNumber, 146097) * 400;
  std::int64_t rest = floorMod(dayNumber, 146097);
  while (true) {
    const int length = isGregorianLeapYear(year) ? 366 : 365;
    if (rest < length) break;
    rest -= length;
    ++year;
  }
  int month = 1;
  while (rest >= gregorianMonthLength(year, month)) rest -= gregorianMonthLength(year, month++);
  return {year, month, static_cast<int>(rest) + 1};
}

TEST(CivilDays, FastPathAgreesWithTheGeneralArithmetic) {
  // Every day of a wide window, then a stride across the whole fast range
  // and its edges on both sides.
  auto check = [](std::int64_t dayNumber) {
    const auto f = civilFromDays(dayNumber);
    const auto r = referenceFields(dayNumber);
    if (f.year != r.year || f.month != r.month || f.day != r.day || daysFromCivil(f.year, f.month, f.day) != dayNumber) {
      ADD_FAILURE() << "day " << dayNumber << ": " << f.year << "-" << f.month << "-" << f.day << " vs " << r.year << "-"
                    << r.month << "-" << r.day;
      return false;
    }
    return true;
  };
  for (std::int64_t d = -400'000; d <= 800'000; ++d) {
    if (!check(d)) return;
  }
  for (std::int64_t d = -kFastDayLimit - 1000; d <= kFastDayLimit + 1000; d += 9973) {
    if (!check(d)) return;
  }
  for (std::int64_t edge : {-kFastDayLimit, kFastDayLimit}) {
    for (std::int64_t d = edge - 500; d <= edge + 500; ++d) {
      if (!check(d)) return;
    }
  }
  EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
  // Across the year limits, where one side takes the fast path and the other
  // the general one.
  EXPECT_EQ(daysFromCivil(-kFastYearLimit + 1, 1, 1), daysFromCivil(-kFastYearLimit, 12, 31) + 1);
  EXPECT_EQ(daysFromCivil(kFastYearLimit, 1, 1), daysFromCivil(kFastYearLimit - 1, 12, 31) + 1);
}

}  // namespace
}  // namespace orvanta::civil
