#include "features/backup/application/restore_owners.h"

#include "features/backup/application/standin_restore_hooks.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/application/standin_weather_location.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta::RestoreOwners {

void invalidate(state::ProviderContainer& scope) {
  scope.invalidate(settingsControllerProvider);
  scope.invalidate(standin::weatherLocationProvider);
  standin::invalidateRecentLocations(scope);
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
  auto weather = standin::refreshWeather(scope);
  co_await std::move(weather);
  auto reminders = standin::refreshReminderScheduling(scope);
  co_await std::move(reminders);
  auto prayers = standin::refreshPrayerNotifications(scope);
  co_await std::move(prayers);
}

}  // namespace orvanta::RestoreOwners
