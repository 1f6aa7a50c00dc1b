/*
 * Computes the choices and the footer of a date editor, and the new date after one field changes.
 * It holds no state: each call takes the current date and returns a fresh result. Month and year
 * changes go through one clamping helper, which shares its month length with the day list, so the
 * day kept is one that list offers.
 */
#include "features/reminders/presentation/calendar_date_fields.h"

#include <algorithm>
#include <stdexcept>

#include "core/calendar/formatting/calendar_digits.h"

namespace orvanta {

namespace {

// The length of a month, or 31 when the converter cannot tell (a year outside
// the calendar's range).
int lengthOf(CalendarSystem system, int year, int month, const CalendarConverter& converter) {
  try {
    return converter.monthLength(system, year, month).days;
  } catch (const std::out_of_range&) {
    // 31 leaves days up to 31 unclamped, so the editor stays usable; other exception types still
    // reach the caller.
    return 31;
  }
}

CalendarDate clamped(CalendarSystem system, int year, int month, int day, const CalendarConverter& converter) {
  // Only the upper end is limited: day 31 moved to a 30-day month becomes 30, while day 12 stays
  // 12.
  return CalendarDate(system, year, month, std::min(day, lengthOf(system, year, month, converter)));
}

}  // namespace

CalendarDate CalendarDateFields::switchCalendar(const CalendarDate& value, CalendarSystem target,
                                                const CalendarConverter& converter) {
  if (value.system() == target) return value;
  return converter.convert(value, target).date;
}

CalendarDate CalendarDateFields::withDay(const CalendarDate& value, int day) { return value.withDay(day); }

CalendarDate CalendarDateFields::withMonth(const CalendarDate& value, int month, const CalendarConverter& converter) {
  return clamped(value.system(), value.year(), month, value.day(), converter);
}

CalendarDate CalendarDateFields::withYear(const CalendarDate& value, int year, const CalendarConverter& converter) {
  return clamped(value.system(), year, value.month(), value.day(), converter);
}

std::vector<DateFieldChoice> CalendarDateFields::days(const CalendarDate& value, const CalendarConverter& converter) {
  const int length = lengthOf(value.system(), value.year(), value.month(), converter);
  std::vector<DateFieldChoice> out;
  for (int day = 1; day <= length; ++day) out.push_back({day, CalendarDigits::format(value.system(), day)});
  return out;
}

std::vector<DateFieldChoice> CalendarDateFields::months(const CalendarDate& value,
                                                        const CalendarDateFormatter& formatter) {
  std::vector<DateFieldChoice> out;
  for (int month = 1; month <= 12; ++month) out.push_back({month, formatter.monthNameOf(value.system(), month)});
  return out;
}

std::vector<DateFieldChoice> CalendarDateFields::years(const CalendarDate& value, int currentYear) {
  // Taking the larger year keeps a value already past the supported range in its own list.
  const int lastYear = std::max(value.year(), CalendarConverter::lastSupportedYear(value.system()));
  // currentYear must be counted in the value's calendar. With current year 1404, a value in 1403
  // starts the list at 1399, and one in 1390 starts it at 1390.
  const int first = std::clamp(std::min(value.year(), currentYear - 5), 1, 9999);
  // With current year 1404, a value in 1450 ends the list at 1450; a value in 1403 ends it at
  // 1434, or at the last supported year if that is earlier.
  const int last = std::min(std::max(value.year(), currentYear + 30), std::min(lastYear, 9999));
  std::vector<DateFieldChoice> out;
  for (int year = first; year <= last; ++year) out.push_back({year, CalendarDigits::format(value.system(), year)});
  return out;
}

std::string CalendarDateFields::footer(const CalendarDate& value, const CalendarConverter& converter,
                                       const CalendarDateFormatter& formatter) {
  // The weekday needs the ISO date, so a failed conversion falls through to the plain date instead
  // of leaving the footer empty.
  try {
    const auto iso = converter.toIsoDate(value);
    std::string text = formatter.full(value, IsoDates::isoWeekday(iso.date));
    if (iso.estimated) text += " (" + std::string(formatter.localizations().text("remindersEstimated")) + ")";
    return text;
  } catch (const std::exception&) {
    return formatter.dayMonthYear(value);
  }
}

}  // namespace orvanta
