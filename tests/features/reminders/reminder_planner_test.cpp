/*
 * Checks which alerts the planner produces for a given moment, and in what order, with which ids
 * and in which zone. Events go in with a device zone and a current instant; plan merges their
 * upcoming alerts, sorts them by instant, cuts them to 48 and numbers them. Other tests cover the
 * helpers for listing events by date, finding the next occurrence and correcting a start day that
 * does not exist. The last test compares alert instants around clock changes with a generated
 * table.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "features/reminders/domain/reminder_planner.h"
#include "reminder_test_support.h"

namespace orvanta {
namespace {

using namespace reminder_testing;
using F = RecurrenceFrequency;

constexpr const char* kTehran = "Asia/Tehran";
// 2025-03-10 10:00 in Tehran (+03:30 all year since 2022).
const Instant kNow = utc(2025, 3, 10, 6, 30);

// Turns Tehran wall time into an instant by taking off 210 minutes, the +03:30 offset. Tests also
// pass days beyond the end of the month and count on utc carrying them over.
Instant tehran(int y, int m, int d, int h, int mi) { return utc(y, m, d, h, mi) - minutes(210); }

std::vector<Instant> instants(const std::vector<PlannedNotification>& plan) {
  std::vector<Instant> out;
  for (const auto& p : plan) out.push_back(p.at);
  return out;
}

TEST(ReminderPlanner, DailyEventGivesThirtyAlertsFromTomorrowNumberedFromTheFirstId) {
  const auto daily = event("d", rule(F::daily, greg(2025, 1, 1)), LocalTimeOfDay(9, 0));
  const auto plan = ReminderPlanner::plan(converter(), kTehran, kNow, {daily});
  // Today's 09:00 has passed at 10:00, so the alerts run from 11 March to 9 April: 21 in March and
  // 9 in April.
  ASSERT_EQ(plan.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(plan[i].id, 100000 + i);
    // For i = 29 this asks for 40 March, which is 9 April.
    EXPECT_EQ(plan[i].at, tehran(2025, 3, 11 + i, 9, 0)) << i;
    EXPECT_EQ(plan[i].occurrence.isoDay, IsoDates::addDays(day(2025, 3, 11), i));
    EXPECT_EQ(plan[i].zoneId, kTehran);
    EXPECT_EQ(plan[i].reminder, daily);
  }
}

TEST(ReminderPlanner, TwoAlertsPerOccurrenceKeepTheFortyEightEarliest) {
  // The third alert repeats the first and must be merged with it; otherwise each day would give
  // three alerts and the instants below would not fit.
  const auto daily = withAlerts(event("d", rule(F::daily, greg(2025, 1, 1)), LocalTimeOfDay(9, 0)),
                                {EventAlert(0, LocalTimeOfDay(9, 0)), EventAlert(1, LocalTimeOfDay(20, 0)),
                                 EventAlert(0, LocalTimeOfDay(9, 0))});
  const auto upcoming = ReminderPlanner::upcoming(daily, converter(), kTehran, kNow);
  ASSERT_EQ(upcoming.size(), 48u);
  EXPECT_TRUE(std::is_sorted(upcoming.begin(), upcoming.end(),
                             [](const auto& a, const auto& b) { return a.at < b.at; }));
  // Today 20:00 (for tomorrow), tomorrow 09:00, tomorrow 20:00, ...
  EXPECT_EQ(upcoming[0].at, tehran(2025, 3, 10, 20, 0));
  EXPECT_EQ(upcoming[0].occurrence.isoDay, day(2025, 3, 11));
  EXPECT_EQ(upcoming[1].at, tehran(2025, 3, 11, 9, 0));
  // Index 0 is today at 20:00, and index 2k - 1 is 09:00 on the k-th day after today. For 47 that
  // makes k = 24, so 34 March, which is 3 April.
  EXPECT_EQ(upcoming[47].at, tehran(2025, 4, 3, 9, 0));
  // Ids stay 0 here because numbering belongs to plan, which can number only once the alerts of
  // several events are merged.
  for (const auto& p : upcoming) EXPECT_EQ(p.id, 0);
  EXPECT_EQ(ReminderPlanner::plan(converter(), kTehran, kNow, {daily}).size(), 48u);
}

TEST(ReminderPlanner, AnAlertThirtyDaysAheadOfAnOccurrenceThirtyDaysOutIsPlannedToday) {
  // 9 April less 30 days is 10 March, today, so the occurrence at the far end of the planning
  // range still has to be looked at.
  const auto once = withAlerts(event("o", rule(F::once, greg(2025, 4, 9)), LocalTimeOfDay(9, 0)),
                               {EventAlert(30, LocalTimeOfDay(18, 0)), EventAlert(30, LocalTimeOfDay(8, 0))});
  const auto plan = ReminderPlanner::plan(converter(), kTehran, kNow, {once});
  ASSERT_EQ(plan.size(), 1u);  // 08:00 today has passed
  EXPECT_EQ(plan[0].at, tehran(2025, 3, 10, 18, 0));
}

TEST(ReminderPlanner, EqualInstantsAreOrderedByEventIdAsText) {
  const auto at = LocalTimeOfDay(9, 0);
  const auto start = greg(2025, 3, 11);
  // The events are given in the reverse of the expected order, so a result that merely kept the
  // input order would fail.
  const auto plan = ReminderPlanner::plan(converter(), kTehran, kNow,
                                          {event("b", rule(F::once, start), at), event("ab", rule(F::once, start), at),
                                           event("a", rule(F::once, start), at)});
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].reminder.id, "a");
  EXPECT_EQ(plan[1].reminder.id, "ab");
  EXPECT_EQ(plan[2].reminder.id, "b");
  EXPECT_EQ(plan[2].id, 100002);
}

TEST(ReminderPlanner, ManyEventsAreCutToFortyEightInTimeOrder) {
  std::vector<Reminder> events;
  for (int i = 0; i < 5; ++i) {
    // The events lie one minute apart, so no two alerts share an instant and the cut falls at a
    // definite place.
    events.push_back(event("e" + std::to_string(i), rule(F::daily, greg(2025, 1, 1)), LocalTimeOfDay(9, i)));
  }
  const auto plan = ReminderPlanner::plan(converter(), kTehran, kNow, events);
  ASSERT_EQ(plan.size(), 48u);
  EXPECT_TRUE(std::is_sorted(plan.begin(), plan.end(), [](const auto& a, const auto& b) { return a.at < b.at; }));
  EXPECT_EQ(plan.back().at, tehran(2025, 3, 20, 9, 2));  // 9 days × 5, then three more
}

TEST(ReminderPlanner, StartOnAMissingThirtiethOfEsfandRepeatsFromTheTwentyNinth) {
  // Esfand 1404 has 29 days.
  const RecurrenceRule stored = rule(F::yearly, persian(1404, 12, 30));
  // The correction is made on a copy for calculating with; the stored rule keeps the 30th. A start
  // that exists, as in leap year 1403, comes back unchanged.
  const RecurrenceRule effective = ReminderPlanner::effectiveRule(stored, converter());
  EXPECT_EQ(effective.start, persian(1404, 12, 29));
  const RecurrenceRule valid = rule(F::yearly, persian(1403, 12, 30));
  EXPECT_EQ(ReminderPlanner::effectiveRule(valid, converter()), valid);

  const auto yearly = event("y", stored);
  const auto next = ReminderPlanner::nextOccurrence(yearly, converter(), kTehran, utc(2026, 3, 1));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->date, persian(1404, 12, 29));
  EXPECT_EQ(next->isoDay, day(2026, 3, 20));
}

TEST(ReminderPlanner, ExcludedDisabledUnknownZoneAndUnexpandableEvents) {
  auto daily = event("d", rule(F::daily, greg(2025, 3, 11)), LocalTimeOfDay(9, 0));
  daily.excludedDates = {day(2025, 3, 12)};
  auto off = event("off", rule(F::once, greg(2025, 3, 12)), LocalTimeOfDay(9, 0));
  off.isEnabled = false;
  // A start in Persian year 9000 makes effectiveRule throw out_of_range, as checked at the end.
  // The planner must skip such an event without losing the others, which is why it stands first in
  // the list.
  auto broken = event("broken", rule(F::daily, persian(9000, 1, 1)), LocalTimeOfDay(9, 0));
  auto mars = event("mars", rule(F::once, greg(2025, 3, 12)), LocalTimeOfDay(9, 0));
  mars.timeZoneId = "Mars/Olympus";

  const auto plan = ReminderPlanner::plan(converter(), kTehran, kNow, {broken, daily, off, mars});
  // 11 March to 9 April gives 30 daily alerts, the excluded day leaves 29, and the event with the
  // unknown zone adds one.
  ASSERT_EQ(plan.size(), 30u);  // daily: 31 days from tomorrow less the excluded one; mars once
  for (const auto& p : plan) EXPECT_FALSE(p.reminder.id == "d" && p.occurrence.isoDay == day(2025, 3, 12));
  const auto marsAlert = std::find_if(plan.begin(), plan.end(), [](const auto& p) { return p.reminder.id == "mars"; });
  // Must stop the test if nothing was found, because the iterator is dereferenced next.
  ASSERT_NE(marsAlert, plan.end());
  EXPECT_EQ(marsAlert->at, utc(2025, 3, 12, 9, 0));  // read as UTC
  EXPECT_EQ(marsAlert->zoneId, "Mars/Olympus");

  // Both ends of the range are included: the 11th and 13th hold the daily event, and the 12th
  // holds just the disabled one because the daily event is excluded there. The event that cannot
  // be expanded is left out.
  const auto days = ReminderPlanner::byDate({broken, daily, off}, converter(), day(2025, 3, 11), day(2025, 3, 13));
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days.at(day(2025, 3, 11)).size(), 1u);
  ASSERT_EQ(days.at(day(2025, 3, 12)).size(), 1u);
  EXPECT_EQ(days.at(day(2025, 3, 12))[0].id, "off");  // disabled events are listed
  EXPECT_EQ(days.at(day(2025, 3, 13))[0].id, "d");

  // 12:00 UTC is 15:30 in Tehran, so the 09:00 of the 11th has passed. The 12th is excluded, which
  // leaves the 13th.
  EXPECT_EQ(ReminderPlanner::nextOccurrence(daily, converter(), kTehran, utc(2025, 3, 11, 12)).value().isoDay,
            day(2025, 3, 13));
  EXPECT_FALSE(ReminderPlanner::nextOccurrence(broken, converter(), kTehran, kNow));
  // Falls back to the stored rule where effectiveRule throws, for callers that need some rule in
  // any case.
  EXPECT_EQ(ReminderPlanner::effectiveRuleOrStored(broken.rule, converter()), broken.rule);
  EXPECT_THROW(ReminderPlanner::effectiveRule(broken.rule, converter()), std::out_of_range);
}

TEST(ReminderPlanner, ByDateFillsTheRangeEvenWhenManyDaysAreExcluded) {
  auto daily = event("d", rule(F::daily, greg(2025, 1, 1)));
  // Excludes 1 to 10 March, the first ten days of the range; the four after them must still be
  // found.
  for (int i = 0; i < 10; ++i) daily.excludedDates.push_back(IsoDates::addDays(day(2025, 3, 1), i));
  auto weekly = event("w", rule(F::weekly, greg(2025, 3, 3)));  // Mondays
  const auto days = ReminderPlanner::byDate({weekly, daily}, converter(), day(2025, 3, 1), day(2025, 3, 14));
  EXPECT_EQ(days.size(), 6u);  // 11..14 daily, plus Monday the 3rd and 10th
  ASSERT_EQ(days.at(day(2025, 3, 10)).size(), 1u);
  ASSERT_EQ(days.at(day(2025, 3, 11)).size(), 1u);
  EXPECT_EQ(days.at(day(2025, 3, 3))[0].id, "w");
  // A range that ends before it starts gives an empty result, not an error.
  EXPECT_TRUE(ReminderPlanner::byDate({daily}, converter(), day(2025, 3, 2), day(2025, 3, 1)).empty());
}

TEST(ReminderPlanner, NextOccurrenceOfOneTimeEventsToday) {
  const auto timed = event("t", rule(F::once, greg(2025, 3, 10)), LocalTimeOfDay(9, 0));
  EXPECT_FALSE(ReminderPlanner::nextOccurrence(timed, converter(), kTehran, kNow));
  EXPECT_TRUE(ReminderPlanner::nextOccurrence(timed, converter(), kTehran, tehran(2025, 3, 10, 8, 59)));
  const auto allDay = event("a", rule(F::once, greg(2025, 3, 10)));
  // An event without a time counts as ahead until its day ends in the given zone, so 23:59 still
  // finds it and midnight does not.
  EXPECT_EQ(ReminderPlanner::nextOccurrence(allDay, converter(), kTehran, tehran(2025, 3, 10, 23, 59))->isoDay,
            day(2025, 3, 10));
  EXPECT_FALSE(ReminderPlanner::nextOccurrence(allDay, converter(), kTehran, tehran(2025, 3, 11, 0, 0)));
}

TEST(ReminderPlanner, PlannedNotificationTextForLogs) {
  const auto plan = ReminderPlanner::plan(converter(), kTehran, kNow,
                                          {event("x", rule(F::once, greg(2025, 3, 11)), LocalTimeOfDay(9, 0))});
  ASSERT_EQ(plan.size(), 1u);
  // The date is in the calendar of the rule, but the instant is in UTC: 09:00 in Tehran is 05:30.
  EXPECT_EQ(plan[0].toString(), "PlannedNotification(100000, x, gregorian:2025-03-11, 2025-03-11T05:30:00.000Z)");
}

// Alert instants at clock changes, against zoneinfo (fold=0): the table is
// generated by tools/oracles/reminders_dst_oracle.py. Each wall time is
// alerted on the day (0 days before) and a day ahead (1 day before the
// next day's occurrence).
TEST(ReminderPlanner, AlertsAtClockChangesMatchZoneinfo) {
  std::ifstream file(ORVANTA_FIXTURES_DIR "/reminders/dst_alerts.json");
  ASSERT_TRUE(file) << "missing fixture";
  const auto table = nlohmann::json::parse(file);
  // Guards against an empty or cut-off table, with which the loop below would pass without
  // checking much.
  ASSERT_GT(table["alerts"].size(), 100u);
  for (const auto& row : table["alerts"]) {
    // A row holds the zone, the day of the alert, its hour and minute, and the expected instant.
    const std::string zone = row[0];
    const IsoDay alertDay = *IsoDates::tryParse(row[1].get<std::string>());
    const LocalTimeOfDay time(row[2].get<int>(), row[3].get<int>());
    const Instant expected = parseReminderInstant(row[4].get<std::string>());
    // Builds a one-time event in the zone of the row. The plan is still made with Tehran as the
    // device zone, so the results also show that the event's own zone wins.
    const auto onDay = [&](IsoDay occurrence, int daysBefore) {
      const auto f = IsoDates::fields(occurrence);
      auto e = withAlerts(event("e", rule(F::once, greg(static_cast<int>(f.year), f.month, f.day))),
                          {EventAlert(daysBefore, time)});
      e.timeZoneId = zone;
      return e;
    };
    // Three days earlier is before the alert in any zone and well within the planning range.
    const Instant now = Instant{alertDay} - days(3);
    // With 1 day before, the occurrence moves to the next day and the alert stays on alertDay. The
    // wall time must therefore be resolved on the day of the alert; taking 24 hours off the
    // occurrence's instant would be wrong when the clocks change in between.
    for (int daysBefore : {0, 1}) {
      const auto plan = ReminderPlanner::plan(converter(), kTehran, now,
                                              {onDay(IsoDates::addDays(alertDay, daysBefore), daysBefore)});
      ASSERT_EQ(plan.size(), 1u) << row.dump();
      EXPECT_EQ(plan[0].at, expected) << row.dump() << " " << daysBefore << " days before";
    }
  }
}

}  // namespace
}  // namespace orvanta
