// Background, fill and flat fill-extrusion layers, with sprite patterns.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "tilevane/render/rasterizer/area_painter.h"
#include "tilevane/render/rasterizer/pattern_resolver.h"
#include "tilevane/render/rasterizer/rasterizer_internal.h"
#include "tilevane/style/utf16.h"
#include "tilevane/core/modulo.h"

namespace tilevane {

namespace {

// Draws polygon features and the whole-tile background as path and rectangle calls on a canvas, in
// a plain colour or with a repeating sprite image. For fills, eachFeature supplies a feature with
// its transform and clip, polygonPath makes its path, and the paint comes from a pattern, from
// values evaluated once for the layer, or from the feature's own values. paintFill passes extruded
// layers to paintExtrusion, which keeps overlapping translucent footprints from darkening each
// other. A pattern name that is empty or has no image falls back to the colour. The paint
// functions return whether they drew something.
std::optional<QImage> patternImage(StringProp& pattern, const EvalContext& context, PatternResolver& resolver) {
  const std::u16string& name = pattern.eval(context);
  if (name.empty()) return std::nullopt;
  return resolver.imageFor(utf16ToUtf8(name));
}

// The fill's uniform paint when no property depends on the feature.
struct UniformFill {
  Paint paint;
  // Kept beside the paint because the outline needs it even when the fill colour itself is
  // transparent.
  double opacity = 1;
};

// Indices of the boxes in groups whose members may come within `reach` of
// one another, directly or through other members: a sweep along x joins
// each box to the ones before it that reach it (union-find). Groups come in
// the order of their first box, members in index order.
std::vector<std::vector<std::size_t>> reachingGroups(const std::vector<QRectF>& boxes, double reach) {
  const std::size_t n = boxes.size();
  // A box whose parent is itself is the root of its group, so at the start every box is a group of
  // its own.
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  // Walks up to the root and points the visited boxes at their grandparents on the way, which
  // keeps later walks short. Parents never have a larger index than their children, so the walk
  // ends.
  const auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::vector<std::size_t> byLeft(n);
  std::iota(byLeft.begin(), byLeft.end(), 0);
  // The sweep relies on ascending left edges. The comparison needs boxes without NaN, which the
  // caller checks before calling.
  std::sort(byLeft.begin(), byLeft.end(),
            [&](std::size_t a, std::size_t b) { return boxes[a].left() < boxes[b].left(); });
  // Earlier boxes whose right edge is still within reach of the current left edge. With reach 2, a
  // box ending at 10 stays for a left edge of 11.5 and is dropped at 12.5.
  std::vector<std::size_t> active;
  for (const std::size_t i : byLeft) {
    const QRectF& box = boxes[i];
    // Boxes ending too far left for this one reach none after it either.
    std::erase_if(active, [&](std::size_t j) { return box.left() - boxes[j].right() > reach; });
    for (const std::size_t j : active) {
      const QRectF& other = boxes[j];
      // Boxes left in the active list are already close enough along x, so the vertical gap
      // decides. A gap of exactly `reach` still joins them.
      if (box.top() - other.bottom() > reach || other.top() - box.bottom() > reach) continue;
      const std::size_t a = root(i), b = root(j);
      // The smaller root wins, so a group's root is its lowest index. The order of the groups
      // below does not depend on the order of the joins.
      if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
    active.push_back(i);
  }
  std::vector<std::vector<std::size_t>> groups;
  // n means "no group yet"; it cannot clash with a real group number, since there are at most n
  // groups, numbered from 0.
  std::vector<std::size_t> groupOf(n, n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = root(i);
    if (groupOf[r] == n) {
      groupOf[r] = groups.size();
      groups.emplace_back();
    }
    groups[groupOf[r]].push_back(i);
  }
  return groups;
}

}  // namespace

Paint patternPaint(const QImage& image, const TileKey& displayKey, bool antialias, double spriteRatio, double opacity,
                   QPointF origin) {
  // A ratio of zero, below zero, infinite or NaN would spoil the divisions below, so it counts as
  // 1.
  const double r = spriteRatio > 0 && std::isfinite(spriteRatio) ? spriteRatio : 1;
  const double periodX = image.width() / r;
  const double periodY = image.height() / r;
  // How far into a period the tile's left edge lies. A 48-pixel image at ratio 2 has a period of
  // 24 units; tile column 1 starts at 256, which is 16 units into a period, so the image is
  // shifted left by 16 and continues where column 0 stopped.
  const double phaseX = positiveModulo(static_cast<double>(displayKey.x()) * 256, periodX);
  const double phaseY = positiveModulo(static_cast<double>(displayKey.y()) * 256, periodY);
  Paint paint;
  paint.color = Color{1, 1, 1, opacity};
  paint.antialias = antialias;
  paint.filterQuality = FilterQuality::medium;
  // Qt applies the left factor first: image pixels are scaled to display units, then moved, so the
  // shift is in display units and not in image pixels.
  paint.shader = ImageShader{image,
                             QTransform::fromScale(1 / r, 1 / r) *
                                 QTransform::fromTranslate(origin.x() - phaseX, origin.y() - phaseY),
                             FilterQuality::medium};
  return paint;
}

// False means that the path was left as it was, because the feature has no rings or clipping
// dropped them all. `feature.parts` must be set.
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
  // QPainterPath starts with the odd-even rule, under which overlapping rings would cancel out.
  // With the winding rule a hole needs a ring that runs against its outer ring.
  path.setFillRule(Qt::WindingFill);
  if (!addPolygon(path, feature, transform, clip)) return std::nullopt;
  return path;
}

namespace raster {

bool paintBackground(Canvas& canvas, BackgroundThemeLayer& layer, const TileKey& key, const EvalContext& context,
                     PatternResolver* resolver) {
  const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
  // Reaches 4 units beyond the 256-unit tile on every side, so the rectangle's smoothed edges fall
  // outside it and the border pixels are fully covered.
  const QRectF area(-4, -4, 264, 264);
  if (layer.pattern && resolver) {
    if (auto image = patternImage(*layer.pattern, context, *resolver)) {
      // Written as a negated test so that a NaN opacity also draws nothing. A pattern that was
      // found but is transparent does not fall back to the colour.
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
  if (layer.extrusion) return paintExtrusion(canvas, layer, data, resolver, zoom, pixelScale, span);
  const QPointF offset = translateOf(layer.translate ? &*layer.translate : nullptr, zoom);
  const bool outline = layer.antialias && layer.outlineColor.has_value();
  std::optional<UniformFill> uniform;
  // Colour and opacity that depend on nothing but the zoom can be evaluated once, with empty
  // feature properties, instead of again for each feature.
  if (!layer.pattern && (layer.color.isConstant() || layer.color.zoomOnly()) &&
      (layer.opacity.isConstant() || layer.opacity.zoomOnly())) {
    const EvalContext context(zoom, emptyMap(), u"", ExprValue());
    const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
    const Color color = withOpacity(layer.color.eval(context), opacity);
    // Skips the walk over the features when neither part can show. A transparent fill colour at
    // opacity 1 still goes on if there is an outline, which has its own colour.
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
            // A resolved pattern stands for the whole feature: neither the colour nor the outline
            // is drawn, even when the opacity is 0.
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
        // Tests the layer opacity and not the fill's alpha, so a transparent fill can still have a
        // visible outline.
        if (outline && opacity > 0) {
          const Color color = withOpacity(layer.outlineColor->eval(context), opacity);
          if (color.a > 0) {
            Paint line;
            line.color = color;
            line.style = PaintStyle::stroke;
            // One device pixel in display units: 0.5 at a pixel scale of 2.
            line.strokeWidth = 1 / pixelScale;
            canvas.drawPath(*path, line);
            drew = true;
          }
        }
      });
  return drew;
}

// Opacity belongs to the layer here, not to the feature. A colour without feature data takes the
// first route, with merged paths; patterns and feature colours take the second, where an offscreen
// layer applies the opacity.
bool paintExtrusion(Canvas& canvas, FillThemeLayer& layer, const DisplayTileData& data, PatternResolver* resolver,
                    double zoom, double pixelScale, FeatureSpan* span) {
  const EvalContext layerContext(zoom, emptyMap(), u"", ExprValue());
  const double opacity = std::clamp(layer.opacity.eval(layerContext), 0.0, 1.0);
  if (!(opacity > 0)) return false;
  const QPointF offset = translateOf(layer.translate ? &*layer.translate : nullptr, zoom);
  if (!layer.pattern && (layer.color.isConstant() || layer.color.zoomOnly())) {
    // Footprints that overlap or share a wall are one non-zero path, drawn
    // once at the layer's alpha. One path for the whole tile gives the same
    // pixels but costs far more: the anti-aliasing scan converter works in
    // bands that hold only so many edge cells, and a tile of buildings makes
    // it split into many bands and walk every edge again for each. Apart
    // from the ones they may touch, footprints are drawn on their own: a
    // group's coverage of a pixel it does not reach is exactly zero, so
    // groups more than two device pixels apart leave each other's pixels as
    // the one path would. With a span the groups are its steps, and
    // stopping between two of them changes no pixel either.
    std::vector<QPainterPath> footprints;
    // Runs parallel to `footprints`: both grow together, so the indices from reachingGroups are
    // valid for either.
    std::vector<QRectF> boxes;
    raster::eachFeature(layer, data, PreparedGeomType::polygon, offset, zoom, nullptr,
                        [&](const PreparedFeature& feature, const EvalContext&, const TileTransform& transform,
                            const ClipRect* clip) {
                          auto path = polygonPath(feature, transform, clip);
                          if (!path) return;
                          // Encloses all the path's points, so the footprint cannot extend past
                          // the box used for grouping.
                          boxes.push_back(path->controlPointRect());
                          footprints.push_back(std::move(*path));
                        });
    if (footprints.empty()) return false;
    Color color = layer.color.eval(layerContext);
    // Replaces the colour's own alpha: alpha 0.5 with opacity 0.8 is drawn at 0.8.
    color.a = opacity;
    Paint paint;
    paint.color = color;
    paint.antialias = layer.antialias;
    // NaN would break the sort and infinite edges the gap tests in reachingGroups, so one such box
    // puts all footprints into a single group.
    const bool finite = std::all_of(boxes.begin(), boxes.end(), [](const QRectF& box) {
      return std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top()) &&
             std::isfinite(box.bottom());
    });
    // Two device pixels in display units, 1 unit at a pixel scale of 2. Without a usable scale, 2
    // units are taken.
    const double reach = pixelScale > 0 && std::isfinite(pixelScale) ? 2 / pixelScale : 2;
    std::vector<std::vector<std::size_t>> groups;
    if (finite) {
      groups = reachingGroups(boxes, reach);
    } else {
      groups.emplace_back(footprints.size());
      std::iota(groups.back().begin(), groups.back().end(), 0);
    }
    bool drew = false;
    for (const auto& members : groups) {
      // Skipped groups are counted too. With `visited` starting at 0 and a skip of 3, groups 0 to
      // 2 are passed over and group 3 is the first one drawn. This needs the same group order on
      // every call.
      if (span && span->visited++ < span->skip) continue;
      if (members.size() == 1) {
        canvas.drawPath(footprints[members.front()], paint);
      } else {
        QPainterPath shared;
        // Without this rule, the area where two footprints overlap would become a hole.
        shared.setFillRule(Qt::WindingFill);
        for (const std::size_t i : members) shared.addPath(footprints[i]);
        canvas.drawPath(shared, paint);
      }
      drew = true;
      // Asks for a stop once two groups have been drawn in this call, so repeated calls always
      // advance. With a skip of 3, the first question comes at `visited` 5.
      if (span && span->stop && span->visited - span->skip >= 2 && (*span->stop)()) {
        // Stopping after the last group does not count as stopped, as nothing remains to be drawn.
        span->stopped = span->visited < groups.size();
        break;
      }
    }
    return drew;
  }
  // Drawn one by one at opacity 0.5, two overlapping footprints would cover 0.75 of what lies
  // below. Drawing them opaque into a layer and blending that once keeps 0.5 throughout; at
  // opacity 1 the layer is not needed.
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
            // Opacity 1, because the saved layer already applies the real one; passing it here
            // would apply it twice.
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
  // Must pair with the saveLayer above. The returns inside the callback leave just the callback,
  // so this point is still reached.
  if (group) canvas.restore();
  return drew;
}

}  // namespace raster
}  // namespace tilevane
