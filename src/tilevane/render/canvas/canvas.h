#pragma once
// The drawing surface of the map painters: QPainter's operations plus what
// it lacks (blur masks, colour matrices, layers with opacity or the clear
// blend, atlas stamps, Gouraud-shaded triangles). Two implementations: PictureRecorder keeps the
// commands as a replayable Picture (and lets tests look at them);
// RasterCanvas draws into a premultiplied image.
#include <memory>
#include <optional>
#include <vector>

#include <QPainterPath>
#include <QRectF>

#include "tilevane/render/canvas/paint.h"
#include "tilevane/render/canvas/vertices.h"

namespace tilevane {

class Picture;
using PicturePtr = std::shared_ptr<const Picture>;

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void save() = 0;
  // Draws into an offscreen layer until the matching restore, then puts it
  // down with the paint's alpha as opacity and the paint's blend mode.
  // `bounds` (local units) limit the layer; the clip always does.
  virtual void saveLayer(const std::optional<QRectF>& bounds, const Paint& paint) = 0;
  virtual void restore() = 0;
  virtual void clipRect(const QRectF& rect) = 0;
  virtual void scale(double sx, double sy) = 0;
  virtual void translate(double dx, double dy) = 0;
  // Turns what follows by `radians`, clockwise on screen (y down).
  virtual void rotate(double radians) = 0;

  // Paths fill by the non-zero rule.
  virtual void drawPath(const QPainterPath& path, const Paint& paint) = 0;
  virtual void drawRect(const QRectF& rect, const Paint& paint) = 0;
  virtual void drawCircle(const QPointF& center, double radius, const Paint& paint) = 0;
  // The paint's alpha is the opacity; its colour filter and filter quality
  // apply.
  virtual void drawImageRect(const QImage& image, const QRectF& source, const QRectF& target, const Paint& paint) = 0;
  // One copy of a source rectangle per transform; with colours, each copy's
  // pixels are combined with its colour by `colorBlend` (modulate: the
  // premultiplied pixel times the premultiplied colour, so clear pixels stay
  // clear) before the copy is drawn over.
  virtual void drawAtlas(const QImage& image, const std::vector<RSTransform>& transforms,
                         const std::vector<QRectF>& sources, const std::vector<Color>& colors, BlendMode colorBlend,
                         const Paint& paint) = 0;
  virtual void drawPicture(const PicturePtr& picture) = 0;
  // Triangles with colours interpolated from their vertices (the vertex
  // colours are used as they are: the paint's colour and blend do not
  // apply), not anti-aliased.
  virtual void drawVertices(const VerticesPtr& vertices) = 0;
};

}  // namespace tilevane
