/*
 * Checks how a month is laid out in weeks and which months may be shown. The grid tests build a
 * month through a CalendarConverter and compare its padded cells, where a slot without a day is
 * empty, with its plain list of days. The bounds test feeds the first and last month of each
 * calendar back into the same builder, then steps one month past either end.
 */
#include <gtest/gtest.h>

#include "features/calendar/domain/month_bounds.h"
#include "features/calendar/domain/month_grid.h"

namespace orvanta {
namespace {

TEST(CalendarMonthGrid, LeadingSlotsFollowTheFirstWeekday) {
  const CalendarConverter converter;
  // September 2025 begins on a Monday.
  const auto monday = MonthGrid::build(converter, CalendarSystem::gregorian, 1, 9, 2025);
  EXPECT_TRUE(monday.cells()[0].has_value());
  EXPECT_EQ(monday.cells().size() % 7, 0u);
  // The numbers go first weekday, month, year, while CalendarDate takes year, month, day. With
  // Saturday (6) first, Saturday and Sunday precede Monday 1 September, so two slots stay empty
  // and day 1 sits in cells()[2].
  const auto saturday = MonthGrid::build(converter, CalendarSystem::gregorian, 6, 9, 2025);
  EXPECT_FALSE(saturday.cells()[0] || saturday.cells()[1]);
  EXPECT_TRUE(saturday.cells()[2].has_value());
  EXPECT_EQ(saturday.days().size(), 30u);
  EXPECT_EQ(saturday.weekdayOrder(), (std::array<int, 7>{6, 7, 1, 2, 3, 4, 5}));
  const MonthCell first = saturday.days().front();
  EXPECT_EQ(first.day, IsoDates::of(2025, 9, 1));
  EXPECT_EQ(first.in(CalendarSystem::persian).date, CalendarDate(CalendarSystem::persian, 1404, 6, 10));
  EXPECT_EQ(first.in(CalendarSystem::gregorian).date, CalendarDate(CalendarSystem::gregorian, 2025, 9, 1));
}

TEST(CalendarMonthGrid, ATwentyNineDayLunarMonthStartingOnSaturday) {
  const CalendarConverter converter;
  for (int year = 1440; year <= 1450; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const auto length = converter.monthLength(CalendarSystem::hijri, year, month);
      const IsoDay start = converter.toIsoDate(CalendarDate(CalendarSystem::hijri, year, month, 1)).date;
      // Looks for a month with no leading blanks: 29 days fill slots 0 to 28, and rounding up to
      // whole weeks gives 35 cells with 29 to 34 empty. The first match ends the test.
      if (length.days != 29 || IsoDates::isoWeekday(start) != 6) continue;
      const auto grid = MonthGrid::build(converter, CalendarSystem::hijri, 6, month, year);
      EXPECT_EQ(grid.cells().size(), 35u);
      EXPECT_EQ(grid.days().size(), 29u);
      EXPECT_FALSE(grid.cells()[29] || grid.cells()[34]);
      return;
    }
  }
  FAIL() << "no 29-day month starting on a Saturday";
}

TEST(CalendarMonthBounds, EveryShownMonthConvertsInAllThreeCalendars) {
  const CalendarConverter converter;
  for (CalendarSystem system : kCalendarSystems) {
    const auto bounds = MonthBounds::of(converter, system);
    for (const auto& month : {bounds.first, bounds.last}) {
      const auto grid = MonthGrid::build(converter, system, 6, month.month, month.year);
      EXPECT_FALSE(grid.days().empty());
    }
    // One month beyond either end has a day some calendar lacks.
    const auto [firstDay, lastDay] = MonthBounds::commonDays(converter);
    // Two outcomes count as outside: build throws, or the grid holds a day before firstDay or
    // after lastDay. A false means the month would have fitted and the bounds are too narrow.
    auto reachesOutside = [&](const DisplayedMonth& outside) {
      try {
        const auto grid = MonthGrid::build(converter, system, 6, outside.month, outside.year);
        for (const auto& cell : grid.days()) {
          if (cell.day < firstDay || cell.day > lastDay) return true;
        }
        return false;
      } catch (const std::exception&) {
        return true;
      }
    };
    EXPECT_TRUE(reachesOutside(bounds.first.shifted(-1))) << static_cast<int>(system);
    EXPECT_TRUE(reachesOutside(bounds.last.shifted(1))) << static_cast<int>(system);
  }
  // Fixed values, since the checks above measure against commonDays, which belongs to MonthBounds
  // too, and could miss an error shared by both functions.
  EXPECT_EQ(MonthBounds::of(converter, CalendarSystem::hijri).first, (DisplayedMonth{CalendarSystem::hijri, 1, 1}));
  EXPECT_EQ(MonthBounds::of(converter, CalendarSystem::persian).last.year, 3177);
}

}  // namespace
}  // namespace orvanta
