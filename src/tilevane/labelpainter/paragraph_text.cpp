/*
 * Turns a label's text and evaluated style into a laid-out paragraph with an optional halo
 * outline. shape() settles the width limit, the direction of each line and any breaks around wide
 * words before it builds the layout once. Everything later reads that layout: clusters() derives
 * its boxes from it on first use, and justified() lays the same prepared text out again with
 * another alignment.
 */
#include "tilevane/labelpainter/paragraph_text.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "tilevane/paragraph/bidi_isolation.h"
#include "tilevane/paragraph/grapheme_clusters.h"
#include "tilevane/paragraph/wide_run_breaker.h"

namespace tilevane::labels {

namespace {

Color colorOf(std::uint32_t argb) {
  return Color{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
               (argb >> 24) / 255.0};
}

}  // namespace

// The style's font names decide just the weight and the slant; the family is the caller's.
ParagraphStyle paragraphStyleOf(const TextStyleValues& style, const QString& family) {
  std::vector<std::string> fonts;
  fonts.reserve(style.fonts.size());
  for (const std::u16string& font : style.fonts) fonts.push_back(QString::fromStdU16String(font).toStdString());
  ParagraphStyle out;
  out.family = family;
  out.weight = fontWeightOf(fonts);
  out.italic = fontItalicOf(fonts);
  out.letterSpacing = letterSpacingPixels(style);
  out.lineHeight = style.lineHeight;
  out.color = colorOf(style.textColor);
  return sanitized(out);
}

ParagraphText::ParagraphText(std::shared_ptr<const ParagraphLayout> layout, double haloWidth, std::uint32_t haloColor,
                             double haloSigma)
    : layout_(std::move(layout)), haloWidth_(haloWidth), haloColor_(haloColor), haloSigma_(haloSigma) {
  // Without a width the outline stays empty, which LaidOutText::hasHalo() reads as no halo.
  if (haloWidth_ > 0) haloOutline_ = strokeOutline(layout_->outline(), haloWidth_);
}

std::shared_ptr<ParagraphText> ParagraphText::shape(std::u16string_view text, const TextStyleValues& style,
                                                    bool alongLine, const QString& family) {
  const ParagraphStyle paragraph = paragraphStyleOf(style, family);
  const int maxLines = alongLine ? kLineLines : kPointLines;
  double limit = ParagraphLayout::kUnlimited;
  if (!alongLine) {
    // The limit is in ems of 16 pixels: 10 ems give 160 pixels, while 1 em gives 16 and is raised
    // to 32.
    const double ems = std::isfinite(style.maxWidth) ? style.maxWidth : 10;
    limit = std::max(ems * 16, kMinWidthLimit);
  }
  std::vector<std::u16string> lines = splitText(text, u'\n');
  std::vector<bool> rightToLeft;
  rightToLeft.reserve(lines.size());
  for (const std::u16string& line : lines) rightToLeft.push_back(readsRightToLeft(line));
  std::u16string laid = isolateRightToLeft(lines, rightToLeft);
  // Text that fits unwrapped fails the first test and skips the second measurement. The second
  // tells whether some unbreakable run is wider than the limit, which ordinary wrapping could not
  // fit.
  if (std::isfinite(limit) && maxIntrinsicWidth(laid, paragraph) > limit &&
      minIntrinsicWidth(laid, paragraph) > limit) {
    // A word wider than the limit: every line broken around such words, the
    // pieces keeping their line's direction, laid out without a limit.
    std::vector<std::u16string> pieces;
    std::vector<bool> pieceDirections;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      for (std::u16string& piece : splitText(breakAroundWideRuns(lines[i], paragraph, limit), u'\n')) {
        // An empty piece is skipped in both lists, which must stay in step because isolation pairs
        // them by index.
        if (piece.empty()) continue;
        pieces.push_back(std::move(piece));
        pieceDirections.push_back(rightToLeft[i]);
      }
    }
    // Isolation starts again from the pieces of the plain lines, so marks put in by the first call
    // are not carried along.
    laid = isolateRightToLeft(pieces, pieceDirections);
    // The breaks are now in the text, and a limit would wrap it a second time. The line maximum
    // still applies, so pieces past the fourth line of a point label are not shown.
    limit = ParagraphLayout::kUnlimited;
  }
  auto layout = std::make_shared<const ParagraphLayout>(std::move(laid), paragraph, textAlignOf(style.justify), limit,
                                                        maxLines);
  // Below a width of 1 the colour and sigma are zeroed too, so no part of a halo remains.
  const bool halo = style.haloWidth >= 1;
  return std::shared_ptr<ParagraphText>(new ParagraphText(std::move(layout), halo ? labels::haloStrokeWidth(style) : 0,
                                                          halo ? style.haloColor : 0, halo ? labels::haloSigma(style) : 0));
}

std::u16string_view ParagraphText::justify() const {
  switch (layout_->align()) {
    case TextAlign::left:
      return u"left";
    case TextAlign::right:
      return u"right";
    case TextAlign::center:
      break;
  }
  return u"center";
}

const std::vector<TextCluster>& ParagraphText::clusters() const {
  if (clusters_) return *clusters_;
  const std::u16string& laid = text();
  std::vector<GraphemeCluster> found = graphemeClusters(laid);
  // Blank clusters go before the ranges are built, so that boxes[i] belongs to found[i] in the
  // loop below.
  std::erase_if(found, [&](const GraphemeCluster& c) { return isBlankCluster(laid, c); });
  std::vector<std::pair<int, int>> ranges;
  ranges.reserve(found.size());
  for (const GraphemeCluster& c : found) ranges.emplace_back(c.start, c.end);
  const std::vector<std::vector<QRectF>> boxes = layout_->boxesForRanges(ranges);
  std::vector<TextCluster> out;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (boxes[i].empty()) continue;
    // A cluster may have several boxes and is reported as their common span: boxes from 10 to 14
    // and 14 to 20 give centre 15 and width 10.
    double left = boxes[i].front().left(), right = boxes[i].front().right();
    for (const QRectF& box : boxes[i]) {
      left = std::min(left, box.left());
      right = std::max(right, box.right());
    }
    out.push_back({laid.substr(static_cast<std::size_t>(found[i].start),
                               static_cast<std::size_t>(found[i].end - found[i].start)),
                   (left + right) / 2, right - left, std::nullopt});
  }
  clusters_ = std::move(out);
  return *clusters_;
}

std::shared_ptr<const ParagraphText> ParagraphText::justified(std::u16string_view justify) const {
  const TextAlign align = textAlignOf(justify);
  if (align == layout_->align() || lineCount() < 2) return shared_from_this();
  const auto it = variants_.find(align);
  if (it != variants_.end()) return it->second;
  // The laid text already holds its isolation marks and breaks, so neither step is repeated; width
  // limit and line maximum are passed on unchanged. The variant does not know this text, so asking
  // it for the old alignment makes another object.
  auto layout = std::make_shared<const ParagraphLayout>(layout_->text(), layout_->style(), align, layout_->maxWidth(),
                                                        layout_->maxLines());
  auto variant =
      std::shared_ptr<const ParagraphText>(new ParagraphText(std::move(layout), haloWidth_, haloColor_, haloSigma_));
  variants_.emplace(align, variant);
  return variant;
}

}  // namespace tilevane::labels
