/*
 * Composes display texts from three sources: localized names, numbers in the language's digits,
 * and date fields in the calendar's digits. Small methods supply the names and numbers, and the
 * longer forms join them with spaces, so a change to monthNameOf or monthTitle shows up in the
 * texts built on it. Padding counts characters, not bytes, because digits may take several bytes
 * in UTF-8.
 */
#include "core/calendar/formatting/calendar_date_formatter.h"

#include "core/calendar/formatting/calendar_digits.h"
#include "core/l10n/language_numbers.h"

namespace orvanta {

namespace {

std::size_t codePoints(std::string_view text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. The digit "٩" is two
  // bytes but counts as 1; by byte length it would seem to fill two places already and get no
  // padding.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// The fill is a string because a zero outside ASCII does not fit in one char. Text already at the
// width or beyond is returned whole, never cut.
std::string leftPad(std::string text, std::size_t width, const std::string& fill) {
  std::string padding;
  for (std::size_t n = codePoints(text); n < width; ++n) padding += fill;
  return padding + text;
}

// Returns a view into the caller's text, so it must be copied before that text goes away, as full
// does.
std::string_view trimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string CalendarDateFormatter::number(std::int64_t n) const { return LanguageNumbers::integer(l10n_.language(), n); }

std::string CalendarDateFormatter::decimal(double x) const { return LanguageNumbers::decimal(l10n_.language(), x); }

std::string CalendarDateFormatter::signedNumber(std::int64_t n) const {
  if (n == 0) return number(0);
  // The magnitude as text, so that the most negative number has one too.
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  // The magnitude can exceed the signed 64-bit range by one, so it is passed on as decimal text
  // instead of through number().
  const std::string digits = LanguageNumbers::digits(l10n_.language(), std::to_string(magnitude));
  return (n > 0 ? "+" : "\u2212") + digits;
}

std::string CalendarDateFormatter::time(int hour, int minute, bool padHour) const {
  // Padding uses the language's own zero so that one time does not mix digit sets. Hour 7 and
  // minute 5 give 07:05 in Latin digits, or 7:05 without padHour.
  const std::string zero = number(0);
  std::string hourText = number(hour);
  if (padHour) hourText = leftPad(std::move(hourText), 2, zero);
  return hourText + ":" + leftPad(number(minute), 2, zero);
}

std::string CalendarDateFormatter::weekday(int isoWeekday) const {
  return std::string(l10n_.weekday(std::to_string(isoWeekday)));
}

std::string CalendarDateFormatter::weekdayShort(int isoWeekday) const {
  return std::string(l10n_.weekdayShort(std::to_string(isoWeekday)));
}

std::string CalendarDateFormatter::monthNameOf(CalendarSystem system, int month) const {
  // The name tables are looked up by the number written in plain ASCII digits, not in the
  // language's digits.
  const std::string key = std::to_string(month);
  switch (system) {
    case CalendarSystem::persian: return std::string(l10n_.persianMonth(key));
    case CalendarSystem::hijri: return std::string(l10n_.hijriMonth(key));
    case CalendarSystem::gregorian: return std::string(l10n_.gregorianMonth(key));
  }
  return {};
}

std::string CalendarDateFormatter::monthName(const CalendarDate& date) const {
  return monthNameOf(date.system(), date.month());
}

std::string CalendarDateFormatter::monthYear(CalendarSystem system, int year, int month) const {
  // The year goes through CalendarDigits, not number(), so its digits follow the calendar even
  // where the month name follows the language.
  return monthNameOf(system, month) + " " + CalendarDigits::format(system, year);
}

std::string CalendarDateFormatter::dayMonthYear(const CalendarDate& date) const {
  return CalendarDigits::format(date.system(), date.day()) + " " + monthName(date) + " " +
         CalendarDigits::format(date.system(), date.year());
}

std::string CalendarDateFormatter::monthTitle(const CalendarDate& date) const {
  if (date.system() == CalendarSystem::persian) return monthName(date);
  return monthName(date) + " (" + std::string(l10n_.text("monthNumberLabel")) + " " +
         CalendarDigits::format(date.system(), date.month()) + ")";
}

std::string CalendarDateFormatter::dayMonthYearTitled(const CalendarDate& date) const {
  return CalendarDigits::format(date.system(), date.day()) + " " + monthTitle(date) + " " +
         CalendarDigits::format(date.system(), date.year());
}

std::string CalendarDateFormatter::full(const CalendarDate& date, int isoWeekday, bool includeYear) const {
  const std::string separator = l10n_.language() == AppLanguage::english ? ", " : " ";
  std::string text = weekday(isoWeekday) + separator + CalendarDigits::format(date.system(), date.day()) + " " +
                     monthName(date) + " ";
  if (includeYear) text += CalendarDigits::format(date.system(), date.year());
  // Without the year the text still ends in the space that follows the month name; trimming
  // removes it.
  return std::string(trimRight(text));
}

std::string CalendarDateFormatter::calendarName(CalendarSystem system) const {
  return std::string(l10n_.calendarName(calendarSystemName(system)));
}

// Repeats just what differs. Months 9 to 10 of 1446 show both names and the year once, while month
// 12 of 1446 to month 1 of 1447 shows a year on both sides. The calendars are not compared, so
// both dates should belong to the same one.
std::string CalendarDateFormatter::monthRange(const CalendarDate& first, const CalendarDate& last) const {
  if (first.year() == last.year() && first.month() == last.month()) {
    return monthYear(first.system(), first.year(), first.month());
  }
  if (first.year() == last.year()) {
    return monthName(first) + " \u2013 " + monthName(last) + " " + CalendarDigits::format(last.system(), last.year());
  }
  return monthYear(first.system(), first.year(), first.month()) + " \u2013 " +
         monthYear(last.system(), last.year(), last.month());
}

}  // namespace orvanta
