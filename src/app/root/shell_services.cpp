#include "app/root/shell_services.h"

#include "features/navigation/application/store_update.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/prayer/application/audio_mode_controller.h"
#include "features/prayer/application/prayer_notification_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/application/standin_calendar_inputs.h"

namespace orvanta {
namespace {

QCoro::Task<void> nothing() { co_return; }

QCoro::Task<void> refreshPrayers(state::ProviderContainer& scope) {
  auto refreshing = scope.read(prayerNotificationProvider.notifier()).refresh();
  co_await std::move(refreshing);
}

}  // namespace

ShellServices standinShellServices(state::ProviderContainer& scope) {
  ShellServices services;
  services.keepTraySyncAlive = [] {};
  services.syncInbox = [] { return nothing(); };
  services.showInboxPrompt = [] { return nothing(); };
  services.checkStoreOpening = [&scope] { scope.read(storeUpdateProvider.notifier()).checkOpening(); };
  services.startHomeWidgetSync = [] {};
  auto prayerNotifications = std::make_shared<state::Subscription>();
  services.keepPrayerNotificationsAlive = [&scope, prayerNotifications] {
    *prayerNotifications = scope.listen(prayerNotificationProvider, [](const int&) {});
    // No home screen reads the quiet mode yet: reading it here, after the
    // first frame, is what tells the host the stored mode after a start.
    (void)scope.read(audioModeProvider);
  };
  services.refreshDeviceTimeZone = [] { return nothing(); };
  services.startReminderScheduling = [] {};
  services.refreshReminderScheduling = [] { return nothing(); };
  services.refreshPrayerNotifications = [&scope] { return refreshPrayers(scope); };
  services.invalidateOnResume = [&scope] {
    scope.invalidate(standin::todayProvider);
    scope.invalidate(todayPrayerTimesProvider);
    scope.invalidate(playbackStatusProvider);
  };
  services.showDayOnHome = [](IsoDay) {};
  services.subscribeToTaps = [](std::function<void(QString)>) {};
  services.launchPayload = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  return services;
}

}  // namespace orvanta
