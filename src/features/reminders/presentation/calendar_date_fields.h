#pragma once
// What the reminder editor's date fields offer and how a choice changes the
// date: a day is always clamped into its month and a calendar switch keeps
// the civil day, so every reported date is valid in its calendar.
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"

namespace orvanta {

struct DateFieldChoice {
  int value = 0;
  std::string label;
  friend bool operator==(const DateFieldChoice&, const DateFieldChoice&) = default;
};

struct CalendarDateFields {
  // The same civil day in `target`; the value itself when it is already there.
  static CalendarDate switchCalendar(const CalendarDate& value, CalendarSystem target,
                                     const CalendarConverter& converter);
  static CalendarDate withDay(const CalendarDate& value, int day);
  // The old day clamped to the length of the new month (or of the month in
  // the new year).
  static CalendarDate withMonth(const CalendarDate& value, int month, const CalendarConverter& converter);
  static CalendarDate withYear(const CalendarDate& value, int year, const CalendarConverter& converter);

  // 1 .. the month's length, in the calendar's digits. A month the converter
  // cannot measure offers 1 .. 31.
  static std::vector<DateFieldChoice> days(const CalendarDate& value, const CalendarConverter& converter);
  // 1..12 with the calendar's month names.
  static std::vector<DateFieldChoice> months(const CalendarDate& value, const CalendarDateFormatter& formatter);
  // From the smaller of the value's year and the current year − 5 (at least
  // 1) to the larger of the value's year and the current year + 30, never
  // beyond the calendar's last year unless the value is there already.
  static std::vector<DateFieldChoice> years(const CalendarDate& value, int currentYear);
  // The weekday, day, month and year, with " (Estimated)" for a lunar date
  // the official table does not fix; without the weekday when the date does
  // not exist.
  static std::string footer(const CalendarDate& value, const CalendarConverter& converter,
                            const CalendarDateFormatter& formatter);
};

}  // namespace orvanta
