/*
 * Converts between UTF-8 and UTF-16, all or nothing: one malformed sequence or unpaired surrogate
 * empties the result, which callers cannot tell from empty input. isValidUtf8 and utf8ToUtf16
 * share nextCodePoint, so they accept the same text. Unlike the other direction, utf8ToUtf16 keeps
 * zero characters and has no length limit.
 */
#include "runner/core/text_utf.h"

namespace orvanta::runner {

namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Two bytes carry 5 + 6 bits: U+00E9 becomes C3 A9.
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// Decodes one code point at `i`; false on any malformed, overlong or
// surrogate sequence.
bool nextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  // Smallest code point that needs this length; a lower result is an overlong form, such as C0 80
  // for zero.
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xe0) == 0xc0) {
    extra = 1, cp = b0 & 0x1f, min = 0x80;
  } else if ((b0 & 0xf0) == 0xe0) {
    extra = 2, cp = b0 & 0x0f, min = 0x800;
  } else if ((b0 & 0xf8) == 0xf0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  // The last continuation byte must lie inside the text, or the loop below would read past its
  // end.
  if (i + extra >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xc0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3f);
  }
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
  i += extra + 1;
  return true;
}

}  // namespace

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  const std::size_t limit = text.size() < kMaxUtf16Units ? text.size() : kMaxUtf16Units;
  for (std::size_t i = 0; i < limit; ++i) {
    const char16_t u = text[i];
    if (u == 0) break;
    if (u >= 0xd800 && u <= 0xdbff) {
      // A pair cut in two by the unit limit counts as unpaired.
      if (i + 1 >= limit || text[i + 1] < 0xdc00 || text[i + 1] > 0xdfff) return {};
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xd800) << 10) + (char32_t(text[i + 1]) - 0xdc00));
      ++i;
    } else if (u >= 0xdc00 && u <= 0xdfff) {
      return {};
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  char32_t cp = 0;
  while (i < text.size()) {
    if (!nextCodePoint(text, i, cp)) return false;
  }
  return true;
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  std::size_t i = 0;
  char32_t cp = 0;
  while (i < text.size()) {
    if (!nextCodePoint(text, i, cp)) return {};
    if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: the top ten bits give D83D, the low ten DE00.
      out += static_cast<char16_t>(0xd800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xdc00 + ((cp - 0x10000) & 0x3ff));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

}  // namespace orvanta::runner
