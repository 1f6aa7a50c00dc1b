#include "tilevane/layer/image_drawing.h"

#include <cmath>
#include <optional>

#include <QPaintEngine>

#include "tilevane/render/canvas/image_draws.h"
#include "tilevane/render/canvas/scaled_blend.h"

namespace tilevane {

namespace {

bool nearlyEqual(double a, double b) { return std::abs(a - b) < 1e-6; }

// The image the painter's raster engine writes straight into, when a
// scaled image can be blended into it beside the engine: an unshared
// premultiplied image, painted with smooth scaling and aliased edges, source
// over and no clip. Null otherwise.
QImage* blendableFrame(QPainter& painter) {
  QPaintDevice* device = painter.device();
  const QPaintEngine* engine = painter.paintEngine();
  if (!device || device->devType() != QInternal::Image || !engine || engine->type() != QPaintEngine::Raster) {
    return nullptr;
  }
  auto* frame = static_cast<QImage*>(device);
  if (frame->format() != QImage::Format_ARGB32_Premultiplied || !frame->isDetached()) return nullptr;
  if (painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      !painter.testRenderHint(QPainter::SmoothPixmapTransform) || painter.testRenderHint(QPainter::Antialiasing)) {
    return nullptr;
  }
  return frame;
}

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
  // An enlargement or a shrink to no less than half (a zoom frame's tiles)
  // is blended on this thread with the engine's own pixels, a good deal
  // faster than the engine's generic path.
  if (QImage* frame = blendableFrame(painter);
      frame && blendScaled(*frame, frame->rect(), device, target, image, QRectF(image.rect()), painter.opacity())) {
    return;
  }
  if (painter.hasClipping()) {
    painter.drawImage(target, image);
    return;
  }
  drawImageInBands(painter, target, image, QRectF(image.rect()), std::nullopt);
}

}  // namespace tilevane
