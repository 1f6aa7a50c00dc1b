#include "core/calendar/solar_hijri.h"

#include "core/calendar/calendar_errors.h"
#include "core/calendar/civil_days.h"

namespace orvanta {

namespace {

using civil::daysFromCivil;
using solar_hijri_detail::kYearCount;

// Years at which the 33-year cycles are broken; the rule is defined from the
// first up to (not including) the last.
constexpr std::array<int, 20> kBreaks = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                         1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

struct YearInfo {
  bool leap;
  std::int64_t start;  // day number of 1 Farvardin
};

// Division and remainder truncate here, as the cycle rule is written with
// them.
constexpr YearInfo computeYear(int year) {
  const int gregorianYear = year + 621;
  int leapCount = -14;
  int previousBreak = kBreaks[0];
  int jump = 0;
  for (std::size_t i = 1; i < kBreaks.size(); ++i) {
    const int nextBreak = kBreaks[i];
    jump = nextBreak - previousBreak;
    if (year < nextBreak) break;
    leapCount += jump / 33 * 8 + jump % 33 / 4;
    previousBreak = nextBreak;
  }
  int n = year - previousBreak;
  leapCount += n / 33 * 8 + (n % 33 + 3) / 4;
  if (jump % 33 == 4 && jump - n == 4) leapCount += 1;
  const int gregorianLeaps = gregorianYear / 4 - (gregorianYear / 100 + 1) * 3 / 4 - 150;
  const int marchDay = 20 + leapCount - gregorianLeaps;
  if (jump - n < 6) n = n - jump + (jump + 4) / 33 * 33;
  int leap = ((n + 1) % 33 - 1) % 4;
  if (leap == -1) leap = 4;
  return {leap == 0, daysFromCivil(gregorianYear, 3, marchDay)};
}

constexpr std::array<std::int32_t, kYearCount + 1> buildYearStarts() {
  std::array<std::int32_t, kYearCount + 1> starts{};
  YearInfo info{};
  for (int i = 0; i < kYearCount; ++i) {
    info = computeYear(solar_hijri_detail::kFirstYear + i);
    starts[i] = static_cast<std::int32_t>(info.start);
  }
  // The day after the last supported year.
  starts[kYearCount] = starts[kYearCount - 1] + (info.leap ? 366 : 365);
  return starts;
}

}  // namespace

namespace solar_hijri_detail {

// Evaluated once at compile time.
constexpr auto kComputedStarts = buildYearStarts();
static_assert(kComputedStarts[1403 - kFirstYear] == daysFromCivil(2024, 3, 20));
static_assert(kComputedStarts[1404 - kFirstYear] - kComputedStarts[1403 - kFirstYear] == 366);

constinit const std::array<std::int32_t, kYearCount + 1> kYearStarts = kComputedStarts;

void throwYearOutOfRange(int year) { throw outOfRange("year", year, kFirstYear, kLastYear); }
void throwMonthOutOfRange(int month) { throw outOfRange("month", month, 1, 12); }
void throwDayOutOfRange(std::int64_t dayNumber) {
  throw CalendarRangeError("day", dayNumber, "Day is outside the supported solar hijri years");
}

}  // namespace solar_hijri_detail
}  // namespace orvanta
