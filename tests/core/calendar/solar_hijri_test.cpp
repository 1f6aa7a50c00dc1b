/*
 * Compares the solar calendar arithmetic with a fixture that lists the first day and leap flag of
 * each supported year. One running day number is carried through all months and days of a year,
 * and both conversion directions must agree with it. A second test pins a few known dates and the
 * errors just beyond the supported range.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/calendar/calendar_errors.h"
#include "core/calendar/iso_dates.h"
#include "core/calendar/solar_hijri.h"

namespace orvanta {
namespace {

// One fixture row; start is held as a day number counted from 1970-01-01, the unit SolarHijri
// works in.
struct ReferenceYear {
  int year;
  std::int64_t start;
  bool leap;
};

// First day and leap flag of every supported solar year, as the reference
// implementation gives them.
std::vector<ReferenceYear> referenceYears() {
  std::ifstream in(ORVANTA_FIXTURES_DIR "/calendar/solar_hijri_years.tsv");
  std::vector<ReferenceYear> years;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # carry no data.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int year, leap;
    std::string start;
    fields >> year >> start >> leap;
    years.push_back({year, IsoDates::dayNumber(IsoDates::parse(start)), leap == 1});
  }
  return years;
}

TEST(SolarHijri, EveryDayOfEverySupportedYearMatchesTheReference) {
  const auto years = referenceYears();
  // A fixture that cannot be opened gives an empty list, which would pass the loop unseen without
  // this check.
  ASSERT_EQ(years.size(), static_cast<std::size_t>(SolarHijri::kLastYear - SolarHijri::kFirstYear + 1));
  int mismatches = 0;
  for (std::size_t i = 0; i < years.size(); ++i) {
    const auto& y = years[i];
    ASSERT_EQ(y.year, SolarHijri::kFirstYear + static_cast<int>(i));
    EXPECT_EQ(SolarHijri::yearStart(y.year), y.start) << "year " << y.year;
    EXPECT_EQ(SolarHijri::isLeapYear(y.year), y.leap) << "year " << y.year;
    if (i + 1 < years.size()) {
      // The gap to the next row tests the fixture against itself: a leap flag that disagrees with
      // the year's length is caught here.
      EXPECT_EQ(years[i + 1].start - y.start, y.leap ? 366 : 365) << "year " << y.year;
    }
    std::int64_t dayNumber = y.start;
    for (int month = 1; month <= 12; ++month) {
      const int length = SolarHijri::monthLength(y.year, month);
      // Six months of 31 days, five of 30, and a last month of 30 or 29 add up to 366 or 365.
      EXPECT_EQ(length, month <= 6 ? 31 : month <= 11 ? 30 : (y.leap ? 30 : 29));
      for (int day = 1; day <= length; ++day, ++dayNumber) {
        const auto fields = SolarHijri::fromDayNumber(dayNumber);
        if (fields.year != y.year || fields.month != month || fields.day != day ||
            SolarHijri::toDayNumber(y.year, month, day) != dayNumber) {
          // At most nine days are described in full; the total is checked after the loops, so
          // later mismatches still fail the test.
          if (++mismatches < 10) ADD_FAILURE() << y.year << "/" << month << "/" << day << " at day " << dayNumber;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(SolarHijri, KnownDaysAndTheEdgesOfTheSupportedYears) {
  EXPECT_EQ(SolarHijri::toDayNumber(1403, 1, 1), IsoDates::dayNumber(IsoDates::of(2024, 3, 20)));
  // The 30th of month 12 exists because 1403 is a leap year. It falls 365 days after the 1st of
  // month 1.
  EXPECT_EQ(SolarHijri::toDayNumber(1403, 12, 30), IsoDates::dayNumber(IsoDates::of(2025, 3, 20)));
  EXPECT_TRUE(SolarHijri::isLeapYear(1403));
  EXPECT_FALSE(SolarHijri::isLeapYear(1402));
  EXPECT_EQ(SolarHijri::fromDayNumber(SolarHijri::firstDayNumber()).year, -61);
  const auto last = SolarHijri::fromDayNumber(SolarHijri::lastDayNumber());
  EXPECT_EQ(last.year, 3177);
  EXPECT_EQ(last.month, 12);
  // One day outside either end must throw rather than give a year that the other functions refuse.
  EXPECT_THROW(SolarHijri::fromDayNumber(SolarHijri::firstDayNumber() - 1), CalendarRangeError);
  EXPECT_THROW(SolarHijri::fromDayNumber(SolarHijri::lastDayNumber() + 1), CalendarRangeError);
  EXPECT_THROW(SolarHijri::isLeapYear(3178), CalendarRangeError);
  EXPECT_THROW(SolarHijri::yearStart(-62), CalendarRangeError);
  EXPECT_THROW(SolarHijri::monthLength(1403, 13), CalendarRangeError);
}

}  // namespace
}  // namespace orvanta
