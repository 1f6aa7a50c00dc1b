#pragma once
// Label lines are laid out in a left-to-right paragraph. A right-to-left line
// that begins or ends with digits or punctuation, or holds left-to-right
// words, would come out in the wrong order there; it is wrapped in U+2067 …
// U+2069 (a right-to-left isolate) so that it reads as a unit of its own.
// Pure functions of their text. Text is taken as code points: a high
// surrogate followed by a low one is one code point, a lone surrogate one of
// its own.
//
//   const bool rtl = readsRightToLeft(u"۱۲ خیابان ولی‌عصر");  // true
//   isolateRightToLeft({line}, {rtl});  // u"\u2067۱۲ خیابان ولی‌عصر\u2069"
#include <string>
#include <string_view>
#include <vector>

namespace tilevane::labels {

inline constexpr char16_t kRightToLeftIsolate = u'\u2067';
inline constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// U+0590..U+08FF, U+FB1D..U+FDFF, U+FE70..U+FEFF, U+10800..U+10FFF and
// U+1E800..U+1EFFF.
bool inRightToLeftRanges(char32_t codePoint);
// A letter (general category L).
bool isLetter(char32_t codePoint);
// A letter or a combining mark (general categories L and M).
bool isLetterOrMark(char32_t codePoint);

// The first strong character decides: an ASCII letter or U+200E reads left to
// right; U+200F or U+061C right to left; any other letter right to left when
// it lies in the right-to-left ranges. Digits, punctuation, marks and symbols
// are skipped; a line without a strong character reads left to right.
bool readsRightToLeft(std::u16string_view line);

// For a line that reads right to left: whether it must be isolated. It must
// when its first or last code point is no letter or mark, or when it holds an
// ASCII letter or, outside ASCII and the right-to-left ranges, U+200E, an
// embedding or override (U+202A..U+202E), an isolate (U+2066..U+2069) or a
// letter. An empty line needs none.
bool needsIsolate(std::u16string_view line);

// The lines joined with "\n", each right-to-left line that needs it wrapped
// in U+2067 … U+2069. `rightToLeft` has one flag per line.
std::u16string isolateRightToLeft(const std::vector<std::u16string>& lines, const std::vector<bool>& rightToLeft);

// Whether the word holds a character the paragraph layout may break between
// any two characters (CJK, kana, Bopomofo, Yi, compatibility and width forms,
// Tangut, Khitan, Nushu, ideographic extensions; not Hangul).
bool breaksBetweenIdeographs(std::u16string_view word);

// The code points of a text, lone surrogates kept as they are.
std::u32string codePointsOf(std::u16string_view text);

}  // namespace tilevane::labels
