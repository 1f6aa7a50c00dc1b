#pragma once
#include <string>

#include "core/calendar/calendar_date.h"

namespace orvanta {

// A converted day. `estimated` marks a lunar hijri day whose month start (or,
// for day 30, the next month's start) was extrapolated or moved by an offset
// rather than officially announced.
struct ConvertedDate {
  CalendarDate date;
  bool estimated = false;

  std::string toString() const { return date.toString() + (estimated ? " (estimated)" : ""); }
  friend bool operator==(const ConvertedDate&, const ConvertedDate&) = default;
};

}  // namespace orvanta
