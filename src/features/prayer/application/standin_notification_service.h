#pragma once
// STAND-IN until the reminders feature provides the notification service:
// the prayer side's requests and the service seam it hands them to. This
// build's service shows nothing and only keeps the last lists it was given.
// Replace the types and notificationServiceProvider with the real ones.

#include <memory>
#include <string>
#include <vector>

#include <QCoroTask>

#include "core/prayer/instant.h"
#include "core/state/providers.h"

namespace orvanta::standin {

struct ReminderNotificationRequest {
  int id = 0;
  std::string title;
  std::string body;
  Instant at{};
  std::string zoneId;
  std::string payload;
  friend bool operator==(const ReminderNotificationRequest&, const ReminderNotificationRequest&) = default;
};

struct NotificationChannelText {
  std::string name;
  friend bool operator==(const NotificationChannelText&, const NotificationChannelText&) = default;
};

enum class NotificationPermission { allowed, denied, turnedOff, unsupported };

struct NotificationCapabilities {
  NotificationPermission permission = NotificationPermission::unsupported;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual QCoro::Task<NotificationCapabilities> capabilities() = 0;
  virtual QCoro::Task<bool> requestPermission() = 0;
  virtual QCoro::Task<void> replacePrayers(std::vector<ReminderNotificationRequest> requests,
                                           NotificationChannelText channel) = 0;
};

// Keeps what it is given and shows nothing.
class KeepingNotificationService final : public NotificationService {
 public:
  QCoro::Task<NotificationCapabilities> capabilities() override { co_return NotificationCapabilities{}; }
  QCoro::Task<bool> requestPermission() override { co_return false; }
  QCoro::Task<void> replacePrayers(std::vector<ReminderNotificationRequest> requests,
                                   NotificationChannelText channel) override {
    prayers = std::move(requests);
    prayerChannel = std::move(channel);
    co_return;
  }

  std::vector<ReminderNotificationRequest> prayers;
  NotificationChannelText prayerChannel;
};

inline const state::Provider<std::shared_ptr<NotificationService>> notificationServiceProvider{
    "notificationServiceProvider",
    [](state::Ref) -> std::shared_ptr<NotificationService> { return std::make_shared<KeepingNotificationService>(); }};

}  // namespace orvanta::standin
