#pragma once

#include <span>
#include <string_view>

#include "core/l10n/app_language.h"

namespace orvanta {

// One text in the three interface languages, found by its key.
struct LocalizedText {
  std::string_view key;
  std::string_view en;
  std::string_view fa;
  std::string_view ar;

  std::string_view in(AppLanguage language) const {
    switch (language) {
      case AppLanguage::persian: return fa;
      case AppLanguage::arabic: return ar;
      case AppLanguage::english: return en;
    }
    return fa;
  }
};

// The texts of one keyed member (weekday names, prayer-time names, ...), or
// the group of plain texts that screens look up by name.
struct TextGroup {
  std::string_view name;
  std::span<const LocalizedText> texts;
};

// Joins the parts of a spoken label ("، " reads well in all three languages).
inline constexpr std::string_view kLabelSeparator = "\u060C ";

namespace text_groups {
inline constexpr std::string_view plain = "text";
inline constexpr std::string_view prayerMethodName = "prayerMethodName";
inline constexpr std::string_view weekday = "weekday";
inline constexpr std::string_view weekdayShort = "weekdayShort";
inline constexpr std::string_view persianMonth = "persianMonth";
inline constexpr std::string_view hijriMonth = "hijriMonth";
inline constexpr std::string_view gregorianMonth = "gregorianMonth";
inline constexpr std::string_view prayerTimeName = "prayerTimeName";
inline constexpr std::string_view weatherCondition = "weatherCondition";
inline constexpr std::string_view reminderIntervalUnit = "reminderIntervalUnit";
inline constexpr std::string_view reminderIntervalUnitOfOne = "reminderIntervalUnitOfOne";
inline constexpr std::string_view calendarName = "calendarName";
}  // namespace text_groups

// Every text group of the application, plain texts included.
std::span<const TextGroup> allTextGroups();

// The entry of `key` in the named group, or nullptr (no fallback applied).
const LocalizedText* findLocalizedText(std::string_view group, std::string_view key);

}  // namespace orvanta
