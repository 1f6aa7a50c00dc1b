#include "features/prayer/presentation/hadith_frame_item.h"

#include <QPainter>

#include "features/prayer/presentation/painting/adhan_pattern_handle.h"
#include "features/prayer/presentation/painting/hadith_frame_painter.h"

namespace orvanta {

HadithFrameItem::HadithFrameItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

QVariant HadithFrameItem::pattern() const {
  if (!pattern_) return {};
  return QVariant::fromValue(AdhanPatternHandle{pattern_});
}

void HadithFrameItem::setPattern(const QVariant& value) {
  std::shared_ptr<const PreparedAdhanPattern> next;
  if (value.canConvert<AdhanPatternHandle>()) next = value.value<AdhanPatternHandle>().pattern;
  // Repaints only for another pattern object.
  if (next == pattern_) return;
  pattern_ = std::move(next);
  emit patternChanged();
  update();
}

void HadithFrameItem::paint(QPainter* painter) {
  paintHadithFrame(*painter, QSizeF(width(), height()), pattern_.get(), &layer_);
}

}  // namespace orvanta
