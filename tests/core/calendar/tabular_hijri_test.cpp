/*
 * Checks the arithmetic Hijri calendar, which follows a fixed rule and needs no table of announced
 * months. A fixture supplies sample days, a few month starts are pinned by hand, and a full sweep
 * over years 1 to 9999 confirms that month starts and day conversion are inverses of each other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/calendar/iso_dates.h"
#include "core/calendar/tabular_hijri.h"

namespace orvanta {
namespace {

IsoDay isoDay(int y, int m, int d) { return IsoDates::of(y, m, d); }

TEST(TabularHijri, MatchesTheReferenceSample) {
  std::ifstream in(ORVANTA_FIXTURES_DIR "/calendar/tabular_hijri_days.tsv");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string iso;
    std::int64_t year;
    int month, dayOfMonth;
    fields >> iso >> year >> month >> dayOfMonth;
    const IsoDay date = IsoDates::parse(iso);
    const auto t = TabularHijri::fromIso(date);
    EXPECT_TRUE(t.year == year && t.month == month && t.day == dayOfMonth)
        << iso << ": got " << t.year << "/" << t.month << "/" << t.day;
    // Stepping back by the day of the month less one reaches the 1st, so each row also tests
    // monthStart. Day 2 on 2 March, for example, gives 1 March.
    EXPECT_EQ(TabularHijri::monthStart(year, month), IsoDates::addDays(date, 1 - dayOfMonth)) << iso;
    ++rows;
  }
  // Fails the test if the fixture is absent or cut short, when the loop would have compared little
  // or nothing.
  EXPECT_GT(rows, 3000);
}

TEST(TabularHijri, KnownMonthStarts) {
  // One day before the 2 March of the official table, so the two sources must not be swapped for
  // each other.
  EXPECT_EQ(TabularHijri::monthStart(1446, 9), isoDay(2025, 3, 1));
  EXPECT_EQ(TabularHijri::monthStart(1440, 1), isoDay(2018, 9, 12));
  EXPECT_EQ(TabularHijri::monthStart(1447, 1), isoDay(2025, 6, 27));
  EXPECT_EQ(TabularHijri::monthStart(1, 1), isoDay(622, 7, 19));
  const auto a = TabularHijri::fromIso(isoDay(2025, 3, 2));
  EXPECT_TRUE(a.year == 1446 && a.month == 9 && a.day == 2);
  const auto b = TabularHijri::fromIso(isoDay(2024, 3, 11));
  EXPECT_TRUE(b.year == 1445 && b.month == 9 && b.day == 1);
}

TEST(TabularHijri, BothDirectionsAgreeOnEveryMonthOfYears1To9999) {
  int mismatches = 0;
  for (int year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const std::int64_t start = TabularHijri::monthStartDayNumber(year, month);
      // Month 12 ends where the next year begins, so the sweep also asks for the start of year
      // 10000.
      const std::int64_t next = month == 12 ? TabularHijri::monthStartDayNumber(year + 1, 1)
                                            : TabularHijri::monthStartDayNumber(year, month + 1);
      // Odd months have 30 days and even months 29, with a 30th day for month 12 in a leap year.
      const int expectedLength = month % 2 == 1 || (month == 12 && TabularHijri::isLeapYear(year)) ? 30 : 29;
      const auto first = TabularHijri::fromDayNumber(start);
      // The day before the next start must still belong to this month; testing both ends catches
      // an error of one day on either side.
      const auto lastDay = TabularHijri::fromDayNumber(next - 1);
      if (next - start != expectedLength || first.year != year || first.month != month || first.day != 1 ||
          lastDay.year != year || lastDay.month != month || lastDay.day != expectedLength) {
        if (++mismatches < 10) ADD_FAILURE() << year << "/" << month;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace orvanta
