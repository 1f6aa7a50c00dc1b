#include "features/occasions/domain/search_normalization.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <vector>

namespace orvanta {
namespace {

constexpr UChar32 kYeh = 0x064A;
constexpr UChar32 kAlefMaksura = 0x0649;
constexpr UChar32 kFarsiYeh = 0x06CC;
constexpr UChar32 kKaf = 0x0643;
constexpr UChar32 kKeheh = 0x06A9;
constexpr UChar32 kZeroWidthNonJoiner = 0x200C;
constexpr UChar32 kFirstMark = 0x064B;  // fathatan
constexpr UChar32 kLastMark = 0x065F;   // wavy hamza below

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) c = 0xFFFD;
    if (c <= 0xFFFF) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return out;
}

// Full Unicode lower case (not only one code point for one), as a word
// processor would fold "İ" or "ẞ"; the root locale so the result does not
// depend on the machine's language.
std::u16string lowerCase(const std::u16string& text) {
  if (text.empty()) return text;
  std::u16string out(text.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t n = u_strToLower(out.data(), static_cast<std::int32_t>(out.size()), text.data(),
                                        static_cast<std::int32_t>(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(n), u'\0');
      continue;
    }
    if (U_FAILURE(status)) return text;
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  return text;
}

void appendUtf8(std::string& out, UChar32 c) {
  char buffer[4];
  std::int32_t n = 0;
  UBool error = false;
  U8_APPEND(buffer, n, 4, c, error);
  if (!error) out.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::string normalizeSearch(std::string_view text) {
  const std::u16string lower = lowerCase(toUtf16(text));
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  const auto length = static_cast<std::int32_t>(lower.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U16_NEXT(lower.data(), i, length, c);
    if (c == kYeh || c == kAlefMaksura) {
      c = kFarsiYeh;
    } else if (c == kKaf) {
      c = kKeheh;
    } else if (c == kZeroWidthNonJoiner) {
      c = U' ';
    }
    // Marks go before spaces are merged: "a ً b" has one space between a and b.
    if (c >= kFirstMark && c <= kLastMark) continue;
    if (u_isUWhiteSpace(c)) {
      pendingSpace = true;
      continue;
    }
    if (pendingSpace && !out.empty()) out.push_back(' ');
    pendingSpace = false;
    appendUtf8(out, c);
  }
  return out;
}

}  // namespace orvanta
