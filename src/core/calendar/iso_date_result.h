#pragma once
#include "core/calendar/iso_dates.h"

namespace orvanta {

// An ISO day converted from a calendar date, with the same estimated flag the
// reverse conversion gives that day.
struct IsoDateResult {
  IsoDay date;
  bool estimated = false;

  friend bool operator==(const IsoDateResult&, const IsoDateResult&) = default;
};

}  // namespace orvanta
