#pragma once
// Small presentation pieces shared by the reminder screens and the month
// table of the calendar: the repetition and time texts of an event, the six
// event colours, and the order of weekday choices.
#include <array>
#include <cstdint>
#include <string>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/recurrence/recurrence_rule.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

struct ReminderText {
  // "Weekly", or "Every 2 weeks" when the interval is not 1; a one-time
  // rule is "Once" whatever its stored interval. Weekdays, the missing-day
  // policy and the end are not described.
  static std::string repeat(const RecurrenceRule& rule, const AppLocalizations& texts,
                            const CalendarDateFormatter& formatter);
  // "All day", or the event's time as two-digit hour and minute.
  static std::string time(const Reminder& event, const AppLocalizations& texts, const CalendarDateFormatter& formatter);
  // The label of a frequency ("Once", "Daily", …).
  static std::string frequencyLabel(RecurrenceFrequency frequency, const AppLocalizations& texts);
};

struct ReminderColors {
  // Green, blue, purple, red, orange, brown.
  static constexpr std::array<std::uint32_t, 6> kPalette{0xFF0F9D76, 0xFF1E88E5, 0xFF8E24AA,
                                                         0xFFE53935, 0xFFFB8C00, 0xFF6D4C41};
  // The colour at the index clamped to 0..5, so a stored index out of range
  // still has one.
  static std::uint32_t of(int colorIndex);
};

// ISO weekdays in the order choices are shown: Saturday first right to left,
// Monday first left to right.
std::array<int, 7> weekdayDisplayOrder(bool rightToLeft);

}  // namespace orvanta
