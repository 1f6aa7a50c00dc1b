#pragma once
#include <memory>

#include "core/state/providers.h"
#include "features/reminders/platform/noop_notification_service.h"

namespace orvanta {

// One notification service per provider scope; on the desktop it only keeps
// what it is given.
inline const state::Provider<std::shared_ptr<NotificationService>> notificationServiceProvider{
    "notificationServiceProvider",
    [](state::Ref) -> std::shared_ptr<NotificationService> { return std::make_shared<NoopNotificationService>(); }};

}  // namespace orvanta
