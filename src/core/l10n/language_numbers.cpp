/*
 * Writes integers, doubles and ready-made ASCII number text as UTF-8 in the digits, separators and
 * minus sign of one interface language. The public functions take their symbols from a single
 * table function, so a language's conventions are changed in one place. Numeric values are first
 * spelled as plain ASCII digits without a sign; each digit is then mapped by adding its value to
 * the language's zero, and the sign is put in front separately. Doubles are also rounded to one
 * fractional digit while still in ASCII form. Nothing is remembered between calls, so they can be
 * made in any order.
 */
#include "core/l10n/language_numbers.h"

#include <charconv>
#include <cmath>

namespace orvanta {

namespace {

// The zero is a single code point because the other nine digits are reached by adding 1 to 9 to
// it. The other symbols are strings, since a minus may need a direction mark before it. The views
// point at string literals, so copies of this struct stay valid.
struct NumberSymbols {
  char32_t zero;
  std::string_view group;
  std::string_view decimal;
  std::string_view minus;
};

NumberSymbols symbolsOf(AppLanguage language) {
  switch (language) {
    // The marks before the minus keep the sign on the number's side inside
    // right-to-left text.
    case AppLanguage::persian: return {U'\u06F0', "\u066C", "\u066B", "\u200E\u2212"};
    case AppLanguage::arabic: return {U'\u0660', "\u066C", "\u066B", "\u061C-"};
    case AppLanguage::english: return {U'0', ",", ".", "-"};
  }
  // Reached only by a value outside the three enumerators, which then gets the English symbols.
  // Leaving out a default case lets compilers warn when a new language has no case here.
  return {U'0', ",", ".", "-"};
}

// Encodes one code point in one to three bytes, which covers values up to U+FFFF. The callers here
// pass a language's zero plus 0 to 9, so the largest value they send is U+06F9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Worked example: the Persian five is U+06F5. Its upper bits, 0x6F5 >> 6 = 0x1B, give the lead
    // byte 0xDB, and its low six bits, 0x35, give the second byte 0xB5.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The input must hold only '0' to '9': nothing is checked, and another character would be shifted
// to an unrelated code point. Signs and separators therefore have to be added by the caller.
void appendDigits(std::string& out, char32_t zero, std::string_view asciiDigits) {
  for (char c : asciiDigits) appendUtf8(out, zero + static_cast<char32_t>(c - '0'));
}

// Decimal digits of |n| (works for INT64_MIN too).
std::string magnitudeDigits(std::int64_t n) {
  // Negating INT64_MIN as a signed value would overflow, which is undefined. Converting to
  // unsigned first makes the subtraction wrap modulo 2^64, so INT64_MIN gives 9223372036854775808.
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  return std::to_string(magnitude);
}

}  // namespace

std::string LanguageNumbers::digits(AppLanguage language, std::string_view text) {
  const char32_t zero = symbolsOf(language).zero;
  // ASCII digits already are the wanted digits, so the text is returned as a plain copy.
  if (zero == U'0') return std::string(text);
  std::string out;
  // Persian and Arabic digits take two UTF-8 bytes each and other bytes are copied one to one, so
  // twice the input length is an upper bound.
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      appendUtf8(out, zero + static_cast<char32_t>(c - '0'));
    } else {
      // Working byte by byte is correct for UTF-8 input, because the bytes of a multi-byte
      // character never fall in the range '0' to '9'. They pass through here in order and
      // unchanged.
      out += c;
    }
  }
  return out;
}

std::string LanguageNumbers::localizeAscii(AppLanguage language, std::string_view asciiNumber) {
  const NumberSymbols symbols = symbolsOf(language);
  std::string out;
  // Only an estimate, unlike in digits(): the Persian minus alone takes six bytes, so "-3.5"
  // becomes 12 bytes against 8 reserved. The string grows by itself when that happens.
  out.reserve(asciiNumber.size() * 2);
  for (char c : asciiNumber) {
    if (c >= '0' && c <= '9') {
      appendUtf8(out, symbols.zero + static_cast<char32_t>(c - '0'));
    } else if (c == '.') {
      // Replacement goes by character, not by position: each '.' and each '-' in the text is
      // replaced, wherever it stands, and nothing checks that the text is a well-formed number.
      out += symbols.decimal;
    } else if (c == '-') {
      out += symbols.minus;
    } else {
      // A comma also lands here and stays a comma; the language's group separator is not applied
      // to text.
      out += c;
    }
  }
  return out;
}

