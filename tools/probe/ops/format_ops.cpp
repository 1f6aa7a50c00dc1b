// Formatted dates and numbers in the three interface languages, so that the
// texts can be checked from outside.
//
// {"op": "format.date", "language": "fa", "system": "persian",
//  "iso": "2024-03-24", "pattern": "dayMonthYear"} → "۵ فروردین ۱۴۰۳"
//
// Patterns: the formatter's date functions (monthName, monthYear,
// dayMonthYear, monthTitle, dayMonthYearTitled, full [includeYear],
// weekday, weekdayShort, calendarName, monthRange [isoLast]) on the ISO day
// converted into `system`, and its number functions (number and signed
// [n], decimal [x], time [hour, minute, padHour]), which need no day.
#include "probe_registry.h"

#include <string>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/iso_dates.h"

namespace {

using orvanta::CalendarDate;
using orvanta::CalendarDateFormatter;
using orvanta::CalendarSystem;
using orvanta::IsoDates;
using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
using orvanta::probe::requireText;

// Accepts only JSON integers; 3.0 is stored as a floating-point number and is refused, not
// rounded.
std::int64_t integerOf(const Json& request, const char* key) {
  const Json& value = requireField(request, key);
  if (!value.is_number_integer()) throw ProbeError(std::string("\"") + key + "\" must be an integer");
  return value.get<std::int64_t>();
}

int smallIntegerOf(const Json& request, const char* key) {
  const std::int64_t n = integerOf(request, key);
  // The bound is checked on the 64-bit value before it is narrowed. Without it 4294967297 would
  // turn into 1 in the cast and be formatted as a plausible hour or minute.
  if (n < -1'000'000 || n > 1'000'000) throw ProbeError(std::string("\"") + key + "\" is out of range");
  return static_cast<int>(n);
}

// Only a missing key gives the fallback. A null, a 0 or the text "true" is an error, so a mistyped
// flag cannot pass for the default.
bool flagOf(const Json& request, const char* key, bool fallback) {
  const auto it = request.find(key);
  if (it == request.end()) return fallback;
  if (!it->is_boolean()) throw ProbeError(std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

struct Day {
  CalendarDate date;
  int isoWeekday;
};

// Parses the day once and derives both parts from it. For "persian", 2024-03-24 becomes day 5 of
// month 1 of 1403, a Sunday, which is 7 in ISO numbering. The key is a parameter because
// monthRange reads a second day from "isoLast".
Day dayOf(const Json& request, const char* key, CalendarSystem system) {
  static const orvanta::CalendarConverter converter;
  const std::string text = requireText(request, key);
  const auto iso = IsoDates::tryParse(text);
  if (!iso) throw ProbeError(std::string("\"") + key + "\" is not a day: " + text);
  return {converter.fromIsoDate(*iso, system).date, IsoDates::isoWeekday(*iso)};
}

// Reads the request in stages: language and pattern, then the number patterns, then the calendar,
// then the day. Each pattern returns as soon as it has what it needs, so a request has to carry
// only the fields its own pattern uses.
Json formatDate(const Json& request) {
  const std::string languageText = requireText(request, "language");
  const auto language = orvanta::tryParseAppLanguage(languageText);
  if (!language) throw ProbeError("unknown language: " + languageText);
  const CalendarDateFormatter formatter(*language);
  const std::string pattern = requireText(request, "pattern");

  // Counts keep the full 64-bit range; only the time fields go through the narrower
  // smallIntegerOf.
  if (pattern == "number") return formatter.number(integerOf(request, "n"));
  if (pattern == "signed") return formatter.signedNumber(integerOf(request, "n"));
  if (pattern == "decimal") {
    const Json& x = requireField(request, "x");
    if (!x.is_number()) throw ProbeError("\"x\" must be a number");
    return formatter.decimal(x.get<double>());
  }
  if (pattern == "time") {
    return formatter.time(smallIntegerOf(request, "hour"), smallIntegerOf(request, "minute"),
                          flagOf(request, "padHour", true));
  }

  // The patterns from here on need a calendar, so moving one of the number patterns below this
  // point would make "system" mandatory for it.
  const std::string systemText = requireText(request, "system");
  const auto system = orvanta::calendarSystemFromName(systemText);
  if (!system) throw ProbeError("unknown calendar: " + systemText);
  // Answered before the day is read, because a calendar's name needs no "iso".
  if (pattern == "calendarName") return formatter.calendarName(*system);

  const Day day = dayOf(request, "iso", *system);
  if (pattern == "monthName") return formatter.monthName(day.date);
  // The calendar is passed along here because a bare year and month do not say which calendar they
  // belong to.
  if (pattern == "monthYear") return formatter.monthYear(*system, day.date.year(), day.date.month());
  if (pattern == "dayMonthYear") return formatter.dayMonthYear(day.date);
  if (pattern == "monthTitle") return formatter.monthTitle(day.date);
  if (pattern == "dayMonthYearTitled") return formatter.dayMonthYearTitled(day.date);
  if (pattern == "full") return formatter.full(day.date, day.isoWeekday, flagOf(request, "includeYear", true));
  if (pattern == "weekday") return formatter.weekday(day.isoWeekday);
  if (pattern == "weekdayShort") return formatter.weekdayShort(day.isoWeekday);
  // The last day is converted into the same calendar as the first, so both ends of the range are
  // comparable.
  if (pattern == "monthRange") return formatter.monthRange(day.date, dayOf(request, "isoLast", *system).date);
  // Reached only with a valid calendar and day: a misspelt pattern without "system" is reported as
  // the missing field first.
  throw ProbeError("unknown pattern: " + pattern);
}

const orvanta::probe::ProbeRegistrar formatDateOp("format.date", &formatDate);

}  // namespace
