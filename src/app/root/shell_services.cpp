#include "app/root/shell_services.h"

#include "core/diagnostics/detached_task.h"
#include "features/navigation/application/store_update.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/application/standin_calendar_inputs.h"
#include "features/weather/application/weather_controller.h"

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
  services.refreshDeviceTimeZone = [] { return nothing(); };
  services.startReminderScheduling = [] {};
  services.refreshReminderScheduling = [] { return nothing(); };
  services.refreshPrayerNotifications = [] { return nothing(); };
  services.invalidateOnResume = [&scope] {
    scope.invalidate(standin::todayProvider);
    scope.invalidate(todayPrayerTimesProvider);
  };
  services.showDayOnHome = [](IsoDay) {};
  services.subscribeToTaps = [](std::function<void(QString)>) {};
  services.launchPayload = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  services.refreshWeather = [&scope] { runDetached(scope.read(weather::weatherProvider.notifier()).refresh()); };
  return services;
}

}  // namespace orvanta
