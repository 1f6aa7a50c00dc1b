#include "features/weather/domain/fixed_point.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace orvanta::weather {

namespace {

// Every finite double has an exact decimal expansion of at most 1074
// fraction digits; 1100 leaves nothing to rounding.
constexpr int kExactFractionDigits = 1100;

// The shortest round-trip text in ECMAScript's Number::toString layout for
// magnitudes of 1e21 and more ("1e+21", "1.5e+300").
std::string ecmaScientific(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  // to_chars writes "1.5e+300" or "1e+21" with at least two exponent digits:
  // ECMAScript writes the exponent without leading zeros.
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 2);
  const char sign = text[e + 1];
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return mantissa + "e" + sign + exponent;
}

}  // namespace

std::string toFixed(double value, int digits) {
  if (digits < 0 || digits > 100) throw std::invalid_argument("digits must be within 0..100");
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::fabs(value) >= 1e21) return ecmaScientific(value);

  const bool negative = value < 0;
  static thread_local char buffer[kExactFractionDigits + 64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, kExactFractionDigits);
  const std::string_view exact(buffer, result.ptr);
  const auto dot = exact.find('.');
  std::string whole(exact.substr(0, dot));
  std::string fraction(exact.substr(dot + 1, static_cast<std::size_t>(digits)));
  const std::string_view rest = exact.substr(dot + 1 + static_cast<std::size_t>(digits));

  // Round half up on the magnitude: the first dropped digit decides, as the
  // expansion is exact (5 followed by zeros is a true tie, and ties go up).
  if (!rest.empty() && rest.front() >= '5') {
    std::string digitsText = whole + fraction;
    int i = static_cast<int>(digitsText.size()) - 1;
    while (i >= 0 && digitsText[static_cast<std::size_t>(i)] == '9') digitsText[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digitsText.insert(digitsText.begin(), '1');
    } else {
      ++digitsText[static_cast<std::size_t>(i)];
    }
    whole = digitsText.substr(0, digitsText.size() - fraction.size());
    fraction = digitsText.substr(digitsText.size() - fraction.size());
  }
  std::string out = negative ? "-" : "";
  out += whole;
  if (digits > 0) out += "." + fraction;
  return out;
}

std::string formatShortestRounded(double value, int digits) {
  if (digits < 0 || digits > 100) throw std::invalid_argument("digits must be within 0..100");
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string_view shortest(buffer, result.ptr);
  const auto dot = shortest.find('.');
  std::string whole(shortest.substr(0, dot));
  std::string fraction = dot == std::string_view::npos ? std::string() : std::string(shortest.substr(dot + 1));
  if (fraction.size() > static_cast<std::size_t>(digits)) {
    const bool up = fraction[static_cast<std::size_t>(digits)] >= '5';
    fraction.resize(static_cast<std::size_t>(digits));
    if (up) {
      std::string all = whole + fraction;
      int i = static_cast<int>(all.size()) - 1;
      while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        all.insert(all.begin(), '1');
      } else {
        ++all[static_cast<std::size_t>(i)];
      }
      whole = all.substr(0, all.size() - fraction.size());
      fraction = all.substr(all.size() - fraction.size());
    }
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = whole;
  if (!fraction.empty()) out += "." + fraction;
  if (std::signbit(value) && out != "0") out.insert(out.begin(), '-');
  return out;
}

}  // namespace orvanta::weather
