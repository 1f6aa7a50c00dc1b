/*
 * Intersects the day ranges of the calendars, then trims the result to whole months of one
 * calendar. An end that falls inside a month moves inwards by one month, so partly covered months
 * are left out.
 */
#include "features/calendar/domain/month_bounds.h"

#include <algorithm>

namespace orvanta {

std::pair<IsoDay, IsoDay> MonthBounds::commonDays(const CalendarConverter& converter) {
  IsoDay first = IsoDay::min();
  IsoDay last = IsoDay::max();
  for (CalendarSystem system : kCalendarSystems) {
    const int lastYear = CalendarConverter::lastSupportedYear(system);
    const IsoDay start = converter.toIsoDate(CalendarDate(system, CalendarConverter::firstSupportedYear(system), 1, 1)).date;
    // Looked up because the last month's length can differ by calendar and year.
    const int lastDay = converter.monthLength(system, lastYear, 12).days;
    const IsoDay end = converter.toIsoDate(CalendarDate(system, lastYear, 12, lastDay)).date;
    first = std::max(first, start);
    last = std::min(last, end);
  }
  return {first, last};
}

MonthBounds MonthBounds::of(const CalendarConverter& converter, CalendarSystem system) {
  const auto [firstDay, lastDay] = commonDays(converter);
  const CalendarDate a = converter.fromIsoDate(firstDay, system).date;
  DisplayedMonth first{system, a.year(), a.month()};
  // A span starting on day 5 would leave days 1 to 4 uncovered, so the next month is the first.
  if (a.day() != 1) first = first.shifted(1);
  const CalendarDate b = converter.fromIsoDate(lastDay, system).date;
  DisplayedMonth last{system, b.year(), b.month()};
  if (b.day() != converter.monthLength(system, b.year(), b.month()).days) last = last.shifted(-1);
  return {first, last};
}

}  // namespace orvanta
