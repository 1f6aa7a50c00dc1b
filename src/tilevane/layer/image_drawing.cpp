#include "tilevane/layer/image_drawing.h"

#include <cmath>
#include <optional>

#include "tilevane/render/canvas/image_draws.h"

namespace tilevane {

namespace {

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
    const QPoint corner(static_cast<int>(std::round(onDevice.left())), static_cast<int>(std::round(onDevice.top())));
    drawImagePixelForPixel(painter, corner, image, image.rect());
    return;
  }
  if (painter.hasClipping()) {
    painter.drawImage(target, image);
    return;
  }
  drawImageInBands(painter, target, image, QRectF(image.rect()), std::nullopt);
}

}  // namespace tilevane
