/*
 * Draws canvas calls into a QImage through QPainter. One stack holds the states, with the clip in
 * the target's device pixels; another holds the surfaces, the target and one entry for each open
 * layer, placed by its origin. Changes to transform or clip only set dirty_, and prepare() brings
 * the top painter up to date before a draw. Plain shapes go straight to that painter, blurred or
 * modulated paths through an offscreen mask, and restore() puts a layer down on its parent.
 */
#include "tilevane/render/canvas/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainterPathStroker>
#include <QRadialGradient>

#include "tilevane/render/canvas/image_draws.h"
#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/canvas/pixel_filters.h"
#include "tilevane/render/canvas/scaled_blend.h"

namespace tilevane {

// A QImage made from a size starts with undefined pixels, so new offscreen images pass through
// here before they are painted on.
void clearToTransparent(QImage& image) {
  std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
}

namespace {

// A blurred shape near the clip's edge is drawn from this much of the
// outside too, so that it does not fade at the edge; beyond it, a large
// sigma costs nothing more.
constexpr double kBlurClipMarginPx = 64;

QColor qcolor(const Color& c) {
  return QColor::fromRgbF(static_cast<float>(std::clamp(c.r, 0.0, 1.0)), static_cast<float>(std::clamp(c.g, 0.0, 1.0)),
                          static_cast<float>(std::clamp(c.b, 0.0, 1.0)), static_cast<float>(std::clamp(c.a, 0.0, 1.0)));
}

// DestinationOut removes what lies below in proportion to the source's alpha, so a half-covered
// edge pixel loses half.
QPainter::CompositionMode compositionOf(BlendMode mode) {
  switch (mode) {
    case BlendMode::clear:
      return QPainter::CompositionMode_DestinationOut;
    case BlendMode::modulate:  // drawn through modulatePixels, never by QPainter
    case BlendMode::srcOver:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

Qt::PenCapStyle capOf(StrokeCap cap) {
  switch (cap) {
    case StrokeCap::round:
      return Qt::RoundCap;
    case StrokeCap::square:
      return Qt::SquareCap;
    case StrokeCap::butt:
      break;
  }
  return Qt::FlatCap;
}

Qt::PenJoinStyle joinOf(StrokeJoin join) {
  switch (join) {
    case StrokeJoin::round:
      return Qt::RoundJoin;
    case StrokeJoin::bevel:
      return Qt::BevelJoin;
    case StrokeJoin::miter:
      break;
  }
  // The SVG variant bevels a corner beyond the limit, as Paint::miterLimit describes.
  return Qt::SvgMiterJoin;
}

// The mean linear scale, from the area a unit square maps to: scaling by 2 and 8 gives sqrt(16) =
// 4. Rotation does not change it, and the absolute value covers mirroring.
double transformScale(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

// What a shape covers, for the modulate blend: the paint's shape in opaque
// white.
Paint coveragePaint(const Paint& paint) {
  Paint coverage = paint;
  coverage.color = Color{1, 1, 1, 1};
  coverage.shader = std::monostate{};
  coverage.colorFilter.reset();
  coverage.blurSigma.reset();
  coverage.blendMode = BlendMode::srcOver;
  return coverage;
}

QImage premultiplied(const QImage& image) {
  return image.format() == QImage::Format_ARGB32_Premultiplied
             ? image
             : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Device rows and columns this close to whole numbers count as whole.
constexpr double kWholePixel = 1.0 / 1024;

bool nearWhole(double value) { return std::abs(value - std::round(value)) < kWholePixel; }

}  // namespace

double qtMiterLimit(double miterLimit) { return std::max(0.0, miterLimit); }

// The image is neither copied nor owned and must outlive the canvas. The first state and surface
// pushed here stay at the bottom of their stacks: restore() never pops them.
RasterCanvas::RasterCanvas(QImage& target) {
  states_.push_back(State{QTransform(), QRectF(QPointF(0, 0), QSizeF(target.size())), false});
  Surface base;
  base.pixels = &target;
  base.painter = std::make_unique<QPainter>(&target);
  surfaces_.push_back(std::move(base));
}

RasterCanvas::~RasterCanvas() {
  while (states_.size() > 1) restore();
  surfaces_.front().painter->end();
}

void RasterCanvas::save() {
  State copy = state();
  // The copy must not inherit the flag: only the state pushed by saveLayer() may make restore()
  // pop a surface.
  copy.layer = false;
  states_.push_back(copy);
}

void RasterCanvas::saveLayer(const std::optional<QRectF>& bounds, const Paint& paint) {
  State copy = state();
  copy.layer = true;
  // The layer's image covers only the part of the bounds inside the clip, rounded outwards to
  // whole pixels, and origin records where it lies in the target. The state's clip is not narrowed
  // to the bounds.
  QRectF area = copy.clip;
  if (bounds) area = area.intersected(copy.transform.mapRect(*bounds));
  const QRect pixels = area.isValid() ? area.toAlignedRect().intersected(copy.clip.toAlignedRect()) : QRect();
  Surface layer;
  layer.paint = paint;
  layer.origin = pixels.topLeft();
  // An empty layer gets no painter, so drawing into it is dropped, but its state and surface are
  // still pushed to keep the matching restore() balanced.
  if (!pixels.isEmpty()) {
    layer.image = std::make_unique<QImage>(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    noteOffscreen(pixels.size());
    clearToTransparent(*layer.image);
    layer.painter = std::make_unique<QPainter>(layer.image.get());
    layer.pixels = layer.image.get();
  }
  states_.push_back(copy);
  surfaces_.push_back(std::move(layer));
  dirty_ = true;
}

void RasterCanvas::restore() {
  if (states_.size() <= 1) return;
  const bool layer = state().layer;
  // The layer's state goes first, so that the layer is put down under the clip in force before
  // saveLayer(); moving its surface off the stack then makes surface() the parent.
  states_.pop_back();
  if (layer) {
    Surface top = std::move(surfaces_.back());
    surfaces_.pop_back();
    putDownLayer(std::move(top));
  }
  dirty_ = true;
}

void RasterCanvas::putDownLayer(Surface layer) {
  if (!layer.painter) return;
  layer.painter->end();
  Surface& parent = surface();
  if (!parent.painter) return;
  if (layer.paint.blendMode == BlendMode::modulate) {
    // The layer's rectangle multiplies what lies below, its clear pixels
    // clearing it; the paint's alpha scales the layer.
    modulateSurface(layer.origin - parent.origin, *layer.image, layer.paint.color.a, nullptr);
    return;
  }
  putDownImage(*layer.image, layer.origin, layer.paint.color.a, layer.paint.blendMode);
}

void RasterCanvas::putDownImage(const QImage& image, QPoint at, double opacity, BlendMode mode) {
  Surface& top = surface();
  QPainter& p = *top.painter;
  p.save();
  // The image is already in device pixels, so no transform may apply to it; only the surface's
  // origin is subtracted.
  p.resetTransform();
  p.setClipRect(state().clip.translated(-top.origin), Qt::ReplaceClip);
  p.setOpacity(std::clamp(opacity, 0.0, 1.0));
  p.setCompositionMode(compositionOf(mode));
  drawImagePixelForPixel(p, at - top.origin, image, image.rect());
  p.restore();
  dirty_ = true;
}

void RasterCanvas::clipRect(const QRectF& rect) {
  // mapRect() gives the bounding box, so the clip stays an upright device rectangle: under a turn
  // of 45 degrees a 10 × 10 square clips to about 14.1 × 14.1.
  state().clip = state().clip.intersected(state().transform.mapRect(rect));
  dirty_ = true;
}

void RasterCanvas::rotate(double radians) {
  if (!std::isfinite(radians)) return;
  // The new step is the left factor, so it applies to coordinates before the earlier ones, as in
  // scale() and translate(): after translate(10, 0) and scale(2, 2), x = 5 lands at 20.
  state().transform = QTransform().rotateRadians(radians) * state().transform;
  dirty_ = true;
}

void RasterCanvas::modulateSurface(QPoint at, const QImage& colour, double colourScale, const QImage* coverage) {
  Surface& top = surface();
  if (!top.painter || !top.pixels) return;
  // QPainter must have written everything before the pixels are changed
  // under it (and picks up after them).
  top.painter->end();
  const QRect clip = state().clip.translated(-top.origin).toAlignedRect();
  modulatePixels(*top.pixels, clip, at, colour, colourScale, coverage);
  top.painter->begin(top.pixels);
  dirty_ = true;
}

void RasterCanvas::scale(double sx, double sy) {
  state().transform = QTransform::fromScale(sx, sy) * state().transform;
  dirty_ = true;
}

void RasterCanvas::translate(double dx, double dy) {
  state().transform = QTransform::fromTranslate(dx, dy) * state().transform;
  dirty_ = true;
}

// Returns null when nothing can show, for an empty layer or an empty clip, so callers have to
// check before painting.
QPainter* RasterCanvas::prepare() {
  Surface& top = surface();
  if (!top.painter || state().clip.isEmpty()) return nullptr;
  QPainter& p = *top.painter;
  if (dirty_) {
    // setClipRect() goes through the current transform, so the clip, which is in device pixels, is
    // set while that is identity and before the real transform.
    p.resetTransform();
    p.setClipRect(state().clip.translated(-top.origin), Qt::ReplaceClip);
    p.setTransform(state().transform * QTransform::fromTranslate(-top.origin.x(), -top.origin.y()));
    dirty_ = false;
  }
  // Earlier draws leave their opacity and blend mode behind without setting dirty_, so these are
  // reset on each call; render hints are left to the draw itself.
  p.setOpacity(1);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  return &p;
}

void RasterCanvas::applyPaint(QPainter& p, const Paint& paint) {
  Color color = paint.color;
  if (paint.colorFilter) color = applyColorMatrix(*paint.colorFilter, color);
  // Clearing erases whatever the shape covers, whatever its colour.
  if (paint.blendMode == BlendMode::clear) color = Color{0, 0, 0, 1};
  QBrush brush;
  if (const auto* image = std::get_if<ImageShader>(&paint.shader)) {
    brush = QBrush(image->image);
    brush.setTransform(image->matrix);
    // A texture brush ignores the paint's colour, so its alpha is applied as the painter's
    // opacity.
    p.setOpacity(std::clamp(color.a, 0.0, 1.0));
    p.setRenderHint(QPainter::SmoothPixmapTransform, image->quality != FilterQuality::none);
  } else if (const auto* gradient = std::get_if<RadialGradientShader>(&paint.shader)) {
    QRadialGradient g(gradient->center, gradient->radius);
    g.setSpread(QGradient::PadSpread);
    for (std::size_t i = 0; i < gradient->stops.size() && i < gradient->colors.size(); ++i) {
      g.setColorAt(std::clamp(gradient->stops[i], 0.0, 1.0), qcolor(gradient->colors[i]));
    }
    brush = QBrush(g);
  } else {
    brush = QBrush(qcolor(color));
  }
  p.setRenderHint(QPainter::Antialiasing, paint.antialias);
  p.setCompositionMode(compositionOf(paint.blendMode));
  if (paint.style == PaintStyle::stroke) {
    // The brush goes into the pen, so a stroke can carry the shader. Qt treats a width of 0 as a
    // cosmetic line, one device pixel wide at any scale.
    QPen pen(brush, std::max(paint.strokeWidth, 0.0), Qt::SolidLine, capOf(paint.cap), joinOf(paint.join));
    pen.setMiterLimit(qtMiterLimit(paint.miterLimit));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
  }
}

// Draws a shape into a transparent image the size of its visible region, blurs it if asked, and
// blends that image onto the surface. Both callbacks paint in local coordinates; drawCoverage
// gives the plain shape and runs for the modulate blend only.
template <typename DrawShape, typename DrawCoverage>
void RasterCanvas::drawOffscreen(const QRectF& localBounds, const Paint& paint, DrawShape draw,
                                 DrawCoverage drawCoverage) {
  Surface& top = surface();
  if (!top.painter || state().clip.isEmpty()) return;
  const bool blurred = paint.blurSigma && *paint.blurSigma > 0;
  // Sigma is turned into device pixels, and the shape grows by 3 sigma plus 1 for the blur's
  // tails: sigma 2 under a scale of 3 is 6 pixels with a margin of 19. A device sigma of 40 grows
  // the shape by 121 but the clip by only 64.
  const double sigma = blurred ? *paint.blurSigma * transformScale(state().transform) : 0;
  const double margin = blurred ? std::ceil(3 * sigma) + 1 : 1;
  const double clipMargin = blurred ? std::min(margin, kBlurClipMarginPx) : 0;
  const QRectF shape = state().transform.mapRect(localBounds).adjusted(-margin, -margin, margin, margin);
  const QRectF reach = state().clip.adjusted(-clipMargin, -clipMargin, clipMargin, clipMargin);
  const QRect region = shape.intersected(reach).toAlignedRect().intersected(reach.toAlignedRect());
  if (region.isEmpty()) return;
  const QTransform toRegion = state().transform * QTransform::fromTranslate(-region.left(), -region.top());
  QImage mask(region.size(), QImage::Format_ARGB32_Premultiplied);
  noteOffscreen(region.size());
  clearToTransparent(mask);
  {
    QPainter mp(&mask);
    mp.setTransform(toRegion);
    Paint sharp = paint;
    // Blur and blend concern the finished image, so the shape itself is painted sharp and
    // source-over.
    sharp.blurSigma.reset();
    sharp.blendMode = BlendMode::srcOver;
    applyPaint(mp, sharp);
    draw(mp);
  }
  if (blurred) gaussianBlur(mask, sigma);
  // Modulate needs the coverage beside the colours: a clear source pixel inside the shape must
  // clear what lies below and one outside must leave it alone, though both look the same in the
  // mask.
  if (paint.blendMode == BlendMode::modulate) {
    QImage coverage(region.size(), QImage::Format_ARGB32_Premultiplied);
    noteOffscreen(region.size());
    clearToTransparent(coverage);
    {
      QPainter cp(&coverage);
      cp.setTransform(toRegion);
      applyPaint(cp, coveragePaint(paint));
      drawCoverage(cp);
    }
    if (blurred) gaussianBlur(coverage, sigma);
    modulateSurface(region.topLeft() - top.origin, mask, 1, &coverage);
    return;
  }
  // The mask holds the paint's alpha already.
  putDownImage(mask, region.topLeft(), 1, paint.blendMode);
}

void RasterCanvas::drawPath(const QPainterPath& path, const Paint& paint) {
  QPainterPath filled = path;
  // QPainterPath fills odd-even by default; with the winding rule, overlapping parts that run the
  // same way stay filled.
  filled.setFillRule(Qt::WindingFill);
  if ((paint.blurSigma && *paint.blurSigma > 0) || paint.blendMode == BlendMode::modulate) {
    // The stroke's outline and a unit more for its anti-aliased edge.
    const double reach = paint.style == PaintStyle::stroke ? strokeReach(paint) + 1 : 0;
    const auto shape = [&](QPainter& p) { p.drawPath(filled); };
    drawOffscreen(filled.boundingRect().adjusted(-reach, -reach, reach, reach), paint, shape, shape);
    return;
  }
  QPainter* p = prepare();
  if (!p) return;
  applyPaint(*p, paint);
  p->drawPath(filled);
}

void RasterCanvas::drawRect(const QRectF& rect, const Paint& paint) {
  QPainterPath path;
  path.addRect(rect);
  drawPath(path, paint);
}

void RasterCanvas::drawCircle(const QPointF& center, double radius, const Paint& paint) {
  if ((paint.blurSigma && *paint.blurSigma > 0) || paint.blendMode == BlendMode::modulate) {
    QPainterPath path;
    path.addEllipse(center, radius, radius);
    drawPath(path, paint);
    return;
  }
  QPainter* p = prepare();
  if (!p) return;
  applyPaint(*p, paint);
  p->drawEllipse(center, radius, radius);
}

void RasterCanvas::drawImageRect(const QImage& image, const QRectF& source, const QRectF& target, const Paint& paint) {
  QPainter* p = prepare();
  if (!p || image.isNull()) return;
  QImage drawn = image;
  QRectF from = source;
  if (paint.colorFilter) {
    // Only the part that is drawn is filtered.
    const QRect part = source.toAlignedRect().intersected(image.rect());
    if (part.isEmpty()) return;
    drawn = applyColorMatrix(*paint.colorFilter, image.copy(part));
    noteOffscreen(part.size());
    // Shifts the source to the copied part and keeps its fraction: a left edge of 10.5 becomes 0.5
    // in a copy starting at column 10.
    from = source.translated(-part.topLeft());
  }
  if (paint.blendMode == BlendMode::modulate) {
    const double opacity = std::clamp(paint.color.a, 0.0, 1.0);
    drawOffscreen(
        target, Paint{},
        [&](QPainter& mp) {
          mp.setRenderHint(QPainter::SmoothPixmapTransform, paint.filterQuality != FilterQuality::none);
          mp.setOpacity(opacity);
          mp.drawImage(target, drawn, from);
        },
        [&](QPainter& cp) { cp.fillRect(target, Qt::white); });
    return;
  }
  p->setRenderHint(QPainter::Antialiasing, paint.antialias);
  p->setOpacity(std::clamp(paint.color.a, 0.0, 1.0));
  p->setCompositionMode(compositionOf(paint.blendMode));
  drawImage(*p, target, drawn, from, paint.filterQuality != FilterQuality::none, paint.antialias);
}

void RasterCanvas::drawImage(QPainter& p, const QRectF& target, const QImage& image, const QRectF& source, bool smooth,
                             bool antialias) {
  // The direct copy needs a transform without turning or mirroring and a source wholly inside the
  // image. A 64 × 64 source drawn to 32 × 32 units under a scale of 2 covers 64 × 64 device pixels
  // and qualifies if its corners are whole.
  const QTransform t = p.transform();
  if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 && !source.isEmpty() &&
      QRectF(image.rect()).contains(source)) {
    // Pixels copied one to one onto whole device pixels: filtering would
    // give the same pixels, and without it Qt takes its untransformed path.
    const QRectF device = t.mapRect(target);
    if (nearWhole(source.left()) && nearWhole(source.top()) && nearWhole(source.width()) &&
        nearWhole(source.height()) && nearWhole(device.left()) && nearWhole(device.top()) &&
        std::abs(device.width() - source.width()) < kWholePixel &&
        std::abs(device.height() - source.height()) < kWholePixel) {
      const QRect from(QPoint(static_cast<int>(std::round(source.left())), static_cast<int>(std::round(source.top()))),
                       QSize(static_cast<int>(std::round(source.width())), static_cast<int>(std::round(source.height()))));
      drawImagePixelForPixel(
          p, QPoint(static_cast<int>(std::round(device.left())), static_cast<int>(std::round(device.top()))), image,
          from);
      return;
    }
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  // Bands rely on one span a row, which anti-aliased shapes do not promise, so these go to Qt in
  // one draw.
  if (antialias) {
    p.drawImage(target, image, source);
    return;
  }
  const QRectF clip = state().clip.translated(-surface().origin);
  // A smooth enlargement (an overlay drawn at a fraction of the view's
  // resolution) or a mild shrink is blended on this thread with the
  // engine's own pixels.
  // The painter writes straight into the image, so it can be written under
  // it as long as no copy shares the pixels.
  QImage* pixels = surface().pixels;
  if (smooth && p.compositionMode() == QPainter::CompositionMode_SourceOver && pixels && pixels->isDetached()) {
    // A clip edge at half a pixel can round either way, so pixelClip might not match the painter's
    // clip there; such clips go on to the bands.
    const auto onHalf = [](double v) { return std::abs(v - std::floor(v) - 0.5) < 1e-6; };
    if (!onHalf(clip.left()) && !onHalf(clip.top()) && !onHalf(clip.right()) && !onHalf(clip.bottom())) {
      // QRect's corners are inclusive, hence the − 1: a clip from 0 to 100 covers pixels 0 to 99.
      const QRect pixelClip(QPoint(qRound(clip.left()), qRound(clip.top())),
                            QPoint(qRound(clip.right()) - 1, qRound(clip.bottom()) - 1));
      if (blendScaled(*pixels, pixelClip, t, target, image, source, p.opacity())) return;
    }
  }
  // An aliased convex shape, turned or only scaled, has one span a row.
  drawImageInBands(p, target, image, source, clip);
}

void RasterCanvas::drawAtlas(const QImage& image, const std::vector<RSTransform>& transforms,
                             const std::vector<QRectF>& sources, const std::vector<Color>& colors, BlendMode colorBlend,
                             const Paint& paint) {
  QPainter* p = prepare();
  if (!p || image.isNull()) return;
  const QTransform base = p->transform();
  const bool smooth = paint.filterQuality != FilterQuality::none;
  p->setRenderHint(QPainter::Antialiasing, paint.antialias);
  // Tinted copies are cut from the premultiplied sheet, converted once.
  QImage sheet;
  for (std::size_t i = 0; i < transforms.size() && i < sources.size(); ++i) {
    const RSTransform& t = transforms[i];
    if (!std::isfinite(t.scos) || !std::isfinite(t.ssin) || !std::isfinite(t.tx) || !std::isfinite(t.ty)) continue;
    double opacity = std::clamp(paint.color.a, 0.0, 1.0);
    const QImage* drawn = &image;
    QImage piece;
    QRectF from = sources[i];
    // Colours apply under the modulate blend only, and copies past the end of colors stay
    // untinted.
    if (i < colors.size() && colorBlend == BlendMode::modulate) {
      const Color& c = colors[i];
      if (c.r >= 1 && c.g >= 1 && c.b >= 1) {
        // Modulating by white keeps the pixels and scales them by its alpha.
        opacity *= std::clamp(c.a, 0.0, 1.0);
      } else {
        // Premultiplied pixel times premultiplied colour, over the copy's
        // own source rectangle only.
        if (sheet.isNull()) sheet = premultiplied(image);
        // Cutting out the whole pixels around the source keeps the shared sheet untinted for later
        // copies; a source outside the sheet draws nothing.
        const QRect part = from.toAlignedRect().intersected(sheet.rect());
        if (part.isEmpty()) continue;
        piece = sheet.copy(part);
        multiplyPixels(piece, c);
        drawn = &piece;
        from = from.translated(-part.topLeft());
      }
    }
    // The copy's own transform comes before the canvas's. With scos 0, ssin 1, tx 10 and ty 0, the
    // copy's point (4, 0) moves to (10, 4).
    p->setTransform(QTransform(t.scos, t.ssin, -t.ssin, t.scos, t.tx, t.ty) * base);
    p->setOpacity(opacity);
    drawImage(*p, QRectF(QPointF(0, 0), from.size()), *drawn, from, smooth, paint.antialias);
  }
  // dirty_ is not set here, so the painter must get back the transform prepare() gave it.
  p->setTransform(base);
}

void RasterCanvas::drawVertices(const VerticesPtr& vertices) {
  Surface& top = surface();
  if (!vertices || !top.painter || !top.pixels || state().clip.isEmpty()) return;
  // QPainter keeps its own state; it must have written everything before
  // the triangles go into the same pixels (and picks up after them).
  top.painter->end();
  const QRect clip = state().clip.translated(-top.origin).toAlignedRect();
  fillGouraudTriangles(*top.pixels, clip, state().transform * QTransform::fromTranslate(-top.origin.x(), -top.origin.y()),
                       *vertices);
  top.painter->begin(top.pixels);
  // The restarted painter has lost its clip and transform, which the next prepare() sets again.
  dirty_ = true;
}

void RasterCanvas::drawPicture(const PicturePtr& picture) {
  // playback() brackets the commands with a save and restore, so a picture with balanced saves
  // leaves this canvas's transform and clip as they were.
  if (picture) picture->playback(*this);
}

}  // namespace tilevane
