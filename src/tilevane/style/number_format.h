#pragma once
// Locale-aware number texts for the number-format operator: a locale, a
// currency or a unit, and bounds on the fraction digits. Formatters are made
// by ICU and cached per thread by their settings (at most 32; the cache is
// emptied when a new one is needed while it is full).
#include <cstddef>
#include <optional>
#include <string>

namespace tilevane {

struct NumberFormatOptions {
  std::optional<std::string> currency;  // ISO 4217 code
  std::optional<std::string> locale;    // BCP 47; unknown or absent: the process default
  std::optional<int> maxFractionDigits;
  std::optional<int> minFractionDigits;
  std::optional<std::string> unit;      // ignored with a currency
};

// UTF-16 text of the value with the options.
std::u16string formatNumber(double value, const NumberFormatOptions& options);

// The symbol of a unit for a value ("km/h", "days", "°C"); an unlisted unit is
// returned as given.
std::string unitSymbol(const std::string& unit, double value);

// Integer digits counted for the 15-digit cap on fraction digits.
int integerDigits(double value);

// Formatters cached by the calling thread (for tests).
std::size_t numberFormatCacheSize();

}  // namespace tilevane
