#pragma once
#include <string>

#include "core/calendar/calendar_date.h"
#include "core/calendar/iso_dates.h"

namespace orvanta {

// One day on which a rule occurs: the date in the rule's calendar, its ISO
// day, and whether the converter marked that day as estimated.
struct Occurrence {
  CalendarDate date;
  IsoDay isoDay;
  bool estimated = false;

  // e.g. "hijri:1446-09-01 (2025-03-02)" or "… estimated".
  std::string toString() const {
    return date.toString() + " (" + IsoDates::format(isoDay) + ")" + (estimated ? " estimated" : "");
  }
  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

}  // namespace orvanta
