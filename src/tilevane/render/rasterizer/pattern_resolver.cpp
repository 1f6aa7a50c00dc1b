/*
 * Looks a sprite up by name, copies its rectangle into an image of its own and caches the answer,
 * failures included. Once disposed, it answers every name with nullopt.
 */
#include "tilevane/render/rasterizer/pattern_resolver.h"

#include <cmath>

#include <QPainter>

namespace tilevane {

PatternResolver::PatternResolver(std::shared_ptr<const SpriteAtlas> sheet) : sheet_(std::move(sheet)) {}

std::optional<QImage> PatternResolver::imageFor(const std::string& name) {
  if (disposed_) return std::nullopt;
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  ++lookups_;
  std::optional<QImage> image;
  const Sprite* sprite = sheet_ ? (*sheet_)[name] : nullptr;
  // NaN sizes fail these comparisons too.
  if (sprite && sprite->width >= 1 && sprite->height >= 1 && std::isfinite(sprite->x) && std::isfinite(sprite->y)) {
    const int width = static_cast<int>(std::round(sprite->width));
    const int height = static_cast<int>(std::round(sprite->height));
    const QRectF wanted(sprite->x, sprite->y, sprite->width, sprite->height);
    // An icon at x = -4 and 16 wide keeps columns 0 to 12 of the sheet, drawn at 4 to 16 of the
    // cut.
    const QRectF onSheet = wanted.intersected(QRectF(sheet_->image().rect()));
    if (width <= kMaxPatternSide && height <= kMaxPatternSide && !onSheet.isEmpty()) {
      QImage cut(width, height, QImage::Format_ARGB32_Premultiplied);
      cut.fill(Qt::transparent);
      QPainter painter(&cut);
      // The part of the icon that lies on the sheet keeps its place in the
      // image; the rest stays transparent.
      painter.drawImage(onSheet.translated(-wanted.topLeft()), sheet_->image(), onSheet);
      // The painter must let go of the image before it is moved from.
      painter.end();
      image = std::move(cut);
    }
  }
  cache_.emplace(name, image);
  return image;
}

// Images already handed out stay valid, since QImage shares its pixels by reference count.
void PatternResolver::dispose() {
  if (disposed_) return;
  disposed_ = true;
  cache_.clear();
}

}  // namespace tilevane
