// Background, fill and flat fill-extrusion layers, with sprite patterns.
#include <algorithm>
#include <cmath>

#include "tilevane/render/rasterizer/area_painter.h"
#include "tilevane/render/rasterizer/pattern_resolver.h"
#include "tilevane/render/rasterizer/rasterizer_internal.h"
#include "tilevane/style/utf16.h"
#include "tilevane/core/modulo.h"

namespace tilevane {

namespace {

std::optional<QImage> patternImage(StringProp& pattern, const EvalContext& context, PatternResolver& resolver) {
  const std::u16string& name = pattern.eval(context);
  if (name.empty()) return std::nullopt;
  return resolver.imageFor(utf16ToUtf8(name));
}

// The fill's uniform paint when no property depends on the feature.
struct UniformFill {
  Paint paint;
  double opacity = 1;
};

}  // namespace

Paint patternPaint(const QImage& image, const TileKey& displayKey, bool antialias, double spriteRatio, double opacity,
                   QPointF origin) {
  const double r = spriteRatio > 0 && std::isfinite(spriteRatio) ? spriteRatio : 1;
  const double periodX = image.width() / r;
  const double periodY = image.height() / r;
  const double phaseX = positiveModulo(static_cast<double>(displayKey.x()) * 256, periodX);
  const double phaseY = positiveModulo(static_cast<double>(displayKey.y()) * 256, periodY);
  Paint paint;
  paint.color = Color{1, 1, 1, opacity};
  paint.antialias = antialias;
  paint.filterQuality = FilterQuality::medium;
  paint.shader = ImageShader{image,
                             QTransform::fromScale(1 / r, 1 / r) *
                                 QTransform::fromTranslate(origin.x() - phaseX, origin.y() - phaseY),
                             FilterQuality::medium};
  return paint;
}

bool addPolygon(QPainterPath& path, const PreparedFeature& feature, const TileTransform& transform,
                const ClipRect* clip) {
  bool added = false;
  for (const auto& ring : *feature.parts) {
    if (clip) {
      const auto clipped = clipRing(ring, *clip);
      if (!clipped) continue;
      addRun(path, *clipped, transform, true);
    } else {
      addRun(path, ring, transform, true);
    }
    added = true;
  }
  return added;
}

std::optional<QPainterPath> polygonPath(const PreparedFeature& feature, const TileTransform& transform,
                                        const ClipRect* clip) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  if (!addPolygon(path, feature, transform, clip)) return std::nullopt;
  return path;
}

