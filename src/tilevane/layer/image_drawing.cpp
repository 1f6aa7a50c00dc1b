#include "tilevane/layer/image_drawing.h"

#include <algorithm>
#include <cmath>

namespace tilevane {

namespace {

// Rows per band: under the 96 spans of one batch at which Qt splits it.
constexpr int kBandRows = 64;

bool nearlyEqual(double a, double b) { return std::abs(a - b) < 1e-6; }

}  // namespace

void drawLayerImage(QPainter& painter, const QImage& image, const QRectF& target) {
  if (image.isNull() || target.isEmpty()) return;
  const QTransform device = painter.deviceTransform();
  if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
    painter.drawImage(target, image);
    return;
  }
  const QRectF onDevice = device.mapRect(target);
  if (nearlyEqual(onDevice.width(), image.width()) && nearlyEqual(onDevice.height(), image.height())) {
    // Sizes computed from the pixel counts, so that Qt sees the image land
    // exactly at its size (it compares them for equality).
    const QPointF corner = device.inverted().map(QPointF(std::round(onDevice.left()), std::round(onDevice.top())));
    const QRectF snapped(corner, QSizeF(image.width() / device.m11(), image.height() / device.m22()));
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(snapped, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return;
  }
  if (painter.hasClipping()) {
    painter.drawImage(target, image);
    return;
  }
  // Bands of whole device rows, each clipped to its rows; Qt maps the clip
  // back to device pixels by rounding, so each row is drawn exactly once.
  const QTransform back = device.inverted();
  const int top = static_cast<int>(std::floor(onDevice.top()));
  const int bottom = static_cast<int>(std::ceil(onDevice.bottom()));
  const double left = std::floor(onDevice.left()) - 1, right = std::ceil(onDevice.right()) + 1;
  for (int row = top; row < bottom; row += kBandRows) {
    const int rows = std::min(kBandRows, bottom - row);
    painter.setClipRect(back.mapRect(QRectF(left, row, right - left, rows)), Qt::ReplaceClip);
    painter.drawImage(target, image);
  }
  painter.setClipping(false);
}

}  // namespace tilevane
