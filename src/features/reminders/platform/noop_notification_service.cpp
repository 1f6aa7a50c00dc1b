/*
 * Stores the latest reminder and prayer requests in two independent lists, ignoring the channel
 * text, and answers the permission and launch queries with fixed values. Every coroutine finishes
 * without awaiting anything.
 */
#include "features/reminders/platform/noop_notification_service.h"

namespace orvanta {

QCoro::Task<void> NoopNotificationService::replaceReminders(std::vector<ReminderNotificationRequest> requests,
                                                            NotificationChannelText) {
  // The move assignment discards the previous plan, so an empty vector clears it; prayers_ is
  // untouched.
  reminders_ = std::move(requests);
  co_return;
}

QCoro::Task<void> NoopNotificationService::replacePrayers(std::vector<ReminderNotificationRequest> requests,
                                                          NotificationChannelText) {
  prayers_ = std::move(requests);
  co_return;
}

QCoro::Task<NotificationCapabilities> NoopNotificationService::capabilities() {
  co_return NotificationCapabilities{NotificationPermission::unsupported};
}

QCoro::Task<bool> NoopNotificationService::requestPermission() { co_return false; }

QCoro::Task<std::optional<QString>> NoopNotificationService::launchPayload() { co_return std::nullopt; }

}  // namespace orvanta
