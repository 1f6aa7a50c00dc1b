/*
 * Filters the feed once per provider run and returns a function that answers range queries from
 * that shared list. A change in the feed or the setting produces a new function.
 */
#include "features/calendar/application/displayed_occasions_provider.h"

#include "features/occasions/application/occasions_controller.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

bool showMoonInScorpio(const AppSettings& s) { return s.showMoonInScorpio(); }
OccasionList feedOccasions(const OccasionsState& s) { return s.occasions(); }

}  // namespace

const state::Provider<DisplayedOccasions> displayedOccasionsProvider{
    "displayedOccasionsProvider", [](state::Ref ref) -> DisplayedOccasions {
      const bool showScorpio = ref.watch(state::select(settingsControllerProvider, &showMoonInScorpio));
      auto base = std::make_shared<OccasionList>();
      for (const auto& o : ref.watch(state::select(occasionsProvider, &feedOccasions))) {
        // Server copies are dropped whatever the setting, so they neither show when it is off nor
        // duplicate the computed ones when it is on.
        if (!MoonInScorpioOccasions::isServerCopy(*o)) base->push_back(o);
      }
      // The range is ignored here: the caller gets the whole filtered list.
      if (!showScorpio) return [base](IsoDay, IsoDay) { return *base; };
      return [base](IsoDay from, IsoDay to) {
        // Copies the list, so computed occasions added for one range do not leak into the next
        // call.
        OccasionList out = *base;
        MoonInScorpioOccasions::inVisibleYears(from, to, [&](const OccasionRef& o) { out.push_back(o); });
        return out;
      };
    }};

}  // namespace orvanta
