/*
 * Checks which days recurrence rules yield in the Persian, Hijri and Gregorian calendars. Tests
 * build a RecurrenceRule, usually with rule() and then field by field, and pass it to
 * RecurrenceEngine::occurrences with a converter, an earliest day and a maximum number of results.
 * The engine refuses an invalid rule, counts from the rule's start and leaves out what falls
 * before the earliest day. Results are compared through dates() in the rule's own calendar, or
 * through isoDays() as Gregorian days. Validation messages and the JSON form have tests of their
 * own.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "core/calendar/calendar_errors.h"
#include "core/recurrence/recurrence_engine.h"

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;
constexpr auto persian = CalendarSystem::persian;
constexpr auto hijri = CalendarSystem::hijri;
constexpr auto gregorian = CalendarSystem::gregorian;

IsoDay day(int y, int m, int d) { return IsoDates::of(y, m, d); }

// The baseline the tests vary: every single period, no weekdays, a missing day replaced by the
// month's last day, and no end. The minimal JSON test also compares against it, so these values
// must match the defaults fromJson fills in.
RecurrenceRule rule(RecurrenceFrequency frequency, CalendarDate start) {
  return RecurrenceRule{frequency, start, 1, {}, MissingDayPolicy::lastDayOfMonth, std::nullopt, std::nullopt};
}

std::vector<std::string> dates(const std::vector<Occurrence>& list) {
  std::vector<std::string> out;
  // Cuts the calendar prefix, so "hijri:1446-09-01" becomes "1446-09-01". Without a colon, find
  // gives npos, npos + 1 wraps to 0 and the whole text is kept.
  for (const auto& o : list) out.push_back(o.date.toString().substr(o.date.toString().find(':') + 1));
  return out;
}
std::vector<std::string> isoDays(const std::vector<Occurrence>& list) {
  std::vector<std::string> out;
  for (const auto& o : list) out.push_back(IsoDates::format(o.isoDay));
  return out;
}

// One converter serves all tests; it is built on first use and only handed out as const.
const CalendarConverter& converter() {
  static const CalendarConverter instance;
  return instance;
}

TEST(RecurrenceEngine, MonthlySolarHijriOnThe31st) {
  auto monthly = rule(RecurrenceFrequency::monthlyByDay, CalendarDate(persian, 1403, 6, 31));
  // The earliest day lies before the start, so the list begins with the start itself. Months 7 to
  // 9 have 30 days and take their last day instead of a 31st.
  EXPECT_EQ(dates(RecurrenceEngine::occurrences(monthly, converter(), day(2024, 1, 1), 4)),
            (std::vector<std::string>{"1403-06-31", "1403-07-30", "1403-08-30", "1403-09-30"}));
  // With skip, a month without a 31st yields nothing, so the next hit after 1403-06 is 1404-01.
  monthly.missingDayPolicy = MissingDayPolicy::skip;
  EXPECT_EQ(dates(RecurrenceEngine::occurrences(monthly, converter(), day(2024, 1, 1), 4)),
            (std::vector<std::string>{"1403-06-31", "1404-01-31", "1404-02-31", "1404-03-31"}));
}

TEST(RecurrenceEngine, YearlyLunarRuleOnThe30thOccursOnlyInLongMonths) {
  auto yearly = rule(RecurrenceFrequency::yearly, CalendarDate(hijri, 1444, 9, 30));
  yearly.missingDayPolicy = MissingDayPolicy::skip;
  const auto found = RecurrenceEngine::occurrences(yearly, converter(), day(2000, 1, 1), 6);
  ASSERT_EQ(found.size(), 6u);
  EXPECT_EQ(found[0].date, CalendarDate(hijri, 1444, 9, 30));
  EXPECT_FALSE(found[0].estimated);
  for (const auto& o : found) {
    // Under skip a 30th may only come from a 30-day month, and converting the ISO day back must
    // give the same Hijri date.
    EXPECT_EQ(converter().monthLength(hijri, o.date.year(), 9).days, 30);
    EXPECT_EQ(converter().fromIsoDate(o.isoDay, hijri).date, o.date);
    // Month lengths after 1446 are estimates in the converter, and the occurrence has to pass that
    // on.
    if (o.date.year() > 1446) {
      EXPECT_TRUE(o.estimated) << o.toString();
    }
  }
  // 1445/9 and 1446/9 have 29 days.
  EXPECT_GT(found[1].date.year(), 1446);
}

TEST(RecurrenceEngine, WeeklyWeeksAreBlocksOfSevenDaysFromTheStart) {
  auto weekly = rule(RecurrenceFrequency::weekly, CalendarDate(gregorian, 2024, 7, 1));  // a Monday
  weekly.interval = 2;
  // Listed out of order on purpose: results come by date, Monday the 1st before Saturday the 6th.
  // With interval 2 the next block used starts on the 15th.
  weekly.daysOfWeek = {6, 1};
  EXPECT_EQ(isoDays(RecurrenceEngine::occurrences(weekly, converter(), day(2024, 7, 1), 6)),
            (std::vector<std::string>{"2024-07-01", "2024-07-06", "2024-07-15", "2024-07-20", "2024-07-29", "2024-08-03"}));
  // Started on a Thursday: the block runs Thursday to Wednesday, so the
  // Monday of the first block comes before the Saturday of the second.
  auto fromThursday = rule(RecurrenceFrequency::weekly, CalendarDate(gregorian, 2024, 7, 4));
  // The blocks used start on 4 July, 25 July and 15 August. Monday 8 July still belongs to the
  // first; with weeks starting on Monday it would fall into a skipped week.
  fromThursday.interval = 3;
  fromThursday.daysOfWeek = {1, 6};
  EXPECT_EQ(isoDays(RecurrenceEngine::occurrences(fromThursday, converter(), day(2024, 7, 1), 5)),
            (std::vector<std::string>{"2024-07-06", "2024-07-08", "2024-07-27", "2024-07-29", "2024-08-17"}));
  // No weekdays given: the start's weekday, in the rule's own calendar.
  auto persianWeekly = rule(RecurrenceFrequency::weekly, CalendarDate(persian, 1403, 12, 29));
  // 1403 is a leap year, so seven days after 12-29 pass through 12-30 and land on 1404-01-06.
  EXPECT_EQ(dates(RecurrenceEngine::occurrences(persianWeekly, converter(), day(2025, 3, 1), 3)),
            (std::vector<std::string>{"1403-12-29", "1404-01-06", "1404-01-13"}));
}

TEST(RecurrenceEngine, LastDayOfMonthInEachCalendar) {
  struct Case {
    CalendarDate start;
    int interval;
    std::vector<std::string> expected;
  };
  // The wanted day always comes from the start, not from the previous result: 31 January gives 29
  // February, then 31 March again. The policy only replaces missing days, so a rule on the 30th
  // stays on 1403-01-30 although that month has 31 days. The second case steps two months at a
  // time across a year's end.
  const std::vector<Case> cases = {
      {CalendarDate(gregorian, 2024, 1, 31), 1, {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"}},
      {CalendarDate(gregorian, 2023, 12, 31), 2, {"2023-12-31", "2024-02-29", "2024-04-30", "2024-06-30"}},
      {CalendarDate(persian, 1402, 11, 30), 1, {"1402-11-30", "1402-12-29", "1403-01-30", "1403-02-30"}},
      {CalendarDate(hijri, 1446, 8, 30), 1, {"1446-08-30", "1446-09-29", "1446-10-29", "1446-11-29"}},
  };
  for (const auto& c : cases) {
    auto monthly = rule(RecurrenceFrequency::monthlyByDay, c.start);
    monthly.interval = c.interval;
    EXPECT_EQ(dates(RecurrenceEngine::occurrences(monthly, converter(), day(2000, 1, 1), 4)), c.expected)
        << c.start.toString();
  }
  // A yearly rule on a leap day falls back in the same way, to 28 February or to 29 of the twelfth
  // Persian month.
  auto leapDay = rule(RecurrenceFrequency::yearly, CalendarDate(gregorian, 2024, 2, 29));
  EXPECT_EQ(isoDays(RecurrenceEngine::occurrences(leapDay, converter(), day(2000, 1, 1), 3)),
            (std::vector<std::string>{"2024-02-29", "2025-02-28", "2026-02-28"}));
  auto persianLeapDay = rule(RecurrenceFrequency::yearly, CalendarDate(persian, 1403, 12, 30));
  EXPECT_EQ(dates(RecurrenceEngine::occurrences(persianLeapDay, converter(), day(2000, 1, 1), 2)),
            (std::vector<std::string>{"1403-12-30", "1404-12-29"}));
}

TEST(RecurrenceEngine, CountCountsFromTheStartAndUntilIsInclusive) {
  auto daily = rule(RecurrenceFrequency::daily, CalendarDate(gregorian, 2024, 1, 1));
  daily.interval = 10;
  const auto counted = daily.withCount(3);
  // The three counted days are 1, 11 and 21 January. The first two lie before the 15th but still
  // use up the count, so one result remains.
  EXPECT_EQ(isoDays(RecurrenceEngine::occurrences(counted, converter(), day(2024, 1, 15), 10)),
            std::vector<std::string>{"2024-01-21"});
  EXPECT_TRUE(RecurrenceEngine::occurrences(counted, converter(), day(2024, 1, 22), 10).empty());
  const auto until = daily.withUntil(CalendarDate(gregorian, 2024, 1, 21));
  EXPECT_EQ(isoDays(RecurrenceEngine::occurrences(until, converter(), day(2023, 1, 1), 10)),
            (std::vector<std::string>{"2024-01-01", "2024-01-11", "2024-01-21"}));
  // The end may be in another calendar than the start. 22 January still admits the 21st, while the
  // next step, the 31st, is past it.
  const auto hijriUntil = daily.withUntil(CalendarDate(hijri, 1445, 7, 10));  // 2024-01-22
  EXPECT_EQ(RecurrenceEngine::occurrences(hijriUntil, converter(), day(2023, 1, 1), 10).size(), 3u);
  const auto once = rule(RecurrenceFrequency::once, CalendarDate(hijri, 1446, 9, 1));
  // The earliest day is inclusive: asking from the occurrence's own day finds it, asking from the
  // day after does not.
  const auto single = RecurrenceEngine::occurrences(once, converter(), day(2025, 3, 2), 10);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].toString(), "hijri:1446-09-01 (2025-03-02)");
  EXPECT_TRUE(RecurrenceEngine::occurrences(once, converter(), day(2025, 3, 3), 10).empty());
}

TEST(RecurrenceEngine, ValidationMessagesInOrder) {
  struct Case {
    RecurrenceRule rule;
    std::vector<std::string> errors;
  };
  const auto base = rule(RecurrenceFrequency::weekly, CalendarDate(gregorian, 2024, 1, 1));
  auto repeatedDay = base;
  repeatedDay.daysOfWeek = {1, 1};
  auto dailyWithDays = rule(RecurrenceFrequency::daily, CalendarDate(gregorian, 2024, 1, 1));
  dailyWithDays.daysOfWeek = {2};
  // Breaks several rules at once to fix the order of the messages. 1402 is not a leap year, so
  // 1402-12-30 does not exist, and neither does 2023-02-29. With both dates invalid, no message
  // about their order is expected.
  auto everything = rule(RecurrenceFrequency::daily, CalendarDate(persian, 1402, 12, 30));
  everything.interval = 1000;
  everything.count = 0;
  everything.daysOfWeek = {8};
  everything.until = CalendarDate(gregorian, 2023, 2, 29);
  // 1 Muharram 1445 falls in July 2023, before the start, so the comparison has to work across
  // calendars.
  auto backwards = base.withUntil(CalendarDate(hijri, 1445, 1, 1));
  // The Persian calendar here ends with 3177, and a later year is reported as an invalid date.
  auto outOfRangeYear = rule(RecurrenceFrequency::daily, CalendarDate(persian, 3178, 1, 1));
  const std::vector<Case> cases = {
      {base, {}},
      {repeatedDay, {"Days of week must be distinct ISO weekdays (1-7)."}},
      {dailyWithDays, {"Days of week are only valid for weekly recurrence."}},
      {everything,
       {"Interval must be between 1 and 999.", "Count must be positive.",
        "Days of week must be distinct ISO weekdays (1-7).", "Days of week are only valid for weekly recurrence.",
        "Start date is not a valid date.", "Until is not a valid date."}},
      {backwards, {"Until must not be before the start date."}},
      {outOfRangeYear, {"Start date is not a valid date."}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule.validate(converter()), c.errors) << c.rule.toJson().dump();

  // The same messages come back joined by spaces in one exception. ADD_FAILURE makes the test fail
  // if the call returns normally.
  try {
    RecurrenceEngine::occurrences(everything, converter(), day(2024, 1, 1), 5);
    ADD_FAILURE() << "no error";
  } catch (const CalendarArgumentError& e) {
    EXPECT_TRUE(e.message().starts_with("Interval must be between 1 and 999. Count must be positive. Days"))
        << e.message();
  }
  // A valid rule with a maximum of 0 raises a range error that names the argument, separate from
  // the rule's own errors.
  try {
    RecurrenceEngine::occurrences(base, converter(), day(2024, 1, 1), 0);
    ADD_FAILURE() << "no error";
  } catch (const CalendarRangeError& e) {
    EXPECT_EQ(e.argument(), "maxResults");
    EXPECT_EQ(e.message(), "Value not in range");
  }
}

TEST(RecurrenceEngine, StopsAtTheEndOfTheRulesCalendarOrAfterTheStepLimit) {
  // A leap-day rule asked for more occurrences than the calendar holds ends
  // with what it found instead of failing at the calendar's last year.
  int leapYear = 3150;
  while (converter().monthLength(persian, leapYear, 12).days != 30) ++leapYear;
  // The loop above picks the first leap year from 3150 on, so that only a few more can follow
  // before the calendar ends, far fewer than the 1000 asked for.
  auto persianLeapDay = rule(RecurrenceFrequency::yearly, CalendarDate(persian, leapYear, 12, 30));
  persianLeapDay.missingDayPolicy = MissingDayPolicy::skip;
  ASSERT_TRUE(converter().isValid(persianLeapDay.start));
  const auto leapDays = RecurrenceEngine::occurrences(persianLeapDay, converter(), day(2000, 1, 1), 1000);
  ASSERT_FALSE(leapDays.empty());
  EXPECT_LE(leapDays.back().date.year(), 3177);
  auto lunarDaily = rule(RecurrenceFrequency::daily, CalendarDate(hijri, 9660, 1, 1));
  lunarDaily.interval = 999;
  const auto lunar = RecurrenceEngine::occurrences(lunarDaily, converter(), day(2000, 1, 1), 1000);
  // 999 days are about 2.8 lunar years. The second occurrence falls in 9662; the third, 1998 days
  // after the start, would fall in 9665 and is not returned.
  EXPECT_EQ(lunar.size(), 2u);
  EXPECT_LE(lunar.back().date.year(), 9664);
  // Every month skipped: an empty list after the step limit, not an error.
  auto never = rule(RecurrenceFrequency::monthlyByDay, CalendarDate(gregorian, 2024, 1, 31));
  never.interval = 12;
  never.missingDayPolicy = MissingDayPolicy::skip;
  EXPECT_TRUE(RecurrenceEngine::occurrences(never, converter(), day(9999, 12, 31), 5).empty());
  auto daily = rule(RecurrenceFrequency::daily, CalendarDate(gregorian, 2024, 1, 1));
  // The rule has no end, so only the step limit can make this empty: 2400 lies some 137,000 daily
  // steps after the start.
  EXPECT_TRUE(RecurrenceEngine::occurrences(daily, converter(), day(2400, 1, 1), 5).empty());
}

// Gregorian rules of the shapes that mean the same as in RFC 5545, with the
// days an independent implementation gives them.
TEST(RecurrenceEngine, AgreesWithTheReferenceOnComparableRules) {
  std::ifstream in(ORVANTA_FIXTURES_DIR "/calendar/rrule_cases.json");
  const auto cases = Json::parse(in);
  // Guards against a shortened fixture, since an empty list would let the loop pass without
  // checking anything.
  ASSERT_GE(cases.size(), 20u);
  for (const auto& c : cases) {
    const auto parsed = RecurrenceRule::fromJson(c["rule"]);
    const IsoDay to = IsoDates::parse(c["to"].get<std::string>());
    std::vector<std::string> found;
    // occurrences takes no last day, so later results are dropped here. The limit applies before
    // that, to all results from the earliest day on.
    for (const auto& o : RecurrenceEngine::occurrences(parsed, converter(), IsoDates::parse(c["from"].get<std::string>()),
                                                       c["limit"].get<int>())) {
      if (o.isoDay <= to) found.push_back(IsoDates::format(o.isoDay));
    }
    EXPECT_EQ(found, c["days"].get<std::vector<std::string>>()) << c["rule"].dump();
  }
}

TEST(RecurrenceRule, StoredFormRoundTripsAndDefaultsMissingKeys) {
  auto weekly = rule(RecurrenceFrequency::weekly, CalendarDate(hijri, 1446, 9, 1));
  weekly.interval = 2;
  weekly.daysOfWeek = {6, 1};
  weekly.until = CalendarDate(persian, 1404, 1, 1);
  weekly.count = 5;
  // The text comparison also fixes the order of the keys, which ordered_json keeps as inserted.
  // Weekdays stay in the order given, and each date names its own calendar.
  EXPECT_EQ(weekly.toJson().dump(),
            R"({"frequency":"weekly","start":{"calendar":"hijri","year":1446,"month":9,"day":1},"interval":2,)"
            R"("daysOfWeek":[6,1],"missingDayPolicy":"lastDayOfMonth",)"
            R"("until":{"calendar":"persian","year":1404,"month":1,"day":1},"count":5})");
  EXPECT_EQ(RecurrenceRule::fromJson(weekly.toJson()), weekly);

  const auto minimal = RecurrenceRule::fromJson(
      Json::parse(R"({"frequency":"yearly","start":{"calendar":"gregorian","year":2024,"month":2,"day":29}})"));
  // Only frequency and start are required; the other keys take the values that rule() uses.
  EXPECT_EQ(minimal, rule(RecurrenceFrequency::yearly, CalendarDate(gregorian, 2024, 2, 29)));

  // A wrong type, an unknown name or a missing or null start makes the whole rule unreadable; no
  // default stands in for a key that is present but wrong.
  for (const char* bad : {R"({"frequency":"hourly","start":{"calendar":"gregorian","year":2024,"month":1,"day":1}})",
                          R"({"frequency":"daily"})", R"({"frequency":"daily","start":null})",
                          R"({"frequency":"daily","start":{"calendar":"gregorian","year":2024,"month":1,"day":1},"interval":"2"})",
                          R"({"frequency":"daily","start":{"calendar":"gregorian","year":2024,"month":1,"day":1},"daysOfWeek":3})",
                          R"({"frequency":"daily","start":{"calendar":"gregorian","year":2024,"month":1,"day":1},"missingDayPolicy":"never"})",
                          R"([])"}) {
    EXPECT_FALSE(RecurrenceRule::tryFromJson(Json::parse(bad))) << bad;
  }
  // Huge numbers stay invalid instead of wrapping around.
  const auto huge = RecurrenceRule::fromJson(Json::parse(
      R"({"frequency":"daily","start":{"calendar":"gregorian","year":2024,"month":1,"day":1},"interval":4294967297})"));
  // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, a valid interval, and the bad input
  // would go unnoticed.
  EXPECT_EQ(huge.validate(converter()), std::vector<std::string>{"Interval must be between 1 and 999."});
}

}  // namespace
}  // namespace orvanta
