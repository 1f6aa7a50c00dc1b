#pragma once
// A label text laid out on the paragraph path: its lines split at "\n",
// each line's direction found and right-to-left lines isolated where they
// need it, word-wrapped at the width limit (a word wider than the limit
// gets lines of its own), with the halo's outline when the style has one.
// Shared by every candidate with the same cache key; variants with other
// justifications are made on first need and kept with the text.
//
// UI thread only (QTextLayout).
//
//   const auto text = ParagraphText::shape(u"بلوار کشاورز (غربی)", memo.values, false, family);
//   canvas.drawPath(text->layout().outline(), fill);
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPainterPath>
#include <QSizeF>

#include "tilevane/label/drawable_label.h"
#include "tilevane/labelpainter/text_style_memo.h"
#include "tilevane/paragraph/paragraph_layout.h"

namespace tilevane::labels {

class ParagraphText final : public TextShape, public std::enable_shared_from_this<ParagraphText> {
 public:
  // Lines beyond these are not shown (no ellipsis).
  static constexpr int kPointLines = 4;
  static constexpr int kLineLines = 1;
  // The narrowest width limit of a point label, in layout pixels.
  static constexpr double kMinWidthLimit = 32;

  // Lays `text` out: along a line on one line without a width limit; at a
  // point on up to four lines at max(maxWidth · 16, 32) pixels.
  static std::shared_ptr<ParagraphText> shape(std::u16string_view text, const TextStyleValues& style, bool alongLine,
                                              const QString& family);

  // The text laid out: isolation marks and inserted line breaks included.
  const std::u16string& text() const { return layout_->text(); }
  const ParagraphLayout& layout() const { return *layout_; }
  QSizeF size() const { return {layout_->width(), layout_->height()}; }
  double width() const override { return layout_->width(); }
  double height() const override { return layout_->height(); }
  // The glyphs' outline stroked by the halo's width (empty without halo).
  const QPainterPath& haloOutline() const { return haloOutline_; }
  // The width of the halo's stroke in layout pixels; 0 without halo.
  double haloStrokeWidth() const { return haloWidth_; }
  std::uint32_t haloColor() const { return haloColor_; }
  double haloSigma() const { return haloSigma_; }
  std::u16string_view justify() const;
  int maxLines() const { return layout_->maxLines(); }
  // Infinite along lines and once words were broken around.
  double maxWidth() const { return layout_->maxWidth(); }
  int lineCount() const override { return layout_->lineCount(); }

  // Non-blank grapheme clusters with glyphs, computed once.
  const std::vector<TextCluster>& clusters() const override;

  // The text with its lines aligned by `justify` ("left", "right", else
  // centre): itself when it has that justification or a single line.
  std::shared_ptr<const ParagraphText> justified(std::u16string_view justify) const;

 private:
  ParagraphText(std::shared_ptr<const ParagraphLayout> layout, double haloWidth, std::uint32_t haloColor,
                double haloSigma);

  std::shared_ptr<const ParagraphLayout> layout_;
  double haloWidth_ = 0;
  std::uint32_t haloColor_ = 0;
  double haloSigma_ = 0;
  QPainterPath haloOutline_;
  mutable std::optional<std::vector<TextCluster>> clusters_;
  mutable std::map<TextAlign, std::shared_ptr<const ParagraphText>> variants_;
};

// The paragraph style of a memo's values in `family`.
ParagraphStyle paragraphStyleOf(const TextStyleValues& style, const QString& family);

}  // namespace tilevane::labels
