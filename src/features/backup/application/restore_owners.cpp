#include "features/backup/application/restore_owners.h"

#include "features/backup/application/standin_restore_hooks.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta::RestoreOwners {

void invalidate(state::ProviderContainer& scope) {
  scope.invalidate(settingsControllerProvider);
  scope.invalidate(weather::weatherLocationProvider);
  scope.invalidate(weather::recentLocationsProvider);
  scope.invalidate(prayerSettingsProvider);
  standin::invalidateReminders(scope);
  standin::invalidateOccasionPreferences(scope);
  standin::invalidatePersistentNotification(scope);
  standin::invalidateAdhanCatalog(scope);
  standin::invalidateWorkShifts(scope);
}

QCoro::Task<void> refresh(state::ProviderContainer& scope) {
  // Each task is a named local: g++ 12 may destroy the temporaries of a
  // co_await expression twice.
  auto weatherRefresh = scope.read(weather::weatherProvider.notifier()).refresh();
  co_await std::move(weatherRefresh);
  auto reminders = standin::refreshReminderScheduling(scope);
  co_await std::move(reminders);
  auto prayers = standin::refreshPrayerNotifications(scope);
  co_await std::move(prayers);
}

}  // namespace orvanta::RestoreOwners