std::string LanguageNumbers::integer(AppLanguage language, std::int64_t n) {
  const NumberSymbols symbols = symbolsOf(language);
  std::string out;
  // The digits below come from the magnitude, so the sign is written exactly once, and zero gets
  // none.
  if (n < 0) out += symbols.minus;
  appendDigits(out, symbols.zero, magnitudeDigits(n));
  return out;
}

std::string LanguageNumbers::grouped(AppLanguage language, std::int64_t n) {
  const NumberSymbols symbols = symbolsOf(language);
  const std::string ascii = magnitudeDigits(n);
  std::string out;
  if (n < 0) out += symbols.minus;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    // A separator goes before a digit when the number of digits left, this one included, is a
    // multiple of three. For 1234567 that holds at i = 1 (six left) and i = 4 (three left), giving
    // 1,234,567 in English. The test i > 0 keeps 123456 from starting with a separator.
    if (i > 0 && (ascii.size() - i) % 3 == 0) out += symbols.group;
    appendDigits(out, symbols.zero, std::string_view(&ascii[i], 1));
  }
  return out;
}

std::string LanguageNumbers::decimal(AppLanguage language, double x) {
  const NumberSymbols symbols = symbolsOf(language);
  // Comes before the sign test because a NaN can carry a sign bit too. The Latin letters are the
  // same in all languages.
  if (std::isnan(x)) return "NaN";
  std::string out;
  // Negative zero is excluded here. A value such as -0.04 does get its sign now and loses it
  // further down, once rounding has shown that nothing but zero is left.
  if (std::signbit(x) && x != 0) out += symbols.minus;
  // Must return before the conversion below, which would write infinity as letters, and the digit
  // code after it expects only digits and a point.
  if (std::isinf(x)) return out + "\u221E";

  // Shortest round-trip text in fixed notation, then decimal rounding of it,
  // so that 1.35 rounds as the decimal 1.35 and not as its binary neighbour.
  char buffer[400];
  // Fixed notation has no exponent, so the text can be long: the largest double has 309 digits and
  // the tiniest ones need somewhat over 320 characters, which fits the buffer. Taking fabs keeps
  // the minus out of the text, so the first character is a digit.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  std::string whole = text;
  std::string fraction;
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    whole = text.substr(0, dot);
    fraction = text.substr(dot + 1);
  }
  // An integral value is written without a point, which leaves the fraction empty and the tenth at
  // 0.
  int tenth = fraction.empty() ? 0 : fraction[0] - '0';
  if (fraction.size() > 1) {
    const std::string_view rest = std::string_view(fraction).substr(1);
    // The digits after the tenth decide the rounding. In 1.251 the rest is "51", above half, so
    // the result is 1.3. In 1.35 the rest is just "5", exactly half, and the odd tenth 3 goes up
    // to 1.4; in 1.25 the even tenth 2 stays, giving 1.2.
    const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
    const bool exactlyHalf = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (exactlyHalf && tenth % 2 == 1)) ++tenth;
  }
  // Rounding a tenth of 9 upwards gives 10, which is no digit. For 129.98 the tenth returns to 0,
  // the last 9 of "129" turns to 0 and the 2 before it becomes 3, giving 130.
  if (tenth == 10) {
    tenth = 0;
    // Carry into the whole part.
    int i = static_cast<int>(whole.size()) - 1;
    while (i >= 0 && whole[i] == '9') whole[i--] = '0';
    // The whole part was all nines and is now all zeros, so it needs one more digit: 99.97 passes
    // through "00" and ends as "100".
    if (i < 0) {
      whole.insert(whole.begin(), '1');
    } else {
      ++whole[i];
    }
  }
  // At this point the output holds the minus at most, so clearing it removes just the sign. The
  // test has to follow rounding and carry: -0.04 ends as "0", while -0.06 keeps its sign and ends
  // as "-0.1" in English.
  if (whole == "0" && tenth == 0) out.clear();  // no "-0"
  appendDigits(out, symbols.zero, whole);
  if (tenth != 0) {
    out += symbols.decimal;
    appendUtf8(out, symbols.zero + static_cast<char32_t>(tenth));
  }
  return out;
}

}  // namespace orvanta
