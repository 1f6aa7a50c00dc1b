/*
 * Mirrors the notification permission held by the scheduling state into a string for QML. Binding
 * to a scope subscribes to that state and reads it once; later changes arrive through the same
 * refresh. Turning notifications on changes nothing here directly: it asks the service, replans,
 * and the new permission comes back through the subscription.
 */
#include "features/reminders/presentation/notification_status_model.h"

#include "core/diagnostics/detached_task.h"
#include "features/reminders/application/reminder_scheduling_controller.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "features/reminders/presentation/reminder_scope_access.h"

namespace orvanta {

namespace {

QString permissionName(NotificationPermission permission) {
  switch (permission) {
    case NotificationPermission::allowed: return QStringLiteral("allowed");
    case NotificationPermission::denied: return QStringLiteral("denied");
    case NotificationPermission::turnedOff: return QStringLiteral("turnedOff");
    case NotificationPermission::unsupported: return QStringLiteral("unsupported");
  }
  return QStringLiteral("unsupported");
}

// The shared pointer keeps the service alive across the suspension. The scheduling pointer does
// not own its target, so the token must be checked after the wait and before the pointer is used.
QCoro::Task<void> askAndPlan(std::shared_ptr<NotificationService> service,
                             ReminderSchedulingController* scheduling, state::AliveToken alive) {
  auto asking = service->requestPermission();
  co_await std::move(asking);
  if (!alive) co_return;
  auto planning = scheduling->refresh();
  co_await std::move(planning);
}

}  // namespace

NotificationStatusModel::NotificationStatusModel(QObject* parent) : QObject(parent) {}

NotificationStatusModel::~NotificationStatusModel() = default;

void NotificationStatusModel::componentComplete() {
  if (state::ProviderContainer* scope = reminderScopeOf(this, "the notification status card")) bind(*scope);
}

void NotificationStatusModel::bind(state::ProviderContainer& scope) {
  scope_ = &scope;
  // Dropping the old subscriptions first keeps a second bind from leaving two listeners.
  subscriptions_.clear();
  subscriptions_.push_back(scope.listen(reminderSchedulingProvider, [this](const auto&...) { refresh(); }));
  refresh();
}

void NotificationStatusModel::refresh() {
  if (!scope_) return;
  const auto capabilities = scope_->read(reminderSchedulingProvider).capabilities;
  const QString next = capabilities ? permissionName(capabilities->permission) : QString();
  // Scheduling changes that leave the permission as it was emit no signal.
  if (next == permission_) return;
  permission_ = next;
  emit changed();
}

void NotificationStatusModel::turnOn() {
  if (!scope_ || subscriptions_.empty() || !subscriptions_.front().active()) return;
  auto& scheduling = scope_->read(reminderSchedulingProvider.notifier());
  // The token belongs to the scheduling controller, not to this model, so the request and
  // replanning can finish after the card is gone.
  runDetached(askAndPlan(scope_->read(notificationServiceProvider), &scheduling, scheduling.aliveToken()));
}

}  // namespace orvanta
