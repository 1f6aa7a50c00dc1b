#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The interface language. It is always the user's choice (default Persian);
// the system's language is never consulted. The order is the order in which
// the languages are offered and the order of the supported locales.
enum class AppLanguage { persian, arabic, english };

enum class TextDirection { leftToRight, rightToLeft };

inline constexpr std::array<AppLanguage, 3> kAppLanguages{AppLanguage::persian, AppLanguage::arabic,
                                                          AppLanguage::english};
inline constexpr AppLanguage kDefaultAppLanguage = AppLanguage::persian;

// "fa", "ar" or "en": the stored value and the locale name of the language.
std::string_view languageCode(AppLanguage language);
TextDirection textDirection(AppLanguage language);
inline bool isRightToLeft(AppLanguage language) {
  return textDirection(language) == TextDirection::rightToLeft;
}

// Reads a language from a locale-like text ("en-US", "AR", "fa_IR"): the part
// before the first '-' or '_', lower-cased, compared with the three codes.
// Absent, empty or unknown text gives no language.
std::optional<AppLanguage> tryParseAppLanguage(std::optional<std::string_view> text);

}  // namespace orvanta
