#include "tilevane/render/canvas/image_draws.h"

#include <QTransform>

namespace tilevane {

namespace {

// Rows per band: under the spans of one batch at which Qt splits a draw.
constexpr int kBandRows = 64;

// The world transform under which the painter's coordinates are device
// pixels (it differs from identity under a device pixel ratio, a window or
// a viewport).
QTransform worldOnDevicePixels(const QPainter& painter) {
  const QTransform& world = painter.worldTransform();
  const QTransform& device = painter.deviceTransform();
  return device == world ? QTransform() : device.inverted() * world;
}

void clipToDeviceRect(QPainter& painter, const QRectF& rect) {
  const QTransform world = painter.worldTransform();
  painter.setWorldTransform(worldOnDevicePixels(painter));
  painter.setClipRect(rect, Qt::ReplaceClip);
  painter.setWorldTransform(world);
}

}  // namespace

void drawImagePixelForPixel(QPainter& painter, QPoint corner, const QImage& image, const QRect& source) {
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QTransform device = painter.deviceTransform();
  const QRectF size(QPointF(0, 0), QSizeF(source.size()));
  if (device.type() <= QTransform::TxTranslate) {
    painter.drawImage(size.translated(corner.x() - device.dx(), corner.y() - device.dy()), image, QRectF(source));
  } else {
    // Scaled: Qt's untransformed path wants a transform that only moves.
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(QTransform::fromTranslate(corner.x(), corner.y()) * worldOnDevicePixels(painter));
    painter.drawImage(size, image, QRectF(source));
    painter.setWorldTransform(world);
  }
  if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void drawImageInBands(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source,
                      const std::optional<QRectF>& deviceClip) {
  QRectF covered = painter.deviceTransform().mapRect(target);
  if (deviceClip) covered = covered.intersected(*deviceClip);
  if (!(covered.height() > kBandRows)) {
    painter.drawImage(target, image, source);
    return;
  }
  // Qt rounds a clip rectangle to device pixels; bands of whole rows draw
  // each row exactly once.
  const QRect rows = covered.toAlignedRect();
  for (int y = rows.top(); y <= rows.bottom(); y += kBandRows) {
    QRectF band(rows.left(), y, rows.width(), kBandRows);
    if (deviceClip) band = band.intersected(*deviceClip);
    clipToDeviceRect(painter, band);
    painter.drawImage(target, image, source);
  }
  if (deviceClip) {
    clipToDeviceRect(painter, *deviceClip);
  } else {
    painter.setClipping(false);
  }
}

}  // namespace tilevane
