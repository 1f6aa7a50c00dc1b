#pragma once
// Turns the reminders of followed occasions into notification requests: for
// each occasion with a reminder, the first occurrence within the coming
// year (and the longest days-before) whose reminder time is still ahead.
// Pure: the clock value comes in as `now`.
#include <functional>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_localizations.h"
#include "core/prayer/instant.h"
#include "features/occasions/domain/occasion.h"
#include "features/occasions/domain/occasion_preference.h"
#include "features/reminders/domain/reminder_notification_request.h"

namespace orvanta {

using OccasionAlertRequest = ReminderNotificationRequest;

// Days scanned beyond the longest days-before: a yearly occasion of any
// calendar comes round within them.
inline constexpr int kOccasionAlertScanDays = 370;

std::vector<OccasionAlertRequest> calendarAlertRequests(const CalendarConverter& converter, const std::string& zoneId,
                                                        const AppLocalizations& localizations, Instant now,
                                                        const OccasionList& occasions,
                                                        const OccasionPreferenceMap& preferences,
                                                        const std::function<std::string(const Occasion&)>& titleOf);

}  // namespace orvanta
