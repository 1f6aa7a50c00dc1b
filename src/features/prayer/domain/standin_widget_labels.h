#pragma once
// Stand-in for the home widgets' short labels until they exist: the eight
// short prayer labels of the widgets ("prayer_fajr" …) in the three languages.
// Any language other than Arabic and English takes the Persian one.
#include <string_view>

#include "core/l10n/app_language.h"

namespace orvanta::StandinWidgetLabels {

// Empty for a key that is not one of the eight.
std::string_view text(std::string_view key, AppLanguage language);

}  // namespace orvanta::StandinWidgetLabels
