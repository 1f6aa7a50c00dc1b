#pragma once

#include <cstddef>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/calendar_system.h"
#include "core/design_system/app_palette.h"
#include "core/l10n/app_language.h"
#include "features/settings/domain/theme_preference.h"

namespace orvanta {

// The user's application-wide choices. Immutable; the constructor and every
// with… helper keep the ranges below, so a value never holds an out-of-range
// scale or offset.
class AppSettings {
 public:
  static constexpr double kMinScale = 0.85;
  static constexpr double kMaxScale = 1.6;
  static constexpr int kMaxHijriOffset = 3;
  // Hijri month index = year × 12 + month − 13; lunar years 1..9664.
  static constexpr int kMaxHijriMonthIndex = 115967;

  // Every field at its default.
  AppSettings() = default;
  AppSettings(AppLanguage language, CalendarSystem primaryCalendar, bool showOtherCalendars, ThemePreference theme,
              AppPaletteId palette, double textScale, double dayNumberScale, double prayerTimeScale,
              std::optional<int> hijriDayOffset, std::optional<int> hijriOffsetMonthIndex, bool showMoonInScorpio,
              bool autoReceiveOfficialCalendar);

  AppLanguage language() const { return language_; }
  CalendarSystem primaryCalendar() const { return primaryCalendar_; }
  bool showOtherCalendars() const { return showOtherCalendars_; }
  ThemePreference theme() const { return theme_; }
  AppPaletteId palette() const { return palette_; }
  // The user's text size factor, 0.85..1.6 (see effectiveTextScale).
  double textScale() const { return textScale_; }
  double dayNumberScale() const { return dayNumberScale_; }
  double prayerTimeScale() const { return prayerTimeScale_; }
  // The manual lunar hijri day correction, −3..3; empty means automatic.
  std::optional<int> hijriDayOffset() const { return hijriDayOffset_; }
  // The hijri month the correction applies to (taken as given).
  std::optional<int> hijriOffsetMonthIndex() const { return hijriOffsetMonthIndex_; }
  bool showMoonInScorpio() const { return showMoonInScorpio_; }
  // While true the manual correction stays stored but is not applied.
  bool autoReceiveOfficialCalendar() const { return autoReceiveOfficialCalendar_; }

  AppSettings withLanguage(AppLanguage value) const;
  AppSettings withPrimaryCalendar(CalendarSystem value) const;
  AppSettings withShowOtherCalendars(bool value) const;
  AppSettings withTheme(ThemePreference value) const;
  AppSettings withPalette(AppPaletteId value) const;
  AppSettings withTextScale(double value) const;
  AppSettings withDayNumberScale(double value) const;
  AppSettings withPrayerTimeScale(double value) const;
  // Empty clears the correction.
  AppSettings withHijriDayOffset(std::optional<int> value) const;
  AppSettings withHijriOffsetMonthIndex(std::optional<int> value) const;
  AppSettings withShowMoonInScorpio(bool value) const;
  AppSettings withAutoReceiveOfficialCalendar(bool value) const;

  // NaN gives 1.0; anything else is clamped to 0.85..1.6 (+∞ gives 1.6).
  static double clampTextScale(double value);
  // NaN and ±∞ give 1.0; anything else is clamped to 0.85..1.6.
  static double readingScale(double value);
  // Empty stays empty; any value is clamped to −3..3.
  static std::optional<int> clampHijriOffset(std::optional<int> value);

  // {"language": "fa", "primaryCalendar": "persian", ..., "hijriDayOffset":
  // null or an integer, ...}: the twelve fields with their stored texts.
  nlohmann::ordered_json toJson() const;
  // Throws std::invalid_argument for a missing field, a wrong type or an
  // unknown enumeration text; ranges are clamped as everywhere.
  static AppSettings fromJson(const nlohmann::ordered_json& json);
  static std::optional<AppSettings> tryFromJson(const nlohmann::ordered_json& json);

  friend bool operator==(const AppSettings&, const AppSettings&) = default;

 private:
  AppLanguage language_ = AppLanguage::persian;
  CalendarSystem primaryCalendar_ = CalendarSystem::persian;
  bool showOtherCalendars_ = true;
  ThemePreference theme_ = ThemePreference::system;
  AppPaletteId palette_ = AppPaletteId::emerald;
  double textScale_ = 1.0;
  double dayNumberScale_ = 1.0;
  double prayerTimeScale_ = 1.0;
  std::optional<int> hijriDayOffset_;
  std::optional<int> hijriOffsetMonthIndex_;
  bool showMoonInScorpio_ = true;
  bool autoReceiveOfficialCalendar_ = true;
};

// The text scale the interface uses: the system's scale times the user's,
// clamped to 0.85..3.0. A system scale that is not a positive finite number
// counts as 1.
double effectiveTextScale(double systemScale, double userScale);

}  // namespace orvanta

template <>
struct std::hash<orvanta::AppSettings> {
  std::size_t operator()(const orvanta::AppSettings& s) const noexcept;
};
