/*
 * Maps theme choices to their stored texts and back; parsing compares against themePreferenceKey,
 * so the two directions cannot drift apart.
 */
#include "features/settings/domain/theme_preference.h"

namespace orvanta {

std::string_view themePreferenceKey(ThemePreference preference) {
  switch (preference) {
    case ThemePreference::system: return "system";
    case ThemePreference::light: return "light";
    case ThemePreference::dark: return "dark";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "system";
}

std::optional<ThemePreference> tryParseThemePreference(std::string_view key) {
  for (ThemePreference preference : kThemePreferences) {
    if (themePreferenceKey(preference) == key) return preference;
  }
  return std::nullopt;
}

}  // namespace orvanta
