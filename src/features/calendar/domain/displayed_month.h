#pragma once

#include "core/calendar/calendar_system.h"

namespace orvanta {

// One month of one calendar, as the calendar screens show it.
struct DisplayedMonth {
  CalendarSystem system = CalendarSystem::persian;
  int year = 1;
  int month = 1;  // 1..12

  // Months since the calendar's year 1 (year × 12 + month − 1).
  long long serial() const { return static_cast<long long>(year) * 12 + month - 1; }
  // The month `step` months away, in the same calendar.
  DisplayedMonth shifted(long long step) const {
    const long long n = serial() + step;
    return {system, static_cast<int>(n / 12), static_cast<int>(n % 12) + 1};
  }
  friend bool operator==(const DisplayedMonth&, const DisplayedMonth&) = default;
};

}  // namespace orvanta
