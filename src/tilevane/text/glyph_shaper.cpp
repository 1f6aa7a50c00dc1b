/*
 * Turns a text into positioned glyphs: it fetches the glyphs first, giving up at the first one
 * missing, then splits the entries into lines and walks each line with a pen. `breakLines` chooses
 * line starts by the least total cost over the whole text instead of filling lines greedily,
 * `measureLine` trims and measures each line, and the widest one becomes the block the others are
 * justified in. Line starts are indexes into the entry list, so undrawn code units keep an entry
 * too.
 */
#include "tilevane/text/glyph_shaper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tilevane {

namespace {

using glyph_shaper_detail::ShapingEntry;

constexpr double kEm = 24;
constexpr double kLineFeedPenalty = -10000;
constexpr double kParenthesisPenalty = 50;

bool breaksAfter(char16_t c) {
  switch (c) {
    case u' ':
    case u'&':
    case u'(':
    case u')':
    case u'+':
    case u'-':
    case u'/':
    case 0x00AD:
    case 0x00B7:
    case 0x200B:
    case 0x2010:
    case 0x2013:
      return true;
    default:
      return false;
  }
}

// The last line is judged more gently when short and more harshly when long: at a target of 100, a
// width of 80 costs 200 and one of 120 costs 800, against 400 for either on an earlier line
// without penalty.
double badness(double width, double target, double penalty, bool last) {
  const double raggedness = (width - target) * (width - target);
  if (last) return width < target ? raggedness / 2 : raggedness * 2;
  return raggedness + std::abs(penalty) * penalty;
}

// The counted span of one line: leading spaces and glyph-less entries are cut
// off, trailing ones ignored.
struct LineSpan {
  std::size_t begin;
  std::size_t end;
  double width;
};

bool blank(const ShapingEntry& e) { return e.glyph == nullptr || e.codeUnit == u' '; }

// `end` comes back untrimmed, but the width stops at the last non-blank entry and drops the
// spacing after it: three advances of 10 with spacing 2 give 34. A blank line becomes an empty
// span of width 0.
LineSpan measureLine(const std::vector<ShapingEntry>& entries, std::size_t begin, std::size_t end, double spacing) {
  while (begin < end && blank(entries[begin])) ++begin;
  std::size_t last = end;
  while (last > begin && blank(entries[last - 1])) --last;
  if (begin == last) return {begin, end, 0};
  double width = 0;
  for (std::size_t i = begin; i < last; ++i) {
    if (entries[i].glyph) width += entries[i].glyph->advance + spacing;
  }
  return {begin, end, width - spacing};
}

}  // namespace

namespace glyph_shaper_detail {

std::vector<std::size_t> breakLines(const std::vector<ShapingEntry>& entries, std::optional<double> maxWidth,
                                    double spacing) {
  const std::size_t n = entries.size();
  std::vector<double> prefix(n + 1, 0);
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ShapingEntry& e = entries[i];
    prefix[i + 1] = prefix[i] + (e.glyph && e.codeUnit != u' ' ? e.glyph->advance + spacing : 0);
    if (e.glyph) total += e.glyph->advance + spacing;
  }

