#pragma once

#include <optional>

#include "core/calendar/calendar_system.h"
#include "core/design_system/app_palette.h"
#include "core/l10n/app_language.h"
#include "core/state/notifier.h"
#include "features/settings/domain/app_settings.h"
#include "features/settings/domain/theme_preference.h"

namespace orvanta {

// Holds the application settings for the whole run and is their only writer.
// Every setter replaces the state at once (watchers see the change before
// anything is stored) and then writes the store; a change that leaves the
// settings equal does nothing at all. Setters give false when the write
// failed: the repository has reported it, and the state keeps the new value.
class SettingsController : public state::Notifier<AppSettings> {
 public:
  // The stored settings. An offset stored by earlier versions comes without
  // its month: it is bound to today's lunar month and stored as a pair.
  AppSettings build(state::Ref ref) override;

  bool setLanguage(AppLanguage value);
  bool setPrimaryCalendar(CalendarSystem value);
  bool setShowOtherCalendars(bool value);
  bool setTheme(ThemePreference value);
  bool setPalette(AppPaletteId value);
  // The scales are clamped to 0.85..1.6 (a value that is not a number gives
  // 1.0).
  bool setTextScale(double value);
  bool setDayNumberScale(double value);
  bool setPrayerTimeScale(double value);
  bool setShowMoonInScorpio(bool value);
  bool setAutoReceiveOfficialCalendar(bool value);
  // The manual hijri correction (clamped to −3..3) for today's lunar month;
  // empty clears both the offset and its month. Writes only the pair.
  bool setHijriDayOffset(std::optional<int> offset);

 private:
  bool update(const AppSettings& next);
};

// The current settings; built on first read and kept for the whole run.
inline const state::NotifierProvider<SettingsController> settingsControllerProvider{"settingsControllerProvider"};

// The interface language the settings hold now.
inline AppLanguage currentLanguage(state::ProviderContainer& scope) {
  return scope.read(settingsControllerProvider).language();
}

}  // namespace orvanta
