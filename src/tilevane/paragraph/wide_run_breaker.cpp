/*
 * Puts line breaks into a text so that a word too wide for the limit gets a line of its own and
 * does not widen its neighbours' lines. Words that fit wait in `pending`; they are wrapped and
 * added to `lines` before each wide word and at the end of each source line, which keeps the text
 * in order.
 */
#include "tilevane/paragraph/wide_run_breaker.h"

#include <cmath>
#include <limits>

#include <QChar>

#include "tilevane/paragraph/bidi_isolation.h"
#include "tilevane/paragraph/paragraph_layout.h"

namespace tilevane::labels {

std::vector<std::u16string> splitText(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  // Runs one step past the end to emit the last piece, so an empty text gives one empty piece.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      pieces.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

std::u16string trimmedText(std::u16string_view text) {
  std::size_t from = 0, to = text.size();
  while (from < to && QChar(text[from]).isSpace()) ++from;
  while (to > from && QChar(text[to - 1]).isSpace()) --to;
  return std::u16string(text.substr(from, to - from));
}

std::vector<std::u16string> wrappedLines(std::u16string_view text, const ParagraphStyle& style, double width) {
  std::vector<std::u16string> out;
  const ParagraphLayout layout(std::u16string(text), style, TextAlign::left, width,
                               std::numeric_limits<int>::max());
  for (const ParagraphLine& line : layout.lines()) {
    // The layout keeps offsets unchanged, so they index `text` directly. Trimming drops the blanks
    // left at a break.
    out.push_back(trimmedText(
        text.substr(static_cast<std::size_t>(line.textStart), static_cast<std::size_t>(line.textLength))));
  }
  return out;
}

std::u16string breakAroundWideRuns(std::u16string_view text, const ParagraphStyle& style, double limit) {
  std::vector<std::u16string> lines;
  std::vector<std::u16string> pending;
  const auto addLines = [&](std::u16string_view part, double width) {
    for (std::u16string& line : wrappedLines(part, style, width)) lines.push_back(std::move(line));
  };
  const auto joinedPending = [&] {
    std::u16string joined;
    for (const std::u16string& word : pending) {
      if (!joined.empty()) joined.push_back(u' ');
      joined += word;
    }
    pending.clear();
    return joined;
  };
  for (const std::u16string& line : splitText(text, u'\n')) {
    for (std::u16string& word : splitText(line, u' ')) {
      // Repeated blanks yield empty words; skipping them leaves single blanks after joining.
      if (word.empty()) continue;
      const double w = minIntrinsicWidth(word, style);
      // A word with ideographs can break inside, so it wraps with its neighbours even when it
      // measures too wide.
      if (w <= limit || breaksBetweenIdeographs(word)) {
        pending.push_back(std::move(word));
        continue;
      }
      addLines(joinedPending(), limit);
      // Rounding up, 90.3 to 91 say, keeps the word from breaking at its own width.
      addLines(word, std::ceil(w));
    }
    addLines(joinedPending(), limit);
  }
  std::u16string out;
  for (const std::u16string& line : lines) {
    // Flushing an empty `pending` can add an empty line, which is dropped here.
    if (line.empty()) continue;
    if (!out.empty()) out.push_back(u'\n');
    out += line;
  }
  return out;
}

}  // namespace tilevane::labels
