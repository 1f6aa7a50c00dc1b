/*
 * Turns parts of a reminder into display text, a colour and a weekday order, keeping no state of
 * its own. ReminderText::repeat falls back to frequencyLabel whenever no interval has to be
 * spelled out. Fixed words come from the localizations, while numbers and clock times go through
 * the formatter passed in.
 */
#include "features/reminders/presentation/reminder_format.h"

#include <algorithm>

namespace orvanta {

std::string ReminderText::frequencyLabel(RecurrenceFrequency frequency, const AppLocalizations& texts) {
  switch (frequency) {
    case RecurrenceFrequency::once: return std::string(texts.text("reminderFrequencyOnce"));
    case RecurrenceFrequency::daily: return std::string(texts.text("reminderFrequencyDaily"));
    case RecurrenceFrequency::weekly: return std::string(texts.text("reminderFrequencyWeekly"));
    case RecurrenceFrequency::monthlyByDay: return std::string(texts.text("reminderFrequencyMonthlyByDay"));
    case RecurrenceFrequency::yearly: return std::string(texts.text("reminderFrequencyYearly"));
  }
  // Reached only by a value outside the named cases, such as an integer cast to the enum; the
  // label is then empty.
  return {};
}

std::string ReminderText::repeat(const RecurrenceRule& rule, const AppLocalizations& texts,
                                 const CalendarDateFormatter& formatter) {
  if (rule.frequency != RecurrenceFrequency::once && rule.interval != 1) {
    return texts.reminderInterval(formatter.number(rule.interval), recurrenceFrequencyName(rule.frequency));
  }
  return frequencyLabel(rule.frequency, texts);
}

std::string ReminderText::time(const Reminder& event, const AppLocalizations& texts,
                               const CalendarDateFormatter& formatter) {
  if (!event.time) return std::string(texts.text("reminderAllDay"));
  return formatter.time(event.time->hour(), event.time->minute());
}

std::uint32_t ReminderColors::of(int colorIndex) {
  // The size is cast to int before 1 is subtracted, so clamp compares signed values: -1 becomes 0
  // and 9 becomes 5, and only then is the result turned into an index.
  return kPalette[static_cast<std::size_t>(std::clamp(colorIndex, 0, static_cast<int>(kPalette.size()) - 1))];
}

std::array<int, 7> weekdayDisplayOrder(bool rightToLeft) {
  if (rightToLeft) return {6, 7, 1, 2, 3, 4, 5};
  return {1, 2, 3, 4, 5, 6, 7};
}

}  // namespace orvanta
