/*
 * Breaks label text into lines with QTextLayout and turns them into placed line records and one
 * outline path. Constructor, boxesForRanges and the intrinsic widths all run the same loop,
 * layOut. The constructor collects the lines first, since alignment needs the widest, and then
 * places them from top to bottom. boxesForRanges lays the text out again with the same font, limit
 * and line count, so that its lines match the stored records and shifts by index.
 */
#include "tilevane/paragraph/paragraph_layout.h"

#include <algorithm>
#include <cmath>

#include <QGlyphRun>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextLayout>

#include "tilevane/paragraph/glyph_outlines.h"

namespace tilevane::labels {

namespace {

// QTextLayout breaks lines at U+2028; "\n" keeps its offset as that.
QString layoutTextOf(std::u16string_view text) {
  QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  s.replace(QChar(u'\n'), QChar(QChar::LineSeparator));
  return s;
}

// Lays `text` out line by line at `width` (every line at the origin); calls
// `visit` with each line.
template <typename Visit>
void layOut(QTextLayout& layout, double width, int maxLines, Visit visit) {
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  // Keeps the shaped glyphs after endLayout, when the constructor still reads the runs of its
  // lines.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  for (int n = 0; n < maxLines; ++n) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // Setting the width is what breaks the line: it fixes the text length that `visit` reads and
    // the place where the next createLine starts.
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    visit(line);
  }
  layout.endLayout();
}

double widestLine(std::u16string_view text, const ParagraphStyle& style, double width) {
  QTextLayout layout(layoutTextOf(text), sanitized(style).font());
  double widest = 0;
  layOut(layout, width, std::numeric_limits<int>::max(), [&](QTextLine& line) {
    widest = std::max(widest, line.naturalTextWidth());
  });
  return widest;
}

}  // namespace

TextAlign textAlignOf(std::u16string_view justify) {
  if (justify == u"left") return TextAlign::left;
  if (justify == u"right") return TextAlign::right;
  return TextAlign::center;
}

ParagraphLayout::ParagraphLayout(std::u16string text, const ParagraphStyle& style, TextAlign align, double maxWidth,
                                 int maxLines)
    : text_(std::move(text)), style_(sanitized(style)), align_(align), maxWidth_(maxWidth),
      maxLines_(std::max(maxLines, 1)) {
  double limit = maxWidth;
  // NaN has its own test because it compares false with the bound; infinity is caught by the
  // comparison. maxWidth_ keeps the caller's value, so boxesForRanges must repeat this clamp.
  if (std::isnan(limit) || limit > kMaxWidthLimit) limit = kMaxWidthLimit;
  limit = std::max(limit, 0.0);
  QTextLayout layout(layoutTextOf(text_), style_.font());
  struct Laid {
    QTextLine line;
    ParagraphLine record;
  };
  // A QTextLine is a handle into `layout`, so these copies must not outlive it.
  std::vector<Laid> laid;
  layOut(layout, limit, maxLines_, [&](QTextLine& line) {
    ParagraphLine record;
    record.width = line.naturalTextWidth();
    record.height = style_.lineBox();
    record.textStart = line.textStart();
    record.textLength = line.textLength();
    laid.push_back({line, record});
  });
  double top = 0;
  for (Laid& l : laid) width_ = std::max(width_, l.record.width);
  // Share of the spare width put left of a line: with a widest line of 100, a line of 60 starts at
  // 0, 20 or 40 for left, center or right.
  const double factor = align_ == TextAlign::left ? 0 : align_ == TextAlign::right ? 1 : 0.5;
  for (Laid& l : laid) {
    ParagraphLine& r = l.record;
    r.left = (width_ - r.width) * factor;
    r.top = top;
    const double ascent = l.line.ascent(), descent = l.line.descent();
    // Half the leading goes above the text. A box of 19.2 with ascent 15 and descent 4 leaves 0.2,
    // so the baseline lies 15.1 below the top. If the font is taller than the box, the leading is
    // negative and the text sticks out equally on both sides.
    r.baseline = top + (r.height - (ascent + descent)) / 2 + ascent;
    top += r.height;
    // Qt put the line's baseline at its ascent below the origin.
    const QPointF shift(r.left, r.baseline - ascent);
    // Pushed once per line, as lines_ is, so one index serves both.
    lineShifts_.push_back(shift);
    for (const QGlyphRun& run : l.line.glyphRuns()) {
      const QRawFont font = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      if (glyphs.isEmpty()) continue;
      // Built once per run, not per glyph, because the key is made from whole font tables.
      const GlyphOutlines::Font face = GlyphOutlines::fontOf(font);
      for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        QPainterPath glyph = GlyphOutlines::outline(face, font, glyphs[i]);
        if (glyph.isEmpty()) continue;
        // outline() returned a path by value, so moving it leaves the kept one at the glyph's own
        // origin.
        glyph.translate(positions[i] + shift);
        outline_.addPath(glyph);
      }
    }
    lines_.push_back(r);
  }
  height_ = top;
}

