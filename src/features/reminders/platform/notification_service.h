#pragma once
// The seam through which the application hands notifications to the
// platform. Each kind of plan (reminders, prayers) is replaced whole: a
// request missing from the new list is no longer scheduled.
//
// Coroutine entry points; include only where notifications are planned.
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QCoroTask>

#include "features/reminders/domain/reminder_notification_request.h"

namespace orvanta {

// The display name of a notification channel.
struct NotificationChannelText {
  std::string name;
  friend bool operator==(const NotificationChannelText&, const NotificationChannelText&) = default;
};

enum class NotificationPermission { allowed, denied, turnedOff, unsupported };

struct NotificationCapabilities {
  NotificationPermission permission = NotificationPermission::unsupported;
  friend bool operator==(const NotificationCapabilities&, const NotificationCapabilities&) = default;
};

class NotificationService : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual QCoro::Task<void> replaceReminders(std::vector<ReminderNotificationRequest> requests,
                                             NotificationChannelText channel) = 0;
  virtual QCoro::Task<void> replacePrayers(std::vector<ReminderNotificationRequest> requests,
                                           NotificationChannelText channel) = 0;
  virtual QCoro::Task<NotificationCapabilities> capabilities() = 0;
  virtual QCoro::Task<bool> requestPermission() = 0;
  // The payload of the notification that launched the application, if any.
  virtual QCoro::Task<std::optional<QString>> launchPayload() = 0;

 signals:
  // A notification was tapped; any number of receivers may connect.
  void payloadTapped(const QString& payload);
};

}  // namespace orvanta
