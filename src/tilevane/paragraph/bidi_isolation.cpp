/*
 * Classifies code points and decides which label lines need a direction isolate before they are
 * laid out. The scans share forEachCodePoint, which decodes UTF-16 and stops once its visitor
 * returns true. The flags from readsRightToLeft are meant for isolateRightToLeft, which asks
 * needsIsolate about flagged lines only.
 */
#include "tilevane/paragraph/bidi_isolation.h"

#include <QChar>

namespace tilevane::labels {

namespace {

bool isAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// Calls `visit` with each code point until it returns true.
template <typename Visit>
void forEachCodePoint(std::u16string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The bound test comes before the look-ahead, so a high surrogate at the very end is passed on
    // alone.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (visit(c)) return;
  }
}

}  // namespace

bool inRightToLeftRanges(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool isLetter(char32_t c) { return c <= 0x10FFFF && QChar::isLetter(c); }

bool isLetterOrMark(char32_t c) { return c <= 0x10FFFF && (QChar::isLetter(c) || QChar::isMark(c)); }

std::u32string codePointsOf(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](char32_t c) {
    out.push_back(c);
    return false;
  });
  return out;
}

bool readsRightToLeft(std::u16string_view line) {
  bool rightToLeft = false;
  forEachCodePoint(line, [&](char32_t c) {
    if (c <= 0x7F) return isAsciiLetter(c);  // stops (left to right) at a letter
    if (c == 0x200E) return true;
    if (c == 0x200F || c == 0x061C) {
      rightToLeft = true;
      return true;
    }
    if (isLetter(c)) {
      // In the line "۱۲ خ" the two digits and the blank are no letters and are skipped, so U+062E
      // decides and gives true.
      rightToLeft = inRightToLeftRanges(c);
      return true;
    }
    return false;
  });
  return rightToLeft;
}

bool needsIsolate(std::u16string_view line) {
  const std::u32string points = codePointsOf(line);
  if (points.empty()) return false;
  // Neutral characters at an edge would take the direction of the left-to-right paragraph and land
  // on the wrong side, as the "!" of "سلام!" would.
  if (!isLetterOrMark(points.front()) || !isLetterOrMark(points.back())) return true;
  for (const char32_t c : points) {
    if (isAsciiLetter(c)) return true;
    if (c <= 0x7F || inRightToLeftRanges(c)) continue;
    if (c == 0x200E || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || isLetter(c)) return true;
  }
  return false;
}

std::u16string isolateRightToLeft(const std::vector<std::u16string>& lines, const std::vector<bool>& rightToLeft) {
  std::u16string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back(u'\n');
    // A line past the end of the flags counts as left to right and stays bare.
    const bool isolate = i < rightToLeft.size() && rightToLeft[i] && needsIsolate(lines[i]);
    if (isolate) out.push_back(kRightToLeftIsolate);
    out += lines[i];
    if (isolate) out.push_back(kPopDirectionalIsolate);
  }
  return out;
}

bool breaksBetweenIdeographs(std::u16string_view word) {
  bool found = false;
  forEachCodePoint(word, [&](char32_t c) {
    // Overwritten at each code point, but the scan ends at the first match, so an earlier hit is
    // not lost. The gap U+3130..U+318F leaves out the Hangul compatibility jamo.
    found = (c >= 0x2E80 && c <= 0x312F) || (c >= 0x3190 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
            (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE1F) || (c >= 0xFE30 && c <= 0xFE4F) ||
            (c >= 0xFF00 && c <= 0xFF9F) || (c >= 0x16FE0 && c <= 0x18D7F) || (c >= 0x1AFF0 && c <= 0x1B2FF) ||
            (c >= 0x1F200 && c <= 0x1F2FF) || (c >= 0x20000 && c <= 0x3FFFF);
    return found;
  });
  return found;
}

}  // namespace tilevane::labels
