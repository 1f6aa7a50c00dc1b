/*
 * Names the list filters, gives them a fixed order that can be indexed, and declares the test that
 * applies one to an occasion.
 */
#pragma once
// The filters of the occasions list, in their order on screen.
#include <array>

#include "features/occasions/domain/occasion.h"
#include "features/occasions/domain/occasion_preference.h"

namespace orvanta {

enum class OccasionFilter { all, followed, joy, mourning, holiday, scorpio };

// The screen model checks its integer filter against this array's size, so a new enumerator must
// be added here, in the same position, as well as to the switch.
inline constexpr std::array<OccasionFilter, 6> kOccasionFilters = {OccasionFilter::all,     OccasionFilter::followed,
                                                                   OccasionFilter::joy,     OccasionFilter::mourning,
                                                                   OccasionFilter::holiday, OccasionFilter::scorpio};

bool occasionFilterMatches(OccasionFilter filter, const Occasion& occasion, const OccasionPreferenceMap& preferences);

}  // namespace orvanta
