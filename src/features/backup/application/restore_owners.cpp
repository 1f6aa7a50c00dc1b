#include "features/backup/application/restore_owners.h"

#include "features/backup/application/standin_restore_hooks.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/prayer/application/adhan_catalog_controller.h"
#include "features/prayer/application/prayer_notification_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/reminders/application/reminder_scheduling_controller.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/work_shift/application/work_shift_controller.h"

namespace orvanta::RestoreOwners {

void invalidate(state::ProviderContainer& scope) {
  scope.invalidate(settingsControllerProvider);
  scope.invalidate(weather::weatherLocationProvider);
  scope.invalidate(weather::recentLocationsProvider);
  scope.invalidate(prayerSettingsProvider);
  scope.invalidate(remindersControllerProvider);
  standin::invalidateOccasionPreferences(scope);
  scope.invalidate(persistentNotificationProvider);
  scope.invalidate(adhanCatalogProvider);
  scope.invalidate(workShiftControllerProvider);
}

QCoro::Task<void> refresh(state::ProviderContainer& scope) {
  // Each task is a named local: g++ 12 may destroy the temporaries of a
  // co_await expression twice.
  auto weatherRefresh = scope.read(weather::weatherProvider.notifier()).refresh();
  co_await std::move(weatherRefresh);
  auto reminders = scope.read(reminderSchedulingProvider.notifier()).refresh();
  co_await std::move(reminders);
  auto prayers = scope.read(prayerNotificationProvider.notifier()).refresh();
  (void)co_await std::move(prayers);
}

}  // namespace orvanta::RestoreOwners
