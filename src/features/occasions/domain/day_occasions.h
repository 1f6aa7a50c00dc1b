#pragma once
// The occasions of one day, and the multi-day holidays that began earlier and
// still cover it.
#include <algorithm>
#include <vector>

#include "features/occasions/domain/occasion.h"

namespace orvanta {

struct ContinuingHoliday {
  OccasionRef occasion;
  // 2 on the holiday's second day, 3 on its third, …
  int dayNumber = 2;
};

struct DayOccasions {
  OccasionList occasions;
  std::vector<ContinuingHoliday> continuing;

  // Fridays are holidays too, but that rule belongs to the screens.
  bool isHoliday() const {
    return !continuing.empty() ||
           std::any_of(occasions.begin(), occasions.end(), [](const auto& o) { return o->isHoliday(); });
  }
  bool isEmpty() const { return occasions.empty() && continuing.empty(); }
  bool hasJoy() const { return hasMood(OccasionMood::joy); }
  bool hasMourning() const { return hasMood(OccasionMood::mourning); }

 private:
  bool hasMood(OccasionMood mood) const {
    return std::any_of(occasions.begin(), occasions.end(), [&](const auto& o) { return o->mood == mood; }) ||
           std::any_of(continuing.begin(), continuing.end(), [&](const auto& c) { return c.occasion->mood == mood; });
  }
};

}  // namespace orvanta
