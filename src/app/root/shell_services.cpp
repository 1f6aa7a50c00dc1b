#include "app/root/shell_services.h"

#include "features/navigation/application/store_update.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/application/standin_calendar_inputs.h"
#include "features/reminders/application/reminder_scheduling_controller.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/reminders/platform/notification_service_provider.h"

namespace orvanta {
namespace {

QCoro::Task<void> nothing() { co_return; }

}  // namespace

ShellServices standinShellServices(state::ProviderContainer& scope) {
  ShellServices services;
  services.keepTraySyncAlive = [] {};
  services.syncInbox = [] { return nothing(); };
  services.showInboxPrompt = [] { return nothing(); };
  services.checkStoreOpening = [&scope] { scope.read(storeUpdateProvider.notifier()).checkOpening(); };
  services.startHomeWidgetSync = [] {};
  services.keepPrayerNotificationsAlive = [] {};
  services.refreshDeviceTimeZone = [&scope] { return scope.read(deviceTimeZoneProvider.notifier()).refresh(); };
  services.startReminderScheduling = [&scope] { scope.read(reminderSchedulingProvider); };
  services.refreshReminderScheduling = [&scope] { return scope.read(reminderSchedulingProvider.notifier()).refresh(); };
  services.refreshPrayerNotifications = [] { return nothing(); };
  services.invalidateOnResume = [&scope] {
    scope.invalidate(standin::todayProvider);
    scope.invalidate(todayPrayerTimesProvider);
  };
  services.showDayOnHome = [](IsoDay) {};
  services.subscribeToTaps = [&scope](std::function<void(QString)> onTap) {
    const auto service = scope.read(notificationServiceProvider);
    QObject::connect(service.get(), &NotificationService::payloadTapped,
                     [onTap = std::move(onTap)](const QString& payload) { onTap(payload); });
  };
  services.launchPayload = [&scope] { return scope.read(notificationServiceProvider)->launchPayload(); };
  return services;
}

}  // namespace orvanta
