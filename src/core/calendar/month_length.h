#pragma once
#include <string>

namespace orvanta {

// The number of days of a month; estimated when either end of a lunar month
// rests on an extrapolated or offset month start.
struct MonthLength {
  int days = 0;
  bool estimated = false;

  std::string toString() const { return std::to_string(days) + (estimated ? " (estimated)" : ""); }
  friend bool operator==(const MonthLength&, const MonthLength&) = default;
};

}  // namespace orvanta
