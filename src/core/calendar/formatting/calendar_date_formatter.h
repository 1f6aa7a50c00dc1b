#pragma once

#include <cstdint>
#include <string>

#include "core/calendar/calendar_date.h"
#include "core/l10n/app_localizations.h"

namespace orvanta {

// Turns numbers, times and calendar dates into the texts screens show, in the
// interface language. Two digit regimes meet here:
// - plain numbers, times and counters use the language's digits (`number`,
//   `decimal`, `signed`, `time`);
// - the day and year of a calendar date use the calendar's digits, so a solar
//   hijri date shows Extended Arabic-Indic digits even in English.
// Cheap to create; holds only the language's texts.
class CalendarDateFormatter {
 public:
  explicit CalendarDateFormatter(AppLocalizations localizations) : l10n_(localizations) {}
  explicit CalendarDateFormatter(AppLanguage language) : l10n_(language) {}

  const AppLocalizations& localizations() const { return l10n_; }

  // Pattern "0" in the language's digits.
  std::string number(std::int64_t n) const;
  // Pattern "0.#": at most one fractional digit, none when it is zero.
  std::string decimal(double x) const;
  // "+" and number(n) above zero, "−" (U+2212) and number(−n) below, number(0)
  // for zero.
  std::string signedNumber(std::int64_t n) const;
  // "hh:mm" in the language's digits; the minute is always padded to two
  // characters with the language's zero, the hour only with `padHour`.
  std::string time(int hour, int minute, bool padHour = true) const;

  // Names of ISO weekday w (1 Monday .. 7 Sunday); empty outside 1..7.
  std::string weekday(int isoWeekday) const;
  std::string weekdayShort(int isoWeekday) const;

  std::string monthNameOf(CalendarSystem system, int month) const;
  std::string monthName(const CalendarDate& date) const;
  // Month name and year.
  std::string monthYear(CalendarSystem system, int year, int month) const;
  // Day, month name, year.
  std::string dayMonthYear(const CalendarDate& date) const;
  // Solar hijri: the month name. Others: the name and the month number in
  // parentheses, "Ramadan (month ٩)".
  std::string monthTitle(const CalendarDate& date) const;
  std::string dayMonthYearTitled(const CalendarDate& date) const;
  // Weekday, day, month name and (optionally) year; English puts ", " after
  // the weekday. Trailing blanks are removed.
  std::string full(const CalendarDate& date, int isoWeekday, bool includeYear = true) const;
  std::string calendarName(CalendarSystem system) const;
  // The months of a span: one month, months of one year, or two years. Only
  // year and month numbers are compared.
  std::string monthRange(const CalendarDate& first, const CalendarDate& last) const;

 private:
  AppLocalizations l10n_;
};

}  // namespace orvanta
