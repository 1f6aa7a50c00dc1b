/*
 * Packs the occasion feed and the user's preferences into a function that a planning run calls
 * later with its own time, zone and texts.
 */
#include "features/reminders/application/occasion_alerts.h"

#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/occasions/domain/calendar_alert_requests.h"

namespace orvanta {

const state::Provider<OccasionAlertRequests> occasionAlertRequestsProvider{
    "occasionAlertRequestsProvider", [](state::Ref ref) -> OccasionAlertRequests {
      // Selecting the feed alone keeps other changes of the occasions state from rebuilding the
      // function.
      const OccasionFeedRef feed = ref.watch(state::select(occasionsProvider, [](const OccasionsState& s) { return s.feed; }));
      const OccasionList occasions = feed ? feed->occasions : OccasionList();
      const OccasionPreferenceMap preferences = ref.watch(occasionPreferencesProvider);
      // Both are captured by value, so a function already handed out stays usable after the
      // provider rebuilds.
      return [occasions, preferences](const CalendarConverter& converter, std::string_view zoneId,
                                      const AppLocalizations& texts, Instant now, const OccasionTitle& title) {
        return calendarAlertRequests(converter, std::string(zoneId), texts, now, occasions, preferences,
                                     [&title](const Occasion& o) { return title(o.titleFa, o.titleAr, o.titleEn); });
      };
    }};

}  // namespace orvanta
