#pragma once
// The occasions the calendar screens show over a range of days: the feed's
// occasions without its own Moon-in-Scorpio copies, followed, when the user
// shows them, by the computed Moon-in-Scorpio occasions of the solar years
// the range touches. Callers match the list against their days.
//
//   const auto occasionsFor = ref.watch(displayedOccasionsProvider);
//   const OccasionList shown = occasionsFor(firstDay, lastDay);
#include <functional>

#include "core/state/providers.h"
#include "features/occasions/domain/occasion.h"
#include "core/calendar/iso_dates.h"

namespace orvanta {

using DisplayedOccasions = std::function<OccasionList(IsoDay from, IsoDay to)>;
extern const state::Provider<DisplayedOccasions> displayedOccasionsProvider;

}  // namespace orvanta
