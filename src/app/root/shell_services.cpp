#include "app/root/shell_services.h"

#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "features/desktop/application/windows_tray_sync.h"
#include "features/home_widgets/application/home_widget_sync.h"
#include "features/inbox/application/inbox_controller.h"
#include "features/inbox/presentation/inbox_prompt.h"
#include "features/navigation/application/store_update.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/prayer/application/audio_mode_controller.h"
#include "features/prayer/application/prayer_notification_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/reminders/application/reminder_scheduling_controller.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "features/weather/application/weather_controller.h"

namespace orvanta {
namespace {

QCoro::Task<void> refreshPrayers(state::ProviderContainer& scope) {
  auto refreshing = scope.read(prayerNotificationProvider.notifier()).refresh();
  co_await std::move(refreshing);
}

}  // namespace

ShellServices shellServices(state::ProviderContainer& scope) {
  ShellServices services;
  services.keepTraySyncAlive = [&scope] {
    // The provider keeps itself alive for the run once read.
    try {
      scope.read(windowsTraySyncProvider);
    } catch (const std::exception& e) {
      AppDiagnostics::failure(QStringLiteral("windows.tray_failed"), e);
    }
  };
  services.syncInbox = [&scope] { return scope.read(inboxProvider.notifier()).sync(); };
  services.showInboxPrompt = [&scope] { return showInboxPrompt(scope); };
  services.checkStoreOpening = [&scope] { scope.read(storeUpdateProvider.notifier()).checkOpening(); };
  // The trigger keeps itself alive for the run once read.
  services.startHomeWidgetSync = [&scope] { (void)scope.read(homeWidgetSyncProvider); };
  auto prayerNotifications = std::make_shared<state::Subscription>();
  services.keepPrayerNotificationsAlive = [&scope, prayerNotifications] {
    *prayerNotifications = scope.listen(prayerNotificationProvider, [](const int&) {});
    // No home screen reads the quiet mode yet: reading it here, after the
    // first frame, is what tells the host the stored mode after a start.
    (void)scope.read(audioModeProvider);
  };
  services.refreshDeviceTimeZone = [&scope] { return scope.read(deviceTimeZoneProvider.notifier()).refresh(); };
  services.startReminderScheduling = [&scope] { scope.read(reminderSchedulingProvider); };
  services.refreshReminderScheduling = [&scope] { return scope.read(reminderSchedulingProvider.notifier()).refresh(); };
  services.refreshPrayerNotifications = [&scope] { return refreshPrayers(scope); };
  services.invalidateOnResume = [&scope] {
    scope.invalidate(todayProvider);
    scope.invalidate(todayPrayerTimesProvider);
    scope.invalidate(playbackStatusProvider);
  };
  services.showDayOnHome = [&scope](IsoDay day) {
    auto& month = scope.read(displayedMonthProvider.notifier());
    const CalendarDate date = scope.read(calendarConverterProvider).fromIsoDate(day, month.state().system).date;
    month.show(date.month(), date.year());
    scope.read(selectedDateProvider.notifier()).select(day);
  };
  services.subscribeToTaps = [&scope](std::function<void(QString)> onTap) {
    const auto service = scope.read(notificationServiceProvider);
    QObject::connect(service.get(), &NotificationService::payloadTapped,
                     [onTap = std::move(onTap)](const QString& payload) { onTap(payload); });
  };
  services.launchPayload = [&scope] { return scope.read(notificationServiceProvider)->launchPayload(); };
  services.refreshWeather = [&scope] { runDetached(scope.read(weather::weatherProvider.notifier()).refresh()); };
  return services;
}

}  // namespace orvanta
