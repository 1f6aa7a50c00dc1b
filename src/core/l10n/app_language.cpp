/*
 * Maps the interface languages to their codes and directions, and locale texts back to a language
 * by comparing with those same codes.
 */
#include "core/l10n/app_language.h"

namespace orvanta {

std::string_view languageCode(AppLanguage language) {
  switch (language) {
    case AppLanguage::persian: return "fa";
    case AppLanguage::arabic: return "ar";
    case AppLanguage::english: return "en";
  }
  return "fa";
}

TextDirection textDirection(AppLanguage language) {
  return language == AppLanguage::english ? TextDirection::leftToRight : TextDirection::rightToLeft;
}

std::optional<AppLanguage> tryParseAppLanguage(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  // Without a separator find_first_of gives npos and the whole text is kept; "-US" leaves an empty
  // code, which matches no language.
  const std::string_view head = text->substr(0, text->find_first_of("-_"));
  std::string code(head);
  for (char& c : code) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (AppLanguage language : kAppLanguages) {
    if (code == languageCode(language)) return language;
  }
  return std::nullopt;
}

}  // namespace orvanta