  struct Candidate {
    std::size_t index;  // the next line starts here
    double penalty;
  };
  std::vector<Candidate> candidates;
  bool lineFeed = false;
  // The last entry is no candidate, so a line feed or space that ends the text opens no further
  // line.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const char16_t c = entries[i].codeUnit;
    if (c == u'\n') {
      candidates.push_back({i + 1, kLineFeedPenalty});
      lineFeed = true;
    } else if (maxWidth && breaksAfter(c)) {
      double penalty = c == u'(' ? kParenthesisPenalty : 0;
      if (entries[i + 1].codeUnit == u')') penalty += kParenthesisPenalty;
      candidates.push_back({i + 1, penalty});
    }
  }
  if (candidates.empty()) return {};
  if (maxWidth && total <= *maxWidth && !lineFeed) return {};

  // An even share of the text: 250 pixels under a limit of 100 need 3 lines of about 83. The floor
  // of 1 prevents a division by zero when the total is 0.
  const double target = maxWidth ? total / std::max(1.0, std::ceil(total / *maxWidth)) : total;
  // The end of the text is the last candidate, without penalty.
  candidates.push_back({n, 0});
  std::vector<double> cost(candidates.size());
  std::vector<std::ptrdiff_t> prior(candidates.size(), -1);
  for (std::size_t j = 0; j < candidates.size(); ++j) {
    const bool last = j + 1 == candidates.size();
    const double x = prefix[candidates[j].index];
    // Starts with one line from the beginning of the text to this candidate; the loop then tries
    // every earlier break as the line's start, and a tie goes to the later one.
    double best = badness(x, target, candidates[j].penalty, last);
    std::ptrdiff_t bestPrior = -1;
    for (std::size_t k = 0; k < j; ++k) {
      const double c = cost[k] + badness(x - prefix[candidates[k].index], target, candidates[j].penalty, last);
      if (c <= best) {
        best = c;
        bestPrior = static_cast<std::ptrdiff_t>(k);
      }
    }
    cost[j] = best;
    prior[j] = bestPrior;
  }
  std::vector<std::size_t> breaks;
  for (std::ptrdiff_t k = prior.back(); k >= 0; k = prior[static_cast<std::size_t>(k)]) {
    breaks.push_back(candidates[static_cast<std::size_t>(k)].index);
  }
  std::reverse(breaks.begin(), breaks.end());
  return breaks;
}

}  // namespace glyph_shaper_detail

std::optional<ShapedGlyphs> shapeGlyphs(std::u16string_view text, GlyphLookup& lookup, std::optional<double> maxWidth,
                                        double justify, double letterSpacing, double lineHeight) {
  const std::optional<double> widthLimit = maxWidth ? std::optional<double>(*maxWidth * kEm) : std::nullopt;
  const double spacing = letterSpacing * kEm;
  const double lineStep = lineHeight * kEm;

  std::vector<ShapingEntry> entries;
  entries.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\n' || c == 0x200B) {
      entries.push_back({c, nullptr});
      continue;
    }
    const SdfGlyph* glyph = lookup.glyph(c);
    if (!glyph) return std::nullopt;
    entries.push_back({c, glyph});
  }

  std::vector<std::size_t> starts = glyph_shaper_detail::breakLines(entries, widthLimit, spacing);
  // `breakLines` leaves out the first line. Adding it here also gives an empty text one empty
  // line, one line step high.
  starts.insert(starts.begin(), 0);
  std::vector<LineSpan> lines;
  lines.reserve(starts.size());
  double blockWidth = 0;
  for (std::size_t j = 0; j < starts.size(); ++j) {
    const std::size_t end = j + 1 < starts.size() ? starts[j + 1] : entries.size();
    lines.push_back(measureLine(entries, starts[j], end, spacing));
    blockWidth = std::max(blockWidth, lines.back().width);
  }

  ShapedGlyphs shaped;
  shaped.width = blockWidth;
  shaped.lineCount = static_cast<int>(lines.size());
  shaped.height = static_cast<double>(lines.size()) * lineStep;
  shaped.justify = justify;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const LineSpan& line = lines[j];
    shaped.lineWidths.push_back(static_cast<float>(line.width));
    const double y = (static_cast<double>(j) + 0.5) * lineStep;
    // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for a `justify` of 0, 0.5 or 1.
    double x = (blockWidth - line.width) * justify;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const SdfGlyph* glyph = entries[i].glyph;
      if (!glyph) continue;
      if (glyph->hasBitmap()) {
        shaped.glyphs.push_back(glyph);
        shaped.positions.push_back(static_cast<float>(x));
        shaped.positions.push_back(static_cast<float>(y));
        // Clamped because a larger index would wrap around in 16 bits and name an early line.
        shaped.glyphLines.push_back(static_cast<std::uint16_t>(std::min<std::size_t>(j, 0xFFFF)));
      }
      x += glyph->advance + spacing;
    }
  }
  return shaped;
}

}  // namespace tilevane
