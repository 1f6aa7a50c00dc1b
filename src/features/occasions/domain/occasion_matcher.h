#pragma once
// Which occasions fall on a day. A day is an ISO day; it is converted once
// into each calendar and every occasion is compared with the date of its own
// calendar. The Persian New Year occasion of the day (computed from the March
// equinox in Tehran time) is always added, also to an empty list.
//
//   const DayOccasions today = OccasionMatcher::day(todayKey, converter, occasions);
//   if (today.isHoliday()) ...
#include "core/calendar/calendar_converter.h"
#include "features/occasions/domain/day_occasions.h"

namespace orvanta {

class OccasionMatcher {
 public:
  // Sorted by compare; equal occasions keep their input order.
  static OccasionList on(IsoDay day, const CalendarConverter& converter, const OccasionList& occasions);
  static DayOccasions day(IsoDay day, const CalendarConverter& converter, const OccasionList& occasions);
  // sortOrder, then holidays first, then id.
  static int compare(const Occasion& a, const Occasion& b);
  // The Persian New Year occasion when `day` is the Tehran civil date of the
  // equinox of its Gregorian year (years 622..3000), else null.
  static OccasionRef newYearOn(IsoDay day);
};

}  // namespace orvanta
