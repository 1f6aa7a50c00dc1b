#pragma once
// Turns personal events into days and alert instants, as pure functions over
// a converter and the occurrence engine:
//   plan / upcoming   the alerts of the next 30 days, for scheduling;
//   effectiveRule     a rule with its start and end pulled into their months;
//   byDate            the events on each day of a range, for calendars;
//   nextOccurrence    the next occurrence of one event, for lists.
//
// A rule that cannot be expanded (invalid, or a year outside its calendar)
// is not an error here: that event has no alerts, no days and no next
// occurrence, and every other event is planned as usual.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "core/prayer/instant.h"
#include "core/recurrence/occurrence.h"
#include "core/recurrence/recurrence_rule.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

// One planned alert of one occurrence.
struct PlannedNotification {
  // 0 from `upcoming`; 100000 + position from `plan`.
  int id = 0;
  Reminder reminder;
  Occurrence occurrence;
  Instant at{};
  // The zone in which the alert's day and time were read (the event's own, or
  // the device zone); an id the database does not know was read as UTC.
  std::string zoneId;

  // For logs: "PlannedNotification(100000, <event id>, <date>, <at>)".
  std::string toString() const;
  friend bool operator==(const PlannedNotification&, const PlannedNotification&) = default;
};

struct ReminderPlanner {
  static constexpr int kHorizonDays = 30;
  static constexpr int kOccurrencesPerAlert = 200;
  static constexpr int kAlertsPerEvent = 48;
  static constexpr int kAlertsPerPlan = 48;
  static constexpr int kFirstId = 100000;
  static constexpr int kOccurrencesForNext = 64;

  // The alerts from today to today + 30 days (today in each event's zone) of
  // the enabled events, earliest first (ties by event id, as text), at most
  // 48, numbered from 100000.
  static std::vector<PlannedNotification> plan(const CalendarConverter& converter, std::string_view deviceZoneId,
                                               Instant now, const std::vector<Reminder>& events);
  // One event's alerts strictly after now, earliest first (ties by
  // occurrence day), at most 48, ids 0. Enabled or not.
  static std::vector<PlannedNotification> upcoming(const Reminder& event, const CalendarConverter& converter,
                                                   std::string_view deviceZoneId, Instant now);
  // The rule with its start and until days pulled back to the last day of
  // their month when that month is shorter (30 Esfand in a common year reads
  // as 29 Esfand). Returns the rule unchanged when nothing needs it. Throws
  // CalendarRangeError (argument "year") for a year outside its calendar.
  static RecurrenceRule effectiveRule(const RecurrenceRule& rule, const CalendarConverter& converter);
  // effectiveRule, or the rule as stored when it cannot be corrected.
  static RecurrenceRule effectiveRuleOrStored(const RecurrenceRule& rule, const CalendarConverter& converter);
  // The events (enabled or not, in the given order) on each day from `from`
  // to `to`, both included; days without events have no entry.
  static std::map<IsoDay, std::vector<Reminder>> byDate(const std::vector<Reminder>& events,
                                                        const CalendarConverter& converter, IsoDay from, IsoDay to);
  // The first occurrence on or after today in the event's zone that is not
  // excluded and, for a timed event, still ahead of now. An all-day event's
  // occurrence today counts however late it is.
  static std::optional<Occurrence> nextOccurrence(const Reminder& event, const CalendarConverter& converter,
                                                  std::string_view deviceZoneId, Instant now);
};

}  // namespace orvanta
