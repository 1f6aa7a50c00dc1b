/*
 * Keeps the settings as notifier state and passes changes on to the repository. build loads them
 * and, where an offset has no month, binds it to the current one. The plain setters make a changed
 * copy and go through update, while setHijriDayOffset has its own path because the repository
 * stores the offset and its month separately.
 */
#include "features/settings/application/settings_controller.h"

#include "features/calendar/application/calendar_base_providers.h"
#include "features/settings/data/settings_repository_provider.h"

namespace orvanta {

AppSettings SettingsController::build(state::Ref ref) {
  const auto repository = ref.read(settingsRepositoryProvider);
  const AppSettings loaded = repository->load();
  // Nothing needs binding when there is no offset or when it already has its month.
  if (!loaded.hijriDayOffset() || loaded.hijriOffsetMonthIndex()) return loaded;
  const int monthIndex = ref.read(currentHijriMonthProvider).monthIndex();
  const AppSettings bound = loaded.withHijriOffsetMonthIndex(monthIndex);
  // A failure is reported by the repository; the earlier key then stays and
  // the next start binds it again.
  repository->saveHijriOffset(bound);
  return bound;
}

bool SettingsController::update(const AppSettings& next) {
  if (next == state()) return true;
  setState(next);
  return ref().read(settingsRepositoryProvider)->save(next);
}

bool SettingsController::setLanguage(AppLanguage value) { return update(state().withLanguage(value)); }
bool SettingsController::setPrimaryCalendar(CalendarSystem value) {
  return update(state().withPrimaryCalendar(value));
}
bool SettingsController::setShowOtherCalendars(bool value) { return update(state().withShowOtherCalendars(value)); }
bool SettingsController::setTheme(ThemePreference value) { return update(state().withTheme(value)); }
bool SettingsController::setPalette(AppPaletteId value) { return update(state().withPalette(value)); }
// Clamping happens before the comparison in update, so asking for 2.0 while the scale is already
// 1.6 changes and writes nothing.
bool SettingsController::setTextScale(double value) { return update(state().withTextScale(value)); }
bool SettingsController::setDayNumberScale(double value) { return update(state().withDayNumberScale(value)); }
bool SettingsController::setPrayerTimeScale(double value) { return update(state().withPrayerTimeScale(value)); }
bool SettingsController::setShowMoonInScorpio(bool value) { return update(state().withShowMoonInScorpio(value)); }
bool SettingsController::setAutoReceiveOfficialCalendar(bool value) {
  return update(state().withAutoReceiveOfficialCalendar(value));
}

bool SettingsController::setHijriDayOffset(std::optional<int> offset) {
  std::optional<int> monthIndex;
  // Without an offset the month index stays empty, so both halves are cleared together.
  if (offset) monthIndex = ref().read(currentHijriMonthProvider).monthIndex();
  const AppSettings next = state().withHijriDayOffset(offset).withHijriOffsetMonthIndex(monthIndex);
  // The month takes part in the comparison: choosing offset 1 again in a later month differs from
  // the stored pair and binds it anew.
  if (next == state()) return true;
  setState(next);
  // The repository's save leaves the pair out, so going through update would change the state
  // without storing the correction.
  return ref().read(settingsRepositoryProvider)->saveHijriOffset(next);
}

}  // namespace orvanta
