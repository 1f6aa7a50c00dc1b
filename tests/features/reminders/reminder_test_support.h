#pragma once
// Small builders shared by the reminder tests.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta::reminder_testing {

using namespace std::chrono;

inline CalendarDate greg(int y, int m, int d) { return CalendarDate(CalendarSystem::gregorian, y, m, d); }
inline CalendarDate persian(int y, int m, int d) { return CalendarDate(CalendarSystem::persian, y, m, d); }
inline CalendarDate hijri(int y, int m, int d) { return CalendarDate(CalendarSystem::hijri, y, m, d); }

inline RecurrenceRule rule(RecurrenceFrequency frequency, CalendarDate start) {
  return RecurrenceRule{frequency, start, 1, {}, MissingDayPolicy::lastDayOfMonth, std::nullopt, std::nullopt};
}

// A daily event from `start`, enabled, with the given time (none: all day)
// and no stored alerts.
inline Reminder event(std::string id, RecurrenceRule r, std::optional<LocalTimeOfDay> time = std::nullopt) {
  Reminder e;
  e.id = std::move(id);
  e.title = "Event " + e.id;
  e.rule = std::move(r);
  e.time = time;
  e.createdAt = sys_days{2025y / 1 / 1};
  e.updatedAt = e.createdAt;
  return e;
}

inline Reminder withAlerts(Reminder e, std::vector<EventAlert> alerts) {
  e.storedAlerts = std::move(alerts);
  return e;
}

inline IsoDay day(int y, int m, int d) { return IsoDates::of(y, m, d); }

// The instant of a UTC wall time.
inline Instant utc(int y, int m, int d, int h = 0, int mi = 0) {
  return Instant{sys_days{year{y} / m / d}} + hours{h} + minutes{mi};
}

inline const CalendarConverter& converter() {
  static const CalendarConverter instance(HijriMonthTable::iranOfficial());
  return instance;
}

}  // namespace orvanta::reminder_testing
