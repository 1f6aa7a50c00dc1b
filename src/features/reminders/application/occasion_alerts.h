#pragma once
// The alert requests of the occasions the user follows with a reminder,
// given the converter, the zone, the texts, now and a title function.
// Scheduling listens to this provider, so a new feed or a changed reminder
// plans again.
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

namespace orvanta {

// An occasion's title in the interface language, from its Persian title
// (always present) and its Arabic and English ones (either may be absent).
using OccasionTitle = std::function<std::string(const std::string& persian, const std::optional<std::string>& arabic,
                                                const std::optional<std::string>& english)>;

using OccasionAlertRequests = std::function<std::vector<ReminderNotificationRequest>(
    const CalendarConverter& converter, std::string_view zoneId, const AppLocalizations& texts, Instant now,
    const OccasionTitle& title)>;

// Watches the occasions and the followed occasions.
extern const state::Provider<OccasionAlertRequests> occasionAlertRequestsProvider;

}  // namespace orvanta