namespace raster {

bool paintBackground(Canvas& canvas, BackgroundThemeLayer& layer, const TileKey& key, const EvalContext& context,
                     PatternResolver* resolver) {
  const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
  const QRectF area(-4, -4, 264, 264);
  if (layer.pattern && resolver) {
    if (auto image = patternImage(*layer.pattern, context, *resolver)) {
      if (!(opacity > 0)) return false;
      canvas.drawRect(area, patternPaint(*image, key, true, resolver->pixelRatio(), opacity, QPointF()));
      return true;
    }
  }
  const Color color = withOpacity(layer.color.eval(context), opacity);
  if (!(color.a > 0)) return false;
  Paint paint;
  paint.color = color;
  canvas.drawRect(area, paint);
  return true;
}

bool paintFill(Canvas& canvas, FillThemeLayer& layer, const DisplayTileData& data, PatternResolver* resolver,
               double zoom, double pixelScale, FeatureSpan* span) {
  if (layer.extrusion) return paintExtrusion(canvas, layer, data, resolver, zoom);
  const QPointF offset = translateOf(layer.translate ? &*layer.translate : nullptr, zoom);
  const bool outline = layer.antialias && layer.outlineColor.has_value();
  std::optional<UniformFill> uniform;
  if (!layer.pattern && (layer.color.isConstant() || layer.color.zoomOnly()) &&
      (layer.opacity.isConstant() || layer.opacity.zoomOnly())) {
    const EvalContext context(zoom, emptyMap(), u"", ExprValue());
    const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
    const Color color = withOpacity(layer.color.eval(context), opacity);
    if (!(color.a > 0) && (!outline || !(opacity > 0))) return false;
    UniformFill u;
    u.paint.color = color;
    u.paint.antialias = layer.antialias;
    u.opacity = opacity;
    uniform = u;
  }
  bool drew = false;
  raster::eachFeature(
      layer, data, PreparedGeomType::polygon, offset, zoom, layer.sortKey ? &*layer.sortKey : nullptr, span,
      [&](const PreparedFeature& feature, const EvalContext& context, const TileTransform& transform,
          const ClipRect* clip) {
        const auto path = polygonPath(feature, transform, clip);
        if (!path) return;
        if (layer.pattern && resolver) {
          if (auto image = patternImage(*layer.pattern, context, *resolver)) {
            const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
            if (opacity > 0) {
              canvas.drawPath(*path, patternPaint(*image, data.key, layer.antialias, resolver->pixelRatio(), opacity,
                                                  offset));
              drew = true;
            }
            return;
          }
        }
        double opacity;
        Paint paint;
        if (uniform) {
          opacity = uniform->opacity;
          paint = uniform->paint;
        } else {
          opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
          paint.color = withOpacity(layer.color.eval(context), opacity);
          paint.antialias = layer.antialias;
        }
        if (paint.color.a > 0) {
          canvas.drawPath(*path, paint);
          drew = true;
        }
        if (outline && opacity > 0) {
          const Color color = withOpacity(layer.outlineColor->eval(context), opacity);
          if (color.a > 0) {
            Paint line;
            line.color = color;
            line.style = PaintStyle::stroke;
            line.strokeWidth = 1 / pixelScale;
            canvas.drawPath(*path, line);
            drew = true;
          }
        }
      });
  return drew;
}

bool paintExtrusion(Canvas& canvas, FillThemeLayer& layer, const DisplayTileData& data, PatternResolver* resolver,
                    double zoom) {
  const EvalContext layerContext(zoom, emptyMap(), u"", ExprValue());
  const double opacity = std::clamp(layer.opacity.eval(layerContext), 0.0, 1.0);
  if (!(opacity > 0)) return false;
  const QPointF offset = translateOf(layer.translate ? &*layer.translate : nullptr, zoom);
  if (!layer.pattern && (layer.color.isConstant() || layer.color.zoomOnly())) {
    QPainterPath shared;
    shared.setFillRule(Qt::WindingFill);
    bool added = false;
    raster::eachFeature(layer, data, PreparedGeomType::polygon, offset, zoom, nullptr,
                        [&](const PreparedFeature& feature, const EvalContext&, const TileTransform& transform,
                            const ClipRect* clip) { added = addPolygon(shared, feature, transform, clip) || added; });
    if (!added) return false;
    Color color = layer.color.eval(layerContext);
    color.a = opacity;
    Paint paint;
    paint.color = color;
    paint.antialias = layer.antialias;
    canvas.drawPath(shared, paint);
    return true;
  }
  const bool group = opacity < 1;
  if (group) {
    Paint layerPaint;
    layerPaint.color = Color{0, 0, 0, opacity};
    canvas.saveLayer(std::nullopt, layerPaint);
  }
  bool drew = false;
  raster::eachFeature(
      layer, data, PreparedGeomType::polygon, offset, zoom, nullptr,
      [&](const PreparedFeature& feature, const EvalContext& context, const TileTransform& transform,
          const ClipRect* clip) {
        const auto path = polygonPath(feature, transform, clip);
        if (!path) return;
        if (layer.pattern && resolver) {
          if (auto image = patternImage(*layer.pattern, context, *resolver)) {
            canvas.drawPath(*path,
                            patternPaint(*image, data.key, layer.antialias, resolver->pixelRatio(), 1, offset));
            drew = true;
            return;
          }
        }
        Color color = layer.color.eval(context);
        color.a = 1;
        Paint paint;
        paint.color = color;
        paint.antialias = layer.antialias;
        canvas.drawPath(*path, paint);
        drew = true;
      });
  if (group) canvas.restore();
  return drew;
}

}  // namespace raster
}  // namespace tilevane
