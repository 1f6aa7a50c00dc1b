#pragma once
// Text forms of numbers as style values use them, and the text-to-number
// grammar style texts are read with.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilevane {

// The ECMAScript Number-to-String form: shortest round-trip digits, plain
// digits from 1e-6 up to below 1e21, exponent form ("1e-7", "1.5e+21")
// outside; "NaN", "Infinity", "-Infinity"; -0 gives "0".
std::string formatNumber(double value);

// Shortest round-trip form that always shows a fraction when it is not in
// exponent form: "1.0", "0.0", "0.5", "1e-7".
std::string formatNumberWithFraction(double value);

std::string formatInteger(std::int64_t value);

// Optional sign, then "Infinity", "NaN", or decimal digits with an optional
// point and fraction (or a point and digits), then an optional exponent;
// white space at both ends is ignored. Anything else gives nullopt.
std::optional<double> parseNumber(std::u16string_view text);
std::optional<double> parseNumber(std::string_view text);

// The value truncated toward zero when it fits a 64-bit integer, else nullopt
// (NaN and infinities included).
std::optional<std::int64_t> truncateToInt64(double value);

// Unicode white space as trimmed from texts (ASCII and the Unicode spaces).
bool isWhiteSpace(char16_t c);

}  // namespace tilevane
