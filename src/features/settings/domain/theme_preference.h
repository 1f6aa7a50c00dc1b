#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orvanta {

// Light or dark theme, or the system's choice. The stored texts are the
// names; reading accepts only an exact, case-sensitive match.
enum class ThemePreference { system, light, dark };

inline constexpr std::array<ThemePreference, 3> kThemePreferences{ThemePreference::system, ThemePreference::light,
                                                                  ThemePreference::dark};

std::string_view themePreferenceKey(ThemePreference preference);
std::optional<ThemePreference> tryParseThemePreference(std::string_view key);

}  // namespace orvanta
