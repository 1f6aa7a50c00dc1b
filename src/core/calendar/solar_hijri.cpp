#include "core/calendar/solar_hijri.h"

#include <array>

#include "core/calendar/calendar_errors.h"
#include "core/calendar/civil_days.h"

namespace orvanta {

namespace {

using civil::daysFromCivil;

// Years at which the 33-year cycles are broken; the rule is defined from the
// first up to (not including) the last.
constexpr std::array<int, 20> kBreaks = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                         1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

struct YearInfo {
  bool leap;
  std::int64_t start;  // day number of 1 Farvardin
};

// Truncating division and remainder, as the cycle rule is written with them.
constexpr int tdiv(int a, int b) { return a / b; }
constexpr int tmod(int a, int b) { return a % b; }

constexpr YearInfo computeYear(int year) {
  const int gregorianYear = year + 621;
  int leapCount = -14;
  int previousBreak = kBreaks[0];
  int jump = 0;
  for (std::size_t i = 1; i < kBreaks.size(); ++i) {
    const int nextBreak = kBreaks[i];
    jump = nextBreak - previousBreak;
    if (year < nextBreak) break;
    leapCount += tdiv(jump, 33) * 8 + tdiv(tmod(jump, 33), 4);
    previousBreak = nextBreak;
  }
  int n = year - previousBreak;
  leapCount += tdiv(n, 33) * 8 + tdiv(tmod(n, 33) + 3, 4);
  if (tmod(jump, 33) == 4 && jump - n == 4) leapCount += 1;
  const int gregorianLeaps =
      tdiv(gregorianYear, 4) - tdiv((tdiv(gregorianYear, 100) + 1) * 3, 4) - 150;
  const int marchDay = 20 + leapCount - gregorianLeaps;
  if (jump - n < 6) n = n - jump + tdiv(jump + 4, 33) * 33;
  int leap = tmod(tmod(n + 1, 33) - 1, 4);
  if (leap == -1) leap = 4;
  return {leap == 0, daysFromCivil(gregorianYear, 3, marchDay)};
}

constexpr int kYearCount = SolarHijri::kLastYear - SolarHijri::kFirstYear + 1;

struct YearTable {
  std::array<std::int32_t, kYearCount + 1> starts{};  // one more: the end of the last year
  std::array<bool, kYearCount> leap{};
};

constexpr YearTable buildTable() {
  YearTable table;
  for (int i = 0; i < kYearCount; ++i) {
    const auto info = computeYear(SolarHijri::kFirstYear + i);
    table.starts[i] = static_cast<std::int32_t>(info.start);
    table.leap[i] = info.leap;
  }
  table.starts[kYearCount] = table.starts[kYearCount - 1] + (table.leap[kYearCount - 1] ? 366 : 365);
  return table;
}

constexpr YearTable kTable = buildTable();

static_assert(kTable.starts[1403 - SolarHijri::kFirstYear] == daysFromCivil(2024, 3, 20));
static_assert(kTable.leap[1403 - SolarHijri::kFirstYear]);

int yearSlot(int year) {
  if (year < SolarHijri::kFirstYear || year > SolarHijri::kLastYear) {
    throw outOfRange("year", year, SolarHijri::kFirstYear, SolarHijri::kLastYear);
  }
  return year - SolarHijri::kFirstYear;
}

void checkMonth(int month) {
  if (month < 1 || month > 12) throw outOfRange("month", month, 1, 12);
}

// Days before the first day of a month: six months of 31 days, then 30.
constexpr int daysBeforeMonth(int month) { return month <= 7 ? (month - 1) * 31 : 186 + (month - 7) * 30; }

}  // namespace

bool SolarHijri::isLeapYear(int year) { return kTable.leap[yearSlot(year)]; }

int SolarHijri::monthLength(int year, int month) {
  const int slot = yearSlot(year);
  checkMonth(month);
  if (month <= 6) return 31;
  if (month <= 11) return 30;
  return kTable.leap[slot] ? 30 : 29;
}

std::int64_t SolarHijri::yearStart(int year) { return kTable.starts[yearSlot(year)]; }

std::int64_t SolarHijri::toDayNumber(int year, int month, int day) {
  const int slot = yearSlot(year);
  checkMonth(month);
  return static_cast<std::int64_t>(kTable.starts[slot]) + daysBeforeMonth(month) + day - 1;
}

std::int64_t SolarHijri::firstDayNumber() { return kTable.starts[0]; }
std::int64_t SolarHijri::lastDayNumber() { return kTable.starts[kYearCount] - 1; }

SolarHijriFields SolarHijri::fromDayNumber(std::int64_t dayNumber) {
  if (dayNumber < kTable.starts[0] || dayNumber >= kTable.starts[kYearCount]) {
    throw CalendarRangeError("day", dayNumber, "Day is outside the supported solar hijri years");
  }
  // 33 solar years hold 12053 days; the estimate is at most one year off.
  int slot = static_cast<int>((dayNumber - kTable.starts[0]) * 33 / 12053);
  if (slot >= kYearCount) slot = kYearCount - 1;
  while (kTable.starts[slot] > dayNumber) --slot;
  while (kTable.starts[slot + 1] <= dayNumber) ++slot;
  const int dayOfYear = static_cast<int>(dayNumber - kTable.starts[slot]);
  const int month = dayOfYear < 186 ? dayOfYear / 31 + 1 : (dayOfYear - 186) / 30 + 7;
  return {slot + kFirstYear, month, dayOfYear - daysBeforeMonth(month) + 1};
}

}  // namespace orvanta
