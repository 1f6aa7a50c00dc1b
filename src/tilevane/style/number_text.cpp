/*
 * Turns doubles and 64-bit integers into text, and text into doubles, through to_chars and
 * from_chars, so the process locale has no influence. Writing a double starts in shortestDigits,
 * which splits a positive finite value into decimal digits and a point position; formatNumber lays
 * these out as plain or exponent text, and formatNumberWithFraction builds on that text. Reading
 * uses one template for UTF-16 and 8-bit input, which trims, checks the grammar itself and hands
 * from_chars a normalised copy. Nothing is kept between calls.
 */
#include "tilevane/style/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tilevane {

namespace {
// Shortest digits and decimal exponent: value = 0.d1d2...dk × 10^n.
struct Digits {
  // Not null-terminated, so it is read together with count. The shortest form of a double needs at
  // most 17 digits.
  char digits[32];
  int count = 0;
  int n = 0;  // position of the decimal point relative to the digits
};

// Splits the scientific text that to_chars writes: digits before the 'e' are collected without the
// point, and the rest is read as a signed exponent.
Digits shortestDigits(double v) {
  // v is finite and positive here.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  Digits d;
  const char* p = buf;
  const char* end = res.ptr;
  int exponent = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  }
  if (p < end && *p == 'e') {
    ++p;
    bool neg = false;
    if (*p == '-') { neg = true; ++p; }
    else if (*p == '+') ++p;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (neg) exponent = -exponent;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  // Scientific text has one digit before the point, while Digits puts the point before the first
  // digit, hence the extra one: 1500 is written 1.5e+03, which gives digits 15 and n = 4.
  d.n = exponent + 1;
  return d;
}
}  // namespace

std::string formatNumber(double value) {
  // NaN, zero and the infinities must leave before shortestDigits, which needs a finite positive
  // value. Zero is tested before the sign, so -0 gets no minus.
  if (std::isnan(value)) return "NaN";
  if (value == 0) return "0";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string out;
  if (value < 0) {
    out.push_back('-');
    value = -value;
  }
  Digits d = shortestDigits(value);
  const int k = d.count;
  const int n = d.n;
  // All digits lie left of the point: 1500 has k = 2 and n = 4, so two zeros are appended.
  if (k <= n && n <= 21) {
    out.append(d.digits, k);
    out.append(n - k, '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: 12.5 has k = 3 and n = 2, giving "12", the point, then
    // "5".
    out.append(d.digits, n);
    out.push_back('.');
    out.append(d.digits + n, k - n);
  } else if (-6 < n && n <= 0) {
    // Zeros come between the point and the digits: 0.00015 has n = -3, so three zeros precede
    // "15". The smallest n here is -5, which is 0.000001.
    out.append("0.");
    out.append(-n, '0');
    out.append(d.digits, k);
  } else {
    out.push_back(d.digits[0]);
    if (k > 1) {
      out.push_back('.');
      out.append(d.digits + 1, k - 1);
    }
    out.push_back('e');
    // Back to one digit before the point, so the exponent is n - 1: 1e-7 has n = -6 and e = -7.
    // The sign is written separately, so a plus appears too.
    int e = n - 1;
    out.push_back(e < 0 ? '-' : '+');
    out.append(std::to_string(e < 0 ? -e : e));
  }
  return out;
}

std::string formatNumberWithFraction(double value) {
  std::string s = formatNumber(value);
  // Looking for 'e' as well as the point keeps exponent forms such as "1e+21" untouched; the
  // finite test keeps ".0" off "NaN" and "Infinity".
  if (std::isfinite(value) && s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string formatInteger(std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
  // room.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

bool isWhiteSpace(char16_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

namespace {
template <typename Char>
std::optional<double> parseNumberImpl(std::basic_string_view<Char> text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isWhiteSpace(static_cast<char16_t>(text[b]))) ++b;
  while (e > b && isWhiteSpace(static_cast<char16_t>(text[e - 1]))) --e;
  // Blank text is no number rather than 0. This return also makes the read of s[0] below valid.
  if (b == e) return std::nullopt;
  // Copy to ASCII, refusing anything outside the grammar's alphabet.
  std::string s;
  s.reserve(e - b);
  for (std::size_t i = b; i < e; ++i) {
    auto c = static_cast<char32_t>(text[i]);
    // A negative 8-bit char widens to a huge char32_t, so bytes of multi-byte characters are
    // refused here as well.
    if (c >= 0x80) return std::nullopt;
    s.push_back(static_cast<char>(c));
  }
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  std::string_view rest(s.data() + i, s.size() - i);
  if (rest == "Infinity") return negative ? -INFINITY : INFINITY;
  if (rest == "NaN") return NAN;
  // digits [. digits] | . digits, then [e|E [sign] digits]
  std::size_t p = i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++intDigits;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++fracDigits;
  }
  if (intDigits == 0 && fracDigits == 0) return std::nullopt;
  std::size_t mantissaEnd = p;
  long exponent = 0;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    ++p;
    bool expNeg = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) expNeg = s[p++] == '-';
    std::size_t expDigits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      // The value stops growing once it has six digits, which keeps it within a 32-bit long; later
      // digits are still consumed so that the grammar check goes on.
      if (exponent < 100000) exponent = exponent * 10 + (s[p] - '0');
      ++p, ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
    if (expNeg) exponent = -exponent;
  }
  // Anything left over, as in "12px", refuses the whole text instead of yielding the leading
  // number.
  if (p != s.size()) return std::nullopt;
  // from_chars takes no leading '+' and no bare trailing point in every
  // library; hand it a normalised copy.
  std::string norm;
  norm.reserve(s.size() + 2);
  if (negative) norm.push_back('-');
  // ".5" becomes "0.5" and, below, "5.e3" becomes "5.0e3".
  if (intDigits == 0) norm.push_back('0');
  norm.append(s, i, mantissaEnd - i);
  if (!norm.empty() && norm.back() == '.') norm.push_back('0');
  norm.append(s, mantissaEnd, std::string::npos);
  double value = 0;
  auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
  // from_chars leaves value unchanged in this case, so the result has to be worked out here.
  if (res.ec == std::errc::result_out_of_range) {
    // Decide overflow or underflow from the position of the first non-zero
    // digit.
    long lead = 0;
    bool found = false;
    long pos = 0;
    for (std::size_t k = i; k < mantissaEnd; ++k) {
      if (s[k] == '.') continue;
      ++pos;
      if (s[k] != '0') { found = true; lead = pos; break; }
    }
    if (!found) return negative ? -0.0 : 0.0;
    long pointPos = static_cast<long>(intDigits);
    // Decimal exponent of the leading digit, plus one. For "1e400" it is 1 - 1 + 1 + 400 = 401, so
    // infinity; for "0.001e-400" the digit is the fourth, giving 1 - 4 + 1 - 400 = -402, so zero.
    long magnitude = pointPos - lead + 1 + exponent;
    double v = magnitude > 0 ? INFINITY : 0.0;
    return negative ? -v : v;
  }
  if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<double> parseNumber(std::u16string_view text) { return parseNumberImpl(text); }
std::optional<double> parseNumber(std::string_view text) { return parseNumberImpl(text); }

std::optional<std::int64_t> truncateToInt64(double value) {
  // Both bounds are powers of two that a double holds exactly; the upper one is excluded because
  // 2^63 does not fit. The negated test also catches NaN, for which both comparisons are false.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace tilevane
