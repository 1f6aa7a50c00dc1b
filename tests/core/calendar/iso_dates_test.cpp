/*
 * Checks the ISO day helpers and the CalendarDate value built beside them. The two treat odd
 * fields differently: IsoDates rolls an overflowing month or day into its neighbour, while
 * CalendarDate rejects fields outside fixed ranges but does not look at real month lengths.
 * Parsing and JSON reading each have a form that returns an empty result for bad input.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>

#include "core/calendar/calendar_date.h"
#include "core/calendar/calendar_errors.h"
#include "core/calendar/iso_dates.h"

namespace orvanta {
namespace {

using namespace std::chrono;

TEST(IsoDates, RollsOverAndCountsAcrossMonthAndYearEnds) {
  EXPECT_EQ(IsoDates::format(IsoDates::of(5, 3, 7)), "0005-03-07");
  EXPECT_EQ(IsoDates::of(2024, 13, 1), IsoDates::of(2025, 1, 1));
  // Day 0 is the day before the 1st, and 2024 is a leap year, so this is 29 February.
  EXPECT_EQ(IsoDates::of(2024, 3, 0), IsoDates::of(2024, 2, 29));
  EXPECT_EQ(IsoDates::of(2024, 0, 1), IsoDates::of(2023, 12, 1));
  // Month 0 is December of the year before, so counting down to -11 reaches its January.
  EXPECT_EQ(IsoDates::of(2024, -11, 1), IsoDates::of(2023, 1, 1));
  EXPECT_EQ(IsoDates::addDays(IsoDates::of(2024, 2, 28), 1), IsoDates::of(2024, 2, 29));
  EXPECT_EQ(IsoDates::addDays(IsoDates::of(2024, 1, 1), -1), IsoDates::of(2023, 12, 31));
  // The result is signed: second date minus first.
  EXPECT_EQ(IsoDates::daysBetween(IsoDates::of(2024, 3, 1), IsoDates::of(2024, 2, 1)), -29);
  EXPECT_EQ(IsoDates::dayNumber(IsoDates::of(1970, 1, 1)), 0);
  EXPECT_EQ(IsoDates::isoWeekday(IsoDates::of(2024, 7, 1)), 1);  // a Monday
  EXPECT_EQ(IsoDates::isoWeekday(IsoDates::of(2024, 7, 7)), 7);
  EXPECT_EQ(IsoDates::isoWeekday(IsoDates::of(1, 1, 1)), 1);
}

TEST(IsoDates, FromLocalKeepsTheDateFieldsOfTheValue) {
  const auto lateEvening = local_days(year(2024) / May / 5) + hours(23) + minutes(30);
  EXPECT_EQ(IsoDates::fromLocal(lateEvening), IsoDates::of(2024, 5, 5));
  const auto utc = sys_days(year(2024) / May / 5) + hours(23) + minutes(59) + microseconds(999999);
  EXPECT_EQ(IsoDates::fromLocal(utc), IsoDates::of(2024, 5, 5));
  // This time is 23 hours before the epoch. Rounding towards zero would give 1 January 1970, so
  // the conversion must round down to the day.
  const auto beforeEpoch = sys_days(year(1969) / December / 31) + hours(1);
  EXPECT_EQ(IsoDates::fromLocal(beforeEpoch), IsoDates::of(1969, 12, 31));
}

TEST(IsoDates, ParsesPiecesAndRejectsWhatIsNotADay) {
  EXPECT_EQ(IsoDates::parse("2024-02-30"), IsoDates::of(2024, 3, 1));
  EXPECT_EQ(IsoDates::parse("2024-1-5"), IsoDates::of(2024, 1, 5));
  // A fourth piece is ignored when it is a number, but must still be readable: the same text
  // ending in -x is rejected below.
  EXPECT_EQ(IsoDates::parse("2024-01-05-7"), IsoDates::of(2024, 1, 5));
  // Too few pieces raise out_of_range, while an unreadable piece raises invalid_argument. Neither
  // type derives from the other, so a handler for one does not catch the other.
  EXPECT_THROW(IsoDates::parse("2024-01"), std::out_of_range);
  EXPECT_THROW(IsoDates::parse("2024"), std::out_of_range);
  for (const char* bad : {"2024-01-x", "", "2024--01-05", "2024-01-05-", " 2024-01-05", "2024-01-5T10",
                          "1234567890-1-1", "2024-01-05-x"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(IsoDates::parse(bad), std::invalid_argument);
    EXPECT_FALSE(IsoDates::tryParse(bad));
  }
  EXPECT_EQ(IsoDates::tryParse("2025-03-02"), IsoDates::of(2025, 3, 2));
}

TEST(CalendarDate, ChecksFieldRangesInOrderButNotMonthLengths) {
  EXPECT_NO_THROW(CalendarDate(CalendarSystem::persian, 1403, 12, 30));
  // 31 February passes, since the day is checked against 31 and not against the month.
  EXPECT_NO_THROW(CalendarDate(CalendarSystem::gregorian, 2023, 2, 31));
  struct Case {
    int year, month, day;
    const char* argument;
  };
  // The last two cases have several bad fields and show the order of the checks: year, then month,
  // then day.
  for (const Case& c : {Case{0, 1, 1, "year"}, Case{10000, 1, 1, "year"}, Case{2024, 13, 1, "month"},
                        Case{2024, 0, 1, "month"}, Case{2024, 1, 32, "day"}, Case{2024, 1, 0, "day"},
                        Case{0, 13, 32, "year"}, Case{1, 13, 0, "month"}}) {
    try {
      CalendarDate(CalendarSystem::hijri, c.year, c.month, c.day);
      ADD_FAILURE() << "no error for " << c.year << "/" << c.month << "/" << c.day;
    } catch (const CalendarRangeError& e) {
      EXPECT_EQ(e.argument(), c.argument);
    }
  }
}

TEST(CalendarDate, EqualityTextAndJson) {
  const CalendarDate date(CalendarSystem::hijri, 1446, 9, 1);
  EXPECT_EQ(date.toString(), "hijri:1446-09-01");
  EXPECT_EQ(CalendarDate(CalendarSystem::gregorian, 5, 3, 7).toString(), "gregorian:0005-03-07");
  EXPECT_EQ(date, CalendarDate(CalendarSystem::hijri, 1446, 9, 1));
  EXPECT_NE(date, CalendarDate(CalendarSystem::persian, 1446, 9, 1));
  // Equal dates must hash alike, or lookups in unordered containers would miss them.
  EXPECT_EQ(std::hash<CalendarDate>{}(date), std::hash<CalendarDate>{}(CalendarDate(CalendarSystem::hijri, 1446, 9, 1)));
  EXPECT_EQ(date.toJson().dump(), R"({"calendar":"hijri","year":1446,"month":9,"day":1})");
  EXPECT_EQ(CalendarDate::fromJson(date.toJson()), date);
  using Json = nlohmann::ordered_json;
  // These cover an unknown calendar, a fractional year, an absent year, a year below 1, a year too
  // large for int, and an array in place of an object.
  for (const char* bad : {R"({"calendar":"julian","year":1,"month":1,"day":1})",
                          R"({"calendar":"hijri","year":1.5,"month":1,"day":1})",
                          R"({"calendar":"hijri","month":1,"day":1})", R"({"calendar":"hijri","year":0,"month":1,"day":1})",
                          R"({"calendar":"hijri","year":99999999999,"month":1,"day":1})", R"([1,2,3])"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(CalendarDate::tryFromJson(Json::parse(bad)));
  }
}

}  // namespace
}  // namespace orvanta
