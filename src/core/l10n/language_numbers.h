#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/l10n/app_language.h"

namespace orvanta {

// Numbers written the way the interface language writes them: Persian with
// Extended Arabic-Indic digits (U+06F0..), Arabic with Arabic-Indic digits
// (U+0660..), English with ASCII digits; the separators and minus sign of
// each language's standard number format.
struct LanguageNumbers {
  // Replaces every ASCII digit of `text` with the language's digit.
  static std::string digits(AppLanguage language, std::string_view text);
  // Pattern "0": no grouping, no fraction.
  static std::string integer(AppLanguage language, std::int64_t n);
  // The language's standard decimal pattern: thousands grouped.
  static std::string grouped(AppLanguage language, std::int64_t n);
  // Pattern "0.#": at most one fractional digit (rounded half to even on
  // the shortest decimal form of `x`), none when it is zero.
  static std::string decimal(AppLanguage language, double x);
  // An ASCII number text ("-3.5", "07") in the language's digits, decimal
  // sign and minus sign; other characters are kept.
  static std::string localizeAscii(AppLanguage language, std::string_view asciiNumber);
};

}  // namespace orvanta
