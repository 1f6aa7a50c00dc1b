#pragma once
// STAND-IN until the occasions feed, the followed occasions and their alert
// requests exist: the alert requests of followed occasions, given the
// converter, the zone, the texts, now and a title function. It gives none.
// Replace it with the occasions' own requests; scheduling listens to this
// provider so a change of the occasions re-plans.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_localizations.h"
#include "core/prayer/instant.h"
#include "core/state/providers.h"
#include "features/reminders/platform/notification_service.h"

namespace orvanta::standin {

// An occasion's title in the interface language, from its Persian title
// (always present) and its Arabic and English ones (either may be absent).
using OccasionTitle = std::function<std::string(const std::string& persian, const std::optional<std::string>& arabic,
                                                const std::optional<std::string>& english)>;

using OccasionAlertRequests = std::function<std::vector<ReminderNotificationRequest>(
    const CalendarConverter& converter, std::string_view zoneId, const AppLocalizations& texts, Instant now,
    const OccasionTitle& title)>;

inline const state::Provider<OccasionAlertRequests> occasionAlertRequestsProvider{
    "occasionAlertRequestsProvider", [](state::Ref) -> OccasionAlertRequests {
      return [](const CalendarConverter&, std::string_view, const AppLocalizations&, Instant, const OccasionTitle&) {
        return std::vector<ReminderNotificationRequest>{};
      };
    }};

}  // namespace orvanta::standin
