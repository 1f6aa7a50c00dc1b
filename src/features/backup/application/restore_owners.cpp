/*
 * Brings the running application in line with a key-value store whose contents were just replaced.
 * One function drops cached provider state at once; the coroutine then recomputes the weather, the
 * reminder plan and the prayer plan in sequence. The invalidation has to come first, or the
 * refreshes could work from values read before the restore. The two share nothing but the
 * container passed to them, which has to stay alive until the coroutine finishes.
 */
#include "features/backup/application/restore_owners.h"

#include "core/diagnostics/app_diagnostics.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/occasions/application/occasion_preferences.h"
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

namespace {

// The owner's name travels in the report data because the steps share one event name and could not
// be told apart otherwise.
void reportFailed(const char* owner, const std::exception& e) {
  AppDiagnostics::failure(QStringLiteral("backup.refresh_failed"), e, {},
                          ReportData{{"owner", owner}});
}

}  // namespace

void invalidate(state::ProviderContainer& scope) {
  scope.invalidate(settingsControllerProvider);
  scope.invalidate(weather::weatherLocationProvider);
  scope.invalidate(weather::recentLocationsProvider);
  scope.invalidate(prayerSettingsProvider);
  scope.invalidate(remindersControllerProvider);
  scope.invalidate(occasionPreferencesProvider);
  scope.invalidate(persistentNotificationProvider);
  scope.invalidate(adhanCatalogProvider);
  scope.invalidate(workShiftControllerProvider);
}

QCoro::Task<void> refresh(state::ProviderContainer& scope) {
  // Each task is a named local: g++ 12 may destroy the temporaries of a
  // co_await expression twice. Reading a notifier can fail as well (its
  // build), so the read sits inside each step's own guard.
  try {
    auto weatherRefresh = scope.read(weather::weatherProvider.notifier()).refresh();
    co_await std::move(weatherRefresh);
  } catch (const std::exception& e) {
    reportFailed("weather", e);
  }
  try {
    // Starts only once the weather step has finished or failed, so the two refreshes do not
    // overlap.
    auto reminders = scope.read(reminderSchedulingProvider.notifier()).refresh();
    co_await std::move(reminders);
  } catch (const std::exception& e) {
    reportFailed("reminders", e);
  }
  try {
    // Reports its own failures ("prayer.schedule_failed").
    auto prayers = scope.read(prayerNotificationProvider.notifier()).refresh();
    (void)co_await std::move(prayers);
  } catch (const std::exception& e) {
    // Reached when reading the notifier throws, or when the refresh lets an exception out in spite
    // of its own reporting.
    reportFailed("prayer", e);
  }
}

}  // namespace orvanta::RestoreOwners