std::vector<QRectF> ParagraphLayout::boxesForRange(int start, int end) const {
  // There is one result per range even for empty text, so front() has an element.
  return boxesForRanges({{start, end}}).front();
}

std::vector<std::vector<QRectF>> ParagraphLayout::boxesForRanges(const std::vector<std::pair<int, int>>& ranges) const {
  std::vector<std::vector<QRectF>> boxes(ranges.size());
  if (ranges.empty() || text_.empty()) return boxes;
  QTextLayout layout(layoutTextOf(text_), style_.font());
  double limit = maxWidth_;
  if (std::isnan(limit) || limit > kMaxWidthLimit) limit = kMaxWidthLimit;
  limit = std::max(limit, 0.0);
  std::size_t index = 0;
  layOut(layout, limit, maxLines_, [&](QTextLine& line) {
    const std::size_t i = index++;
    if (i >= lines_.size()) return;
    const ParagraphLine& record = lines_[i];
    const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
    for (std::size_t r = 0; r < ranges.size(); ++r) {
      // Clips the range to this line: [3, 10) over lines [0, 5) and [5, 12) gives [3, 5) and [5,
      // 10). An empty or reversed range leaves nothing and is skipped.
      const int from = std::max({ranges[r].first, lineStart, 0});
      const int to = std::min(ranges[r].second, lineEnd);
      if (from >= to) continue;
      for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.isEmpty()) continue;
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        // Starting from opposite infinities, the first glyph sets both edges. Taking minimum and
        // maximum keeps the box independent of the glyph order within the run.
        double left = std::numeric_limits<double>::infinity(), right = -left;
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
          const double x = positions[g].x() + lineShifts_[i].x();
          const double advance = g < advances.size() ? advances[g].x() : 0;
          left = std::min(left, x);
          right = std::max(right, x + advance);
        }
        boxes[r].emplace_back(QPointF(left, record.top), QPointF(right, record.top + record.height));
      }
    }
  });
  return boxes;
}

// At width 0 every break is taken: "foo barbaz" becomes two lines and the wider word gives the
// result.
double minIntrinsicWidth(std::u16string_view text, const ParagraphStyle& style) { return widestLine(text, style, 0); }

double maxIntrinsicWidth(std::u16string_view text, const ParagraphStyle& style) {
  // Only "\n" still breaks here in practice, so the result is the widest of the text's own lines,
  // up to the width limit.
  return widestLine(text, style, ParagraphLayout::kMaxWidthLimit);
}

QPainterPath strokeOutline(const QPainterPath& outline, double width) {
  // Written as a negation so that a NaN width is refused along with zero and negative ones.
  if (!(width > 0) || !std::isfinite(width) || outline.isEmpty()) return {};
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setJoinStyle(Qt::RoundJoin);
  stroker.setCapStyle(Qt::RoundCap);
  return stroker.createStroke(outline);
}

}  // namespace tilevane::labels
