/*
 * Keeps the frame's pattern and has its raster made ahead of painting. A new pattern, size, scene
 * or device pixel ratio leads to prepareRaster(), which hands missing work to the thread pool; the
 * queued answer requests a repaint and checks again, so changes made meanwhile are caught up.
 * Except for the worker's raster() call, everything here stays on the item's own thread.
 */
#include "features/prayer/presentation/hadith_frame_item.h"

#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QThreadPool>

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
  // A value that holds no handle leaves next null, which clears the pattern.
  if (value.canConvert<AdhanPatternHandle>()) next = value.value<AdhanPatternHandle>().pattern;
  // Repaints only for another pattern object.
  if (next == pattern_) return;
  pattern_ = std::move(next);
  emit patternChanged();
  emit patternReadyChanged();
  prepareRaster();
  update();
}

QSize HadithFrameItem::sizeClass() const {
  // Before the item is in a window a ratio of 1 is assumed; itemChange() checks again once it
  // enters a scene.
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
  return hadithPatternSizeClass(size(), ratio);
}

bool HadithFrameItem::patternReady() const { return !pattern_ || pattern_->rasterIfReady(sizeClass()) != nullptr; }

void HadithFrameItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) {
    emit patternReadyChanged();
    prepareRaster();
  }
}

void HadithFrameItem::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
    emit patternReadyChanged();
    prepareRaster();
  }
}

void HadithFrameItem::prepareRaster() {
  // One drawing at a time: drawing_ is set and reset on the item's thread, so it needs no lock.
  if (!pattern_ || drawing_ || width() < 1 || height() < 1) return;
  const QSize wanted = sizeClass();
  if (pattern_->rasterIfReady(wanted)) return;
  drawing_ = true;
  // Lives on this thread and carries the answer back to it; the item may be
  // gone by then.
  auto* answer = new QObject;
  QPointer<HadithFrameItem> self(this);
  // The worker holds its own share of the pattern, so setPattern() may drop it during the drawing.
  QThreadPool::globalInstance()->start([pattern = pattern_, wanted, answer, self] {
    pattern->raster(wanted);
    QMetaObject::invokeMethod(
        answer,
        [answer, self] {
          answer->deleteLater();
          if (!self) return;
          self->drawing_ = false;
          emit self->patternReadyChanged();
          self->update();
          // The size or the pattern may have moved on meanwhile.
          self->prepareRaster();
        },
        Qt::QueuedConnection);
  });
}

void HadithFrameItem::paint(QPainter* painter) {
  paintHadithFrame(*painter, QSizeF(width(), height()), pattern_.get(), &layer_, /*drawMissingRaster=*/false);
}

}  // namespace orvanta
