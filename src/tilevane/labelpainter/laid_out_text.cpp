#include "tilevane/labelpainter/laid_out_text.h"

#include <cmath>

namespace tilevane::labels {

Color colorOfArgb(std::uint32_t argb) {
  return Color{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
               (argb >> 24) / 255.0};
}

LaidOutText::LaidOutText(std::shared_ptr<const ParagraphText> paragraph, std::u16string styleKey,
                         std::optional<std::vector<Range>> pendingRanges)
    : paragraph_(std::move(paragraph)), styleKey_(std::move(styleKey)), pendingRanges_(std::move(pendingRanges)) {
  const QSizeF size = paragraph_->size();
  width_ = size.width();
  height_ = size.height();
}

LaidOutText::LaidOutText(std::shared_ptr<const GlyphRun> run, std::u16string styleKey)
    : run_(std::move(run)), styleKey_(std::move(styleKey)) {
  width_ = run_->width();
  height_ = run_->height();
}

int LaidOutText::lineCount() const { return run_ ? run_->lineCount() : paragraph_->lineCount(); }

std::u16string_view LaidOutText::justify() const { return run_ ? run_->justify() : paragraph_->justify(); }

bool LaidOutText::hasHalo() const {
  if (run_) return run_->haloWidth() > 0 && run_->haloColor() != 0;
  return !paragraph_->haloOutline().isEmpty() && paragraph_->haloColor() != 0;
}

std::shared_ptr<const LaidOutText> LaidOutText::justified(std::u16string_view justify) const {
  if (run_) {
    const auto variant = run_->justified(justify);
    if (variant == run_) return shared_from_this();
    for (const auto& known : variants_) {
      if (known->run_ == variant) return known;
    }
    auto made = std::make_shared<const LaidOutText>(variant, styleKey_);
    variants_.push_back(made);
    return made;
  }
  const auto variant = paragraph_->justified(justify);
  if (variant == paragraph_) return shared_from_this();
  for (const auto& known : variants_) {
    if (known->paragraph_ == variant) return known;
  }
  auto made = std::make_shared<const LaidOutText>(variant, styleKey_, std::nullopt);
  variants_.push_back(made);
  return made;
}

const std::vector<TextCluster>& LaidOutText::clusters() const {
  return run_ ? run_->clusters() : paragraph_->clusters();
}

void LaidOutText::paintHalo(Canvas& canvas, QPointF offset) const {
  if (!paragraph_ || !hasHalo()) return;
  Paint paint;
  paint.color = colorOfArgb(paragraph_->haloColor());
  if (paragraph_->haloSigma() > 0 && std::isfinite(paragraph_->haloSigma())) paint.blurSigma = paragraph_->haloSigma();
  const bool moved = offset != QPointF();
  if (moved) {
    canvas.save();
    canvas.translate(offset.x(), offset.y());
  }
  canvas.drawPath(paragraph_->haloOutline(), paint);
  if (moved) canvas.restore();
}

void LaidOutText::paintFill(Canvas& canvas, QPointF offset) const {
  if (!paragraph_) return;
  Paint paint;
  paint.color = paragraph_->layout().style().color;
  const bool moved = offset != QPointF();
  if (moved) {
    canvas.save();
    canvas.translate(offset.x(), offset.y());
  }
  canvas.drawPath(paragraph_->layout().outline(), paint);
  if (moved) canvas.restore();
}

}  // namespace tilevane::labels
