#pragma once
// A canvas that draws into a premultiplied image through QPainter. Layers,
// blur masks and colour-filtered images are drawn into offscreen images no
// larger than the part of them inside the clip (blur masks also take in a
// bounded margin around the clip, so blurred shapes crossing it keep their
// edges), whatever bounds, widths or sigmas a style asks for.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

#include "tilevane/render/canvas/canvas.h"

namespace tilevane {

// A miter limit as a multiple of the stroke width across the whole join, as
// QPen takes it for its SVG miter join (its plain miter join measures from
// the join point and clips the miter instead of bevelling; it is not used).
double qtMiterLimit(double miterLimit);

// Clears a premultiplied image to transparent (zero bytes). QImage::fill hands
// a large image to Qt's thread pool and waits for it, which on a busy machine
// costs the calling thread more than the clear itself.
void clearToTransparent(QImage& image);

class RasterCanvas final : public Canvas {
 public:
  // `target` must be Format_ARGB32_Premultiplied and outlive the canvas; it is
  // complete once the canvas is destroyed (open layers are put down then).
  explicit RasterCanvas(QImage& target);
  ~RasterCanvas() override;
  RasterCanvas(const RasterCanvas&) = delete;
  RasterCanvas& operator=(const RasterCanvas&) = delete;

  void save() override;
  void saveLayer(const std::optional<QRectF>& bounds, const Paint& paint) override;
  void restore() override;
  void clipRect(const QRectF& rect) override;
  void scale(double sx, double sy) override;
  void translate(double dx, double dy) override;
  void rotate(double radians) override;
  void drawPath(const QPainterPath& path, const Paint& paint) override;
  void drawRect(const QRectF& rect, const Paint& paint) override;
  void drawCircle(const QPointF& center, double radius, const Paint& paint) override;
  void drawImageRect(const QImage& image, const QRectF& source, const QRectF& target, const Paint& paint) override;
  void drawAtlas(const QImage& image, const std::vector<RSTransform>& transforms, const std::vector<QRectF>& sources,
                 const std::vector<Color>& colors, BlendMode colorBlend, const Paint& paint) override;
  void drawPicture(const PicturePtr& picture) override;
  void drawVertices(const VerticesPtr& vertices) override;

  // The most pixels one offscreen image (layer, blur mask, filtered image)
  // has had so far.
  std::int64_t largestOffscreenPixels() const { return largestOffscreen_; }

 private:
  struct State {
    QTransform transform;
    QRectF clip;  // device pixels of the target image
    bool layer = false;
  };
  // The image lives on the heap: a painter holds its address, and surfaces
  // move when the stack grows.
  struct Surface {
    std::unique_ptr<QImage> image;
    // The pixels drawn into: the target or the layer's image.
    QImage* pixels = nullptr;
    QPoint origin;  // of the image in target pixels
    std::unique_ptr<QPainter> painter;
    Paint paint;
  };

  State& state() { return states_.back(); }
  Surface& surface() { return surfaces_.back(); }
  // The top surface's painter set to the current transform and clip, or
  // nullptr when nothing can be drawn (empty clip or layer).
  QPainter* prepare();
  void applyPaint(QPainter& painter, const Paint& paint);
  // `painter.drawImage(target, image, source)` for the top surface's painter
  // as prepared, taking Qt's untransformed path where the copy is one to one
  // onto whole pixels and keeping turned aliased copies out of Qt's thread
  // pool.
  void drawImage(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source, bool smooth,
                 bool antialias);
  // Draws a shape through an offscreen image: blurred when the paint has a
  // blur, and for the modulate blend with a second image of its coverage
  // (drawn by `drawCoverage` in opaque white) that says where the pixels
  // below are multiplied.
  template <typename DrawShape, typename DrawCoverage>
  void drawOffscreen(const QRectF& localBounds, const Paint& paint, DrawShape draw, DrawCoverage drawCoverage);
  // Multiplies the top surface's pixels (within the clip) as modulate does.
  void modulateSurface(QPoint at, const QImage& colour, double colourScale, const QImage* coverage);
  void putDownLayer(Surface layer);
  // Puts `image` down on the top surface one pixel onto one, its corner at
  // `at` (target pixels), within the clip, at `opacity` (set here: a draw
  // before may have left its own on the painter) with `mode`.
  void putDownImage(const QImage& image, QPoint at, double opacity, BlendMode mode);
  void noteOffscreen(const QSize& size) {
    largestOffscreen_ = std::max<std::int64_t>(largestOffscreen_, std::int64_t{size.width()} * size.height());
  }

  std::vector<State> states_;
  std::vector<Surface> surfaces_;
  bool dirty_ = true;
  std::int64_t largestOffscreen_ = 0;
};

}  // namespace tilevane
