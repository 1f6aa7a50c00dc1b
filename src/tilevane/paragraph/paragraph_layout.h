#pragma once
// One paragraph of label text laid out by QTextLayout (HarfBuzz shaping,
// joining, bidirectional ordering and font fallback) in a left-to-right
// paragraph, word-wrapped at a width limit and cut after a number of lines
// (no ellipsis). Lines are placed by hand: each takes the style's line box
// (16 × line height) with the leading shared evenly above and below, and
// lines are aligned against the longest one. The glyphs are kept as one
// outline path, so that drawing goes through the canvas like every other map
// shape, at any scale and angle.
//
// Built and read on the UI thread; immutable afterwards.
//
//   ParagraphLayout layout(u"خیابان ولی‌عصر", style, TextAlign::center, 160, 4);
//   canvas.drawPath(layout.outline(), fillPaint);
#include <limits>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include <QPainterPath>
#include <QRectF>

#include "tilevane/paragraph/paragraph_style.h"

namespace tilevane::labels {

enum class TextAlign { left, center, right };

// "left" and "right" align so, anything else centres.
TextAlign textAlignOf(std::u16string_view justify);

struct ParagraphLine {
  double left = 0;      // of the line's text
  double top = 0;       // of its line box
  double width = 0;     // natural width of its text
  double height = 0;    // the line box
  double baseline = 0;  // from the paragraph's top
  int textStart = 0;
  int textLength = 0;
};

class ParagraphLayout {
 public:
  static constexpr double kUnlimited = std::numeric_limits<double>::infinity();
  // Width limits beyond this lay out as unlimited (Qt's fixed-point line
  // widths end near 2^25).
  static constexpr double kMaxWidthLimit = 1e6;

  // "\n" breaks lines. `maxWidth` in layout pixels (infinite or NaN: none;
  // below 0: 0); `maxLines` at least 1.
  ParagraphLayout(std::u16string text, const ParagraphStyle& style, TextAlign align, double maxWidth, int maxLines);

  const std::u16string& text() const { return text_; }
  const ParagraphStyle& style() const { return style_; }
  TextAlign align() const { return align_; }
  double maxWidth() const { return maxWidth_; }
  int maxLines() const { return maxLines_; }

  // The longest line's width and the lines' boxes summed.
  double width() const { return width_; }
  double height() const { return height_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  const std::vector<ParagraphLine>& lines() const { return lines_; }

  // Boxes of the glyphs of the UTF-16 range [start, end), one per glyph run,
  // each as high as its line box; none for a range that shows nothing (white
  // space without glyphs, text beyond the line limit).
  std::vector<QRectF> boxesForRange(int start, int end) const;
  // The same for many ranges at once, with one layout pass.
  std::vector<std::vector<QRectF>> boxesForRanges(const std::vector<std::pair<int, int>>& ranges) const;

  // Every glyph's outline, the paragraph's top-left at the origin.
  const QPainterPath& outline() const { return outline_; }

 private:
  std::u16string text_;
  ParagraphStyle style_;
  TextAlign align_;
  double maxWidth_;
  int maxLines_;
  double width_ = 0;
  double height_ = 0;
  std::vector<ParagraphLine> lines_;
  QPainterPath outline_;
  // Per line: where its glyphs moved from Qt's line origin.
  std::vector<QPointF> lineShifts_;
};

// The widest line when every break opportunity is taken (the width of the
// widest unbreakable run), and the widest line when none is.
double minIntrinsicWidth(std::u16string_view text, const ParagraphStyle& style);
double maxIntrinsicWidth(std::u16string_view text, const ParagraphStyle& style);

// The region a stroke of `width` (round joins and caps) around `outline`
// covers, as a path to fill.
QPainterPath strokeOutline(const QPainterPath& outline, double width);

}  // namespace tilevane::labels
