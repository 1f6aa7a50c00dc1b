/*
 * Decides whether one occasion passes the chosen list filter, from the occasion's own fields or,
 * for followed, from the user's preferences.
 */
#include "features/occasions/domain/occasion_filter.h"

#include "features/occasions/domain/moon_in_scorpio_occasions.h"

namespace orvanta {

bool occasionFilterMatches(OccasionFilter filter, const Occasion& o, const OccasionPreferenceMap& preferences) {
  switch (filter) {
    case OccasionFilter::all: return true;
    case OccasionFilter::followed: {
      const auto* entry = preferences.find(o.id);
      // An entry may exist for its reminder alone, so being in the map does not yet mean followed.
      return entry && entry->followed;
    }
    case OccasionFilter::joy: return o.mood == OccasionMood::joy;
    case OccasionFilter::mourning: return o.mood == OccasionMood::mourning;
    case OccasionFilter::holiday: return o.holidayDays >= 1;
    case OccasionFilter::scorpio: return MoonInScorpioOccasions::isScorpioOccasion(o);
  }
  // Reached only by a value outside the enumerators, such as a bad cast from an integer.
  return false;
}

}  // namespace orvanta
