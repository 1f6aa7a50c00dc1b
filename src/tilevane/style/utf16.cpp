/*
 * Converts style texts between UTF-8 and UTF-16 and maps code point indices to UTF-16 offsets.
 * Both converters decode one code point at a time and hand it to an append helper, with U+FFFD
 * standing in for malformed input, so they do not fail on bad text. The converters and the two
 * counting functions share one pairing rule: a high surrogate directly followed by a low one is a
 * single code point, and any other surrogate stands alone.
 */
#include "tilevane/style/utf16.h"

#include <cstdint>

namespace tilevane {

namespace {
bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // The 20 bits left after the subtraction split into two halves: U+1F600 becomes 0xF600, giving
    // D83D and DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // For example U+20AC becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for the whole result, since no UTF-8 sequence yields more UTF-16 units than it has
  // bytes.
  out.reserve(s.size());
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    // Smallest code point that needs this length; it exposes overlong forms such as C0 80, which
    // decodes to 0.
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    // A stray continuation byte or an invalid lead leaves len at 0 and fails here, as does a
    // sequence cut off by the end.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is passed over, so decoding resumes at the next one: a text ending in E2 82
      // gives two U+FFFD.
      ++i;
      continue;
    }
    appendUtf16(out, cp);
    i += len;
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (isHigh(c) && i + 1 < s.size() && isLow(s[i + 1])) {
      // Inverse of the split in appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
      ++i;
    } else if (isHigh(c) || isLow(c)) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

std::size_t codePointCount(std::u16string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i, ++count) {
    // Steps over the low half here, while the loop header counts the pair once.
    if (isHigh(s[i]) && i + 1 < s.size() && isLow(s[i + 1])) ++i;
  }
  return count;
}

// Walks from the start, so the cost grows with the index. For the units a, D83D, DE00, b, index 2
// gives offset 3, and an index past the end gives s.size().
std::size_t codeUnitOffset(std::u16string_view s, std::size_t codePoints) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < codePoints && i < s.size(); ++k) {
    if (isHigh(s[i]) && i + 1 < s.size() && isLow(s[i + 1])) i += 2;
    else ++i;
  }
  return i;
}

}  // namespace tilevane
