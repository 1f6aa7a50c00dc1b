#pragma once
// The desktop build's notification service: it shows nothing and only keeps
// the last plan of each kind in memory. Adhans are played by the native
// player instead.
#include <vector>

#include "features/reminders/platform/notification_service.h"

namespace orvanta {

class NoopNotificationService final : public NotificationService {
  Q_OBJECT

 public:
  using NotificationService::NotificationService;

  QCoro::Task<void> replaceReminders(std::vector<ReminderNotificationRequest> requests,
                                     NotificationChannelText channel) override;
  QCoro::Task<void> replacePrayers(std::vector<ReminderNotificationRequest> requests,
                                   NotificationChannelText channel) override;
  // Always unsupported.
  QCoro::Task<NotificationCapabilities> capabilities() override;
  // Always refused.
  QCoro::Task<bool> requestPermission() override;
  // Never a payload; no tap is ever signalled.
  QCoro::Task<std::optional<QString>> launchPayload() override;

  const std::vector<ReminderNotificationRequest>& reminders() const { return reminders_; }
  const std::vector<ReminderNotificationRequest>& prayers() const { return prayers_; }

 private:
  std::vector<ReminderNotificationRequest> reminders_;
  std::vector<ReminderNotificationRequest> prayers_;
};

}  // namespace orvanta
