/*
 * Checks the text and choices shown for reminders: repeat and time labels, the rows of the list,
 * and the year, month and day fields for picking a date. Rows are built from events, a zone and a
 * fixed moment, then compared by order and by line. The date field tests show how a chosen date is
 * kept valid when its month, year or calendar changes.
 */
#include <gtest/gtest.h>

#include "features/reminders/presentation/calendar_date_fields.h"
#include "features/reminders/presentation/reminder_format.h"
#include "features/reminders/presentation/reminder_rows.h"
#include "reminder_test_support.h"

namespace orvanta {
namespace {

using namespace reminder_testing;
using F = RecurrenceFrequency;

const CalendarDateFormatter kEnglish{AppLocalizations(AppLanguage::english)};
const CalendarDateFormatter kPersian{AppLocalizations(AppLanguage::persian)};

TEST(ReminderFormat, RepeatTimeColoursAndWeekdayOrder) {
  auto r = rule(F::daily, greg(2025, 1, 1));
  EXPECT_EQ(ReminderText::repeat(r, kEnglish.localizations(), kEnglish), "Daily");
  r.interval = 3;
  EXPECT_EQ(ReminderText::repeat(r, kEnglish.localizations(), kEnglish), "Every 3 days");
  EXPECT_EQ(ReminderText::repeat(r, kPersian.localizations(), kPersian), "هر ۳ روز");
  // The interval is still 3 here, and a one-time event must ignore it.
  r.frequency = F::once;
  EXPECT_EQ(ReminderText::repeat(r, kEnglish.localizations(), kEnglish), "Once");
  // The escape is a zero-width non-joiner, spelled out because it cannot be seen in the source.
  EXPECT_EQ(ReminderText::frequencyLabel(F::once, kPersian.localizations()), "یک\u200cبار");

  auto e = event("a", r);
  EXPECT_EQ(ReminderText::time(e, kEnglish.localizations(), kEnglish), "All day");
  e.time = LocalTimeOfDay(7, 5);
  EXPECT_EQ(ReminderText::time(e, kPersian.localizations(), kPersian), "۰۷:۰۵");

  EXPECT_EQ(ReminderColors::of(7), 0xFF6D4C41u);
  // An index below zero still gives a colour instead of failing.
  EXPECT_EQ(ReminderColors::of(-1), 0xFF0F9D76u);
  EXPECT_EQ(ReminderColors::of(2), 0xFF8E24AAu);
  // The flag brings days 6 and 7 to the front and leaves 1 to 5 in order behind them.
  EXPECT_EQ(weekdayDisplayOrder(true), (std::array<int, 7>{6, 7, 1, 2, 3, 4, 5}));
  EXPECT_EQ(weekdayDisplayOrder(false), (std::array<int, 7>{1, 2, 3, 4, 5, 6, 7}));
}

// 2025-04-01 10:00 in Tehran.
const Instant kNow = utc(2025, 4, 1, 6, 30);

TEST(ReminderRows, OrderByRankDayThenTitleCodeUnits) {
  auto disabled = event("d", rule(F::once, greg(2025, 4, 2)), LocalTimeOfDay(9, 0));
  disabled.isEnabled = false;
  auto ended = event("e", rule(F::once, greg(2025, 3, 1)));
  auto late = event("late", rule(F::once, greg(2025, 4, 5)), LocalTimeOfDay(8, 0));
  late.title = "b";
  auto early = event("early", rule(F::once, greg(2025, 4, 5)), LocalTimeOfDay(23, 0));
  early.title = "B";
  auto broken = event("x", rule(F::daily, persian(9000, 1, 1)));
  // Events with something ahead come first, then those with nothing ahead, then disabled ones,
  // even though the disabled event is due tomorrow. `early` and `late` share a day, and the title
  // decides between them: "B" sorts before "b" although its time, 23:00, is later than 08:00.
  const auto rows = buildReminderRows({disabled, ended, late, early, broken}, converter(), "Asia/Tehran", kNow, kEnglish);
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.id);
  // Upper case before lower case; an unexpandable rule has nothing ahead.
  EXPECT_EQ(ids, (std::vector<std::string>{"early", "late", "e", "x", "d"}));
  EXPECT_EQ(rows[2].statusLine, "No upcoming occurrence");
  EXPECT_EQ(rows[3].statusLine, "No upcoming occurrence");
  EXPECT_EQ(rows[4].statusLine, "Off");
  EXPECT_EQ(rows[0].statusLine, "");  // one-time and still ahead
}

TEST(ReminderRows, LinesShowTheSeriesStartRepeatTimeAndNextDate) {
  auto weekly = event("w", rule(F::weekly, hijri(1446, 9, 1)), LocalTimeOfDay(18, 0));
  weekly.rule.interval = 2;
  const auto rows = buildReminderRows({weekly}, converter(), "Asia/Tehran", kNow, kEnglish);
  ASSERT_EQ(rows.size(), 1u);
  // The start is shown in the calendar of the rule, with the calendar's name after it.
  EXPECT_EQ(rows[0].startLine, kEnglish.dayMonthYear(hijri(1446, 9, 1)) + " \u00B7 Hijri (Lunar)");
  EXPECT_EQ(rows[0].repeatLine, "Every 2 weeks \u00B7 18:00");
  ASSERT_TRUE(rows[0].next);
  // rfind with position 0 tests for a prefix, so whatever follows the date is left open.
  EXPECT_EQ(rows[0].statusLine.rfind("Next: " + kEnglish.dayMonthYear(rows[0].next->date), 0), 0u);
  EXPECT_FALSE(rows[0].once);
}

TEST(ReminderDateFields, ChoicesClampAndCalendarSwitches) {
  const CalendarDate bahman30 = persian(1403, 11, 30);
  // Esfand 1403 has 30 days (a leap year), Esfand 1404 has 29.
  EXPECT_EQ(CalendarDateFields::withMonth(bahman30, 12, converter()), persian(1403, 12, 30));
  // The day is kept if the new month has it and otherwise lowered to the month's last day, here
  // from 30 to 29.
  EXPECT_EQ(CalendarDateFields::withMonth(persian(1404, 11, 30), 12, converter()), persian(1404, 12, 29));
  EXPECT_EQ(CalendarDateFields::withYear(persian(1403, 12, 30), 1404, converter()), persian(1404, 12, 29));
  EXPECT_EQ(CalendarDateFields::withYear(persian(1403, 12, 29), 1404, converter()), persian(1404, 12, 29));
  EXPECT_EQ(CalendarDateFields::withMonth(greg(2025, 1, 31), 2, converter()), greg(2025, 2, 28));

  // Switching calendars keeps the actual day and changes its year, month and day numbers, so
  // switching back returns the same date.
  const CalendarDate nowruz = CalendarDateFields::switchCalendar(greg(2025, 3, 21), CalendarSystem::persian, converter());
  EXPECT_EQ(nowruz, persian(1404, 1, 1));
  EXPECT_EQ(CalendarDateFields::switchCalendar(nowruz, CalendarSystem::gregorian, converter()), greg(2025, 3, 21));
  EXPECT_EQ(CalendarDateFields::switchCalendar(nowruz, CalendarSystem::persian, converter()), nowruz);

  // The list runs from 5 years before the current year to 30 after it: 1404 gives 1399 to 1434. It
  // is stretched to take in a selected year outside that span, as 1390 and 1450 show below.
  const auto years = CalendarDateFields::years(persian(1404, 1, 1), 1404);
  EXPECT_EQ(years.front().value, 1399);
  EXPECT_EQ(years.back().value, 1434);
  EXPECT_EQ(years.front().label, "۱۳۹۹");
  EXPECT_EQ(CalendarDateFields::years(persian(1390, 1, 1), 1404).front().value, 1390);
  EXPECT_EQ(CalendarDateFields::years(persian(1450, 1, 1), 1404).back().value, 1450);
  // Never past the calendar's last year.
  EXPECT_EQ(CalendarDateFields::years(persian(3170, 1, 1), 3170).back().value, 3177);

  EXPECT_EQ(CalendarDateFields::days(persian(1404, 12, 1), converter()).size(), 29u);
  EXPECT_EQ(CalendarDateFields::days(greg(2025, 1, 1), converter())[0].label, "1");
  EXPECT_EQ(CalendarDateFields::months(hijri(1446, 1, 1), kEnglish).size(), 12u);
  EXPECT_EQ(CalendarDateFields::footer(greg(2025, 3, 21), converter(), kEnglish),
            kEnglish.full(greg(2025, 3, 21), 5));
  // A date too far out to be converted still gets a footer, made from its own day, month and year.
  EXPECT_EQ(CalendarDateFields::footer(persian(9000, 1, 1), converter(), kEnglish),
            kEnglish.dayMonthYear(persian(9000, 1, 1)));
}

}  // namespace
}  // namespace orvanta
