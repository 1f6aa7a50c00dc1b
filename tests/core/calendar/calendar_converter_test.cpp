/*
 * Checks conversions between the Persian, Hijri and Gregorian calendars, with IsoDay as the common
 * form between them. Hijri results carry an estimated flag, which is false where the official
 * month table settles the answer and true where months are extrapolated or a day offset is
 * applied. The tests go through the table, the months around both its ends, the offset, the Solar
 * Hijri leap years and the errors at each calendar's limits. The printers header makes failed
 * comparisons show dates instead of raw bytes.
 */
#include <gtest/gtest.h>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/calendar_errors.h"
#include "calendar_printers.h"

namespace orvanta {
namespace {

constexpr auto persian = CalendarSystem::persian;
constexpr auto hijri = CalendarSystem::hijri;
constexpr auto gregorian = CalendarSystem::gregorian;

IsoDay day(int y, int m, int d) { return IsoDates::of(y, m, d); }
ConvertedDate converted(CalendarSystem s, int y, int m, int d, bool estimated) {
  return {CalendarDate(s, y, m, d), estimated};
}

TEST(CalendarConverter, FollowsTheOfficialTableWithoutCorrections) {
  const CalendarConverter converter;
  EXPECT_EQ(converter.fromIsoDate(day(2025, 3, 2), hijri), converted(hijri, 1446, 9, 1, false));
  EXPECT_EQ(converter.fromIsoDate(day(2025, 3, 1), hijri), converted(hijri, 1446, 8, 30, false));
  // This agrees with the two lines above: 1 March is day 30 of month 8, and 2 March begins month
  // 9.
  EXPECT_EQ(converter.monthLength(hijri, 1446, 8), (MonthLength{30, false}));
  EXPECT_EQ(converter.monthLength(hijri, 1446, 9), (MonthLength{29, false}));
  EXPECT_EQ(converter.convert(CalendarDate(hijri, 1446, 9, 1), gregorian), converted(gregorian, 2025, 3, 2, false));
  EXPECT_EQ(converter.toIsoDate(CalendarDate(hijri, 1440, 1, 1)), (IsoDateResult{day(2018, 9, 11), false}));
}

TEST(CalendarConverter, MarksExtrapolatedMonthsAsEstimated) {
  const CalendarConverter converter;
  // Before the table: the tabular calendar moved onto the first official
  // start, which is one day before the tabular one.
  EXPECT_EQ(converter.fromIsoDate(day(2018, 9, 10), hijri), converted(hijri, 1439, 12, 30, true));
  // From 12 August to 10 September is 30 days, the same as the estimated length of the month.
  EXPECT_EQ(converter.fromIsoDate(day(2018, 8, 12), hijri), converted(hijri, 1439, 12, 1, true));
  EXPECT_EQ(converter.monthLength(hijri, 1439, 12), (MonthLength{30, true}));
  // The last official month starts officially; its day 30 depends on the
  // extrapolated next month.
  EXPECT_EQ(converter.fromIsoDate(day(2025, 6, 27), hijri), converted(hijri, 1447, 1, 1, false));
  // A lunar month has at least 29 days, so day 29 is certain even with no official start for the
  // month after it.
  EXPECT_EQ(converter.fromIsoDate(day(2025, 7, 25), hijri), converted(hijri, 1447, 1, 29, false));
  EXPECT_EQ(converter.fromIsoDate(day(2025, 7, 26), hijri), converted(hijri, 1447, 1, 30, true));
  EXPECT_EQ(converter.monthLength(hijri, 1447, 1), (MonthLength{30, true}));
  EXPECT_EQ(converter.fromIsoDate(day(2025, 7, 27), hijri), converted(hijri, 1447, 2, 1, true));
  EXPECT_TRUE(converter.toIsoDate(CalendarDate(hijri, 1447, 2, 1)).estimated);
  // The next month's start is official, so the end of this month is settled too.
  EXPECT_FALSE(converter.fromIsoDate(day(2025, 6, 26), hijri).estimated);  // 1446/12/29
}

TEST(CalendarConverter, DefaultDayOffsetMovesEveryLunarDate) {
  const CalendarConverter converter(HijriMonthTable::iranOfficial(), 1);
  // With an offset of 1, the date that was 9/1 becomes 9/2. It counts as estimated even though the
  // month is in the table.
  EXPECT_EQ(converter.fromIsoDate(day(2025, 3, 2), hijri), converted(hijri, 1446, 9, 2, true));
  // 2015 lies before the table. The offset works there too and gives what an unshifted converter
  // says for the following day.
  EXPECT_EQ(converter.fromIsoDate(day(2015, 3, 2), hijri).date,
            CalendarConverter().fromIsoDate(day(2015, 3, 3), hijri).date);
}

TEST(CalendarConverter, SolarHijriLeapYearsAndValidity) {
  const CalendarConverter converter;
  EXPECT_FALSE(converter.isValid(CalendarDate(persian, 1402, 12, 30)));
  EXPECT_TRUE(converter.isValid(CalendarDate(persian, 1403, 12, 30)));
  try {
    // A CalendarDate can hold a day its month does not have. The mistake comes to light only on
    // conversion, as an argument error and not a range error.
    converter.toIsoDate(CalendarDate(persian, 1402, 12, 30));
    ADD_FAILURE() << "no error";
  } catch (const CalendarArgumentError& e) {
    EXPECT_EQ(e.argument(), "date");
    EXPECT_EQ(e.message(), "Invalid date persian:1402-12-30");
  }
  // Day 30 of the leap year is 20 March, and the new year follows on 21 March with no gap.
  EXPECT_EQ(converter.toIsoDate(CalendarDate(persian, 1403, 12, 30)).date, day(2025, 3, 20));
  EXPECT_EQ(converter.fromIsoDate(day(2025, 3, 21), persian), converted(persian, 1404, 1, 1, false));
  EXPECT_EQ(converter.monthLength(persian, 1403, 12), (MonthLength{30, false}));
  EXPECT_EQ(converter.monthLength(persian, 1404, 7), (MonthLength{30, false}));
  EXPECT_EQ(converter.monthLength(gregorian, 2024, 2), (MonthLength{29, false}));
  // 1900 divides by 100 but not by 400, so it is no leap year.
  EXPECT_EQ(converter.monthLength(gregorian, 1900, 2), (MonthLength{28, false}));
}

TEST(CalendarConverter, EveryInputOutsideACalendarsRangeIsARangeError) {
  const CalendarConverter converter;
  // Takes the call as a lambda so that the thrown error can be caught and its argument and message
  // compared. The system passed in is the one the message must name.
  const auto expectYearError = [](auto&& call, CalendarSystem system) {
    try {
      call();
      ADD_FAILURE() << "no error for " << calendarSystemName(system);
    } catch (const CalendarRangeError& e) {
      EXPECT_EQ(e.argument(), "year");
      EXPECT_EQ(e.message(), "Year is outside the supported range of " + std::string(calendarSystemName(system)));
    }
  };
  expectYearError([&] { converter.monthLength(persian, 3178, 1); }, persian);
  expectYearError([&] { converter.monthLength(hijri, 9665, 1); }, hijri);
  // toIsoDate raises the same range error as fromIsoDate for the years a
  // date can hold (1..9999) beyond its calendar's table.
  expectYearError([&] { converter.toIsoDate(CalendarDate(persian, 3178, 1, 1)); }, persian);
  expectYearError([&] { converter.toIsoDate(CalendarDate(persian, 9999, 12, 29)); }, persian);
  expectYearError([&] { converter.toIsoDate(CalendarDate(hijri, 9665, 1, 1)); }, hijri);
  // The error names the source calendar, hijri, because the date fails before the target matters.
  expectYearError([&] { converter.convert(CalendarDate(hijri, 9665, 1, 1), persian); }, hijri);
  expectYearError([&] { converter.fromIsoDate(day(621, 3, 20), persian); }, persian);
  // Persian year Y begins in March of Y + 621, as 1404 does in 2025. This day therefore falls in
  // 3178, one year past the last supported one.
  expectYearError([&] { converter.fromIsoDate(day(3178 + 621, 3, 22), persian); }, persian);
  expectYearError([&] { converter.fromIsoDate(day(622, 7, 17), hijri); }, hijri);
  expectYearError([&] { converter.fromIsoDate(day(9999, 12, 31), hijri); }, hijri);
  // A day this far out must give the same error, not a wrong date.
  expectYearError([&] { converter.fromIsoDate(day(-400000, 1, 1), hijri); }, hijri);
  expectYearError([&] { converter.fromIsoDate(day(10000, 1, 1), gregorian); }, gregorian);
  expectYearError([&] { converter.fromIsoDate(day(0, 12, 31), gregorian); }, gregorian);
  // The year is fine and the month is not, so the helper, which expects the argument "year", can't
  // be used.
  EXPECT_THROW(converter.monthLength(hijri, 1446, 13), CalendarRangeError);
  // isValid answers false for an unsupported year where toIsoDate throws.
  EXPECT_FALSE(converter.isValid(CalendarDate(hijri, 9665, 1, 1)));
  EXPECT_THROW(CalendarConverter(HijriMonthTable::iranOfficial(), 4), CalendarRangeError);

  // The edges themselves convert.
  EXPECT_EQ(converter.fromIsoDate(day(622, 7, 18), hijri).date, CalendarDate(hijri, 1, 1, 1));
  EXPECT_EQ(converter.fromIsoDate(day(622, 3, 22), persian).date, CalendarDate(persian, 1, 1, 1));
  EXPECT_EQ(converter.monthLength(hijri, 9664, 12), (MonthLength{29, true}));
  // The last day is computed, not written out. It must convert back to itself, and the day after
  // it must fail.
  const auto lastHijri = converter.toIsoDate(CalendarDate(hijri, 9664, 12, 29)).date;
  EXPECT_EQ(converter.fromIsoDate(lastHijri, hijri).date, CalendarDate(hijri, 9664, 12, 29));
  expectYearError([&] { converter.fromIsoDate(IsoDates::addDays(lastHijri, 1), hijri); }, hijri);
  // Day 29 of month 12 exists in leap and common years alike, so this holds whichever kind 3177
  // is.
  const auto lastPersian = converter.toIsoDate(CalendarDate(persian, 3177, 12, 29)).date;
  EXPECT_NO_THROW(converter.fromIsoDate(lastPersian, persian));
  EXPECT_EQ(converter.fromIsoDate(day(9999, 12, 31), gregorian).date, CalendarDate(gregorian, 9999, 12, 31));
}

}  // namespace
}  // namespace orvanta
