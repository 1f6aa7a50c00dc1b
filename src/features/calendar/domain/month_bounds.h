#pragma once
// The months that can be shown: those whose every day converts in all three
// calendars. Earlier and later months exist in one calendar but not in the
// others (the lunar calendar starts in 622, the solar calendar's arithmetic
// ends in 3177), so a month grid of them could not be drawn.
#include "core/calendar/calendar_converter.h"
#include "features/calendar/domain/displayed_month.h"

namespace orvanta {

struct MonthBounds {
  DisplayedMonth first;
  DisplayedMonth last;

  bool contains(const DisplayedMonth& m) const { return m.serial() >= first.serial() && m.serial() <= last.serial(); }

  static MonthBounds of(const CalendarConverter& converter, CalendarSystem system);
  // The days every calendar covers (first, last).
  static std::pair<IsoDay, IsoDay> commonDays(const CalendarConverter& converter);
};

}  // namespace orvanta
