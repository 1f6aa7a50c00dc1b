#pragma once
// A word wider than the width limit would be cut somewhere inside it by the
// paragraph layout. breakAroundWideRuns puts such words on lines of their
// own, laid out at their own minimum width, so that they break only at their
// own break opportunities; the words around them wrap at the limit as usual,
// and runs of spaces collapse to one. The caller lays the result out without
// a width limit. Words of scripts that break between any two characters
// (ideographs, kana) stay with their neighbours.
//
// Measures every word with a layout of its own: meant for the rare text whose
// minimum intrinsic width already exceeds its limit.
#include <string>
#include <string_view>
#include <vector>

#include "tilevane/paragraph/paragraph_style.h"

namespace tilevane::labels {

// `limit` in layout pixels.
std::u16string breakAroundWideRuns(std::u16string_view text, const ParagraphStyle& style, double limit);

// The visual lines of `text` laid out left to right at `width`, each trimmed
// of white space (empty lines kept).
std::vector<std::u16string> wrappedLines(std::u16string_view text, const ParagraphStyle& style, double width);

// `text` split at `separator`, empty pieces kept.
std::vector<std::u16string> splitText(std::u16string_view text, char16_t separator);

// Without leading and trailing white space.
std::u16string trimmedText(std::u16string_view text);

}  // namespace tilevane::labels
