/*
 * Gathers the wanted reminders by occasion id, drops the ids that nothing can supply, then scans
 * the days forward from today in the given zone. The first occurrence whose reminder time is still
 * ahead gives the request and removes its id, so an id yields at most one request and the scan
 * stops early once no ids are left. Requests come out in order of occurrence day, not of reminder
 * time.
 */
#include "features/occasions/domain/calendar_alert_requests.h"

#include <algorithm>
#include <map>

#include "core/prayer/zoned_times.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_matcher.h"

namespace orvanta {

std::vector<OccasionAlertRequest> calendarAlertRequests(const CalendarConverter& converter, const std::string& zoneId,
                                                        const AppLocalizations& localizations, Instant now,
                                                        const OccasionList& occasions,
                                                        const OccasionPreferenceMap& preferences,
                                                        const std::function<std::string(const Occasion&)>& titleOf) {
  std::vector<OccasionAlertRequest> requests;
  std::map<long long, OccasionAlert> alerts;
  std::vector<long long> alertOrder;
  for (const auto& [id, preference] : preferences.entries()) {
    if (preference.alert) {
      alerts.emplace(id, *preference.alert);
      alertOrder.push_back(id);
    }
  }
  if (alerts.empty()) return requests;

  OccasionList candidates;
  for (const auto& o : occasions) {
    if (alerts.count(o->id)) candidates.push_back(o);
  }
  for (const long long id : alertOrder) {
    const bool inFeed = std::any_of(candidates.begin(), candidates.end(), [&](const auto& o) { return o->id == id; });
    if (inFeed || id < 0) continue;  // negative ids: New Year occasions, added by the matcher itself
    // Computed Scorpio ids start at 1000000, so smaller ids need no lookup.
    if (id > 999999) {
      if (auto scorpio = MoonInScorpioOccasions::byId(id)) {
        candidates.push_back(std::move(scorpio));
        continue;
      }
    }
    // An id without a candidate would never be matched: it would keep the scan running to its end
    // and could lengthen the horizon.
    alerts.erase(id);
  }

  const IsoDay today = ZonedTimes::localDate(now, zoneId);
  int horizon = 0;
  for (const auto& [id, alert] : alerts) horizon = std::max(horizon, alert.daysBefore);
  const std::string body(localizations.text("occasionReminderBody"));
  // With a longest days-before of 7 the last day scanned is today + 377. An occasion 3 days ahead
  // then has its reminder 4 days in the past, and next year's occurrence is still reached.
  for (int j = 0; j <= horizon + kOccasionAlertScanDays && !alerts.empty(); ++j) {
    const IsoDay day = IsoDates::addDays(today, j);
    for (const auto& occasion : OccasionMatcher::on(day, converter, candidates)) {
      const auto found = alerts.find(occasion->id);
      if (found == alerts.end()) continue;
      const OccasionAlert alert = found->second;
      const IsoDay alertDay = IsoDates::addDays(day, -alert.daysBefore);
      // The minutes count from midnight: 510 gives 8:30.
      const Instant at = ZonedTimes::toUtc(alertDay, alert.minutes / 60, alert.minutes % 60, zoneId);
      if (at <= now) continue;  // a later occurrence may still be ahead
      alerts.erase(found);
      requests.push_back({0, titleOf(*occasion), body, at, zoneId, "occasion:" + IsoDates::format(day)});
    }
  }
  return requests;
}

}  // namespace orvanta
