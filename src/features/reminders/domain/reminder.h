#pragma once
// A personal event: a title and notes, a repetition rule in one of the three
// calendars, an optional time of day, alerts before each occurrence, a
// colour, an on/off switch and the occurrence days removed from the series.
//
// The stored form is one JSON object per event (see toJson); reading is
// strict about kinds and lenient about absent optional keys, so records
// written by older versions keep working.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/iso_dates.h"
#include "core/prayer/instant.h"
#include "core/recurrence/recurrence_rule.h"
#include "features/reminders/domain/event_alert.h"
#include "features/reminders/domain/local_time_of_day.h"

namespace orvanta {

struct Reminder {
  // 32 lowercase hexadecimal digits for events made here; any text when read.
  std::string id;
  std::string title;
  std::string notes;
  RecurrenceRule rule{RecurrenceFrequency::once,     CalendarDate(CalendarSystem::gregorian, 1970, 1, 1), 1, {},
                      MissingDayPolicy::lastDayOfMonth, std::nullopt, std::nullopt};
  // Absent for an all-day event.
  std::optional<LocalTimeOfDay> time;
  // Absent means "not set": one alert on the day (see alerts()). An empty list
  // means the event has no alerts.
  std::optional<std::vector<EventAlert>> storedAlerts;
  // The zone in which days and times are read; absent follows the device.
  std::optional<std::string> timeZoneId;
  // Not limited here; the display clamps it to the six colours.
  int colorIndex = 0;
  // A disabled event stays listed but is never planned for alerts.
  bool isEnabled = true;
  // Occurrence days removed from the series, in the order they were removed.
  std::vector<IsoDay> excludedDates;
  // The series this event was split off from (an edit of one occurrence).
  std::optional<std::string> seriesId;
  Instant createdAt{};
  Instant updatedAt{};

  // The alerts in effect: the stored list when set (even when empty), else
  // one alert on the day at the event's time, or at 08:00 when all-day.
  std::vector<EventAlert> alerts() const;

  Reminder withExcludedDates(std::vector<IsoDay> value) const;
  Reminder withEnabled(bool value) const;
  Reminder withSeriesId(std::optional<std::string> value) const;
  Reminder withUpdatedAt(Instant value) const;

  // Keys in a fixed order; "alerts" always spells out the effective alerts,
  // "seriesId" appears only when set, instants are UTC with milliseconds.
  nlohmann::ordered_json toJson() const;
  // Throws ReminderTypeError, ReminderFormatError, CalendarArgumentError or
  // CalendarRangeError; the whole record is rejected on any of them.
  static Reminder fromJson(const nlohmann::ordered_json& json);

  // Compares the effective alerts, so an event without stored alerts equals
  // the same event with its default alert spelled out.
  friend bool operator==(const Reminder& a, const Reminder& b);
};

// The stored instant text: UTC, milliseconds and "Z" ("2025-03-21T04:30:00.000Z").
std::string formatReminderInstant(Instant instant);
// An ISO-8601 date-time with "Z" or an offset; throws ReminderFormatError.
Instant parseReminderInstant(std::string_view text);
// Instants are kept to the millisecond, as they are stored.
Instant toStoredPrecision(Instant instant);

// The rule's stored form. The rule type reads and writes its own JSON; this
// names that form where events use it.
struct RecurrenceRuleJson {
  static nlohmann::ordered_json toJson(const RecurrenceRule& rule);
  static RecurrenceRule fromJson(const nlohmann::ordered_json& json);
  static bool equals(const RecurrenceRule& a, const RecurrenceRule& b) { return a == b; }
};

}  // namespace orvanta
