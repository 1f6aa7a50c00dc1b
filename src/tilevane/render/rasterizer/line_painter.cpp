// Line layers: strokes with caps, joins, miter limits and blur, casings for
// gap widths, and (through line_geometry) dashes, offsets and patterns.
#include "tilevane/render/rasterizer/line_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tilevane/render/rasterizer/line_geometry.h"
#include "tilevane/render/rasterizer/pattern_resolver.h"
#include "tilevane/render/rasterizer/rasterizer_internal.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {

template <typename P>
bool layerWide(const P& p) {
  return p.isConstant() || p.zoomOnly();
}
template <typename P>
bool layerWide(const std::optional<P>& p) {
  return !p || p->isConstant() || p->zoomOnly();
}

StrokeCap capOf(const std::u16string& v) {
  if (v == u"round") return StrokeCap::round;
  if (v == u"square") return StrokeCap::square;
  return StrokeCap::butt;
}

StrokeJoin joinOf(const std::u16string& v) {
  if (v == u"round") return StrokeJoin::round;
  if (v == u"bevel") return StrokeJoin::bevel;
  return StrokeJoin::miter;
}

// A blurred path that lies on one horizontal or vertical line and has several
// contours (dashes, pieces of a clipped line) is drawn sharp: a mask blurred
// across a path without area would smear the pieces into one faint streak.
void drawStroke(Canvas& canvas, const QPainterPath& path, const Paint& paint) {
  if (paint.blurSigma) {
    const QRectF bounds = path.boundingRect();
    int contours = 0;
    for (int i = 0; i < path.elementCount() && contours < 2; ++i) {
      if (path.elementAt(i).isMoveTo()) ++contours;
    }
    if ((bounds.width() == 0 || bounds.height() == 0) && contours >= 2) {
      Paint sharp = paint;
      sharp.blurSigma.reset();
      canvas.drawPath(path, sharp);
      return;
    }
  }
  canvas.drawPath(path, paint);
}

// A plain stroke of many contours (a dense network of dashes at a high
// pixel ratio) costs the canvas tens of milliseconds in one call, too long
// for one frame. It is drawn in bands of rows instead, a sixteenth of the
// tile each, a band stroking only the contours that reach into it, and a
// step of the render pump may end between two bands. A pixel is drawn
// once, in its row's band, from all the contours that reach its row (the
// band edges are whole device rows). Such a stroke is drawn in bands
// whether or not it is cut: Qt's scan converter does not give a huge path
// quite the edge pixels it gives the same contours in smaller paths (a few
// pixels a tile, a level apart), so only banding both ways makes a tile
// drawn at once and one drawn in steps the same pixels.
constexpr std::size_t kBandedContours = 64;
constexpr double kBandHeight = 16;  // tile units
constexpr int kBands = 16;

struct Contour {
  int first = 0;
  int end = 0;
  double top = 0;
  double bottom = 0;
};

std::vector<Contour> contoursOf(const QPainterPath& path) {
  std::vector<Contour> contours;
  const int count = path.elementCount();
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo() || contours.empty()) {
      if (!contours.empty()) contours.back().end = i;
      contours.push_back({i, count, e.y, e.y});
    }
    Contour& c = contours.back();
    c.top = std::min(c.top, e.y);
    c.bottom = std::max(c.bottom, e.y);
  }
  return contours;
}

void appendContour(QPainterPath& out, const QPainterPath& path, const Contour& contour) {
  for (int i = contour.first; i < contour.end; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      out.moveTo(e.x, e.y);
    } else if (e.isLineTo()) {
      out.lineTo(e.x, e.y);
    } else if (e.isCurveTo() && i + 2 < contour.end) {
      const QPainterPath::Element c2 = path.elementAt(i + 1);
      const QPainterPath::Element to = path.elementAt(i + 2);
      out.cubicTo(e.x, e.y, c2.x, c2.y, to.x, to.y);
      i += 2;
    }
  }
}

// Strokes `path` band by band (from the span's first piece on, when there
// is a span), on a canvas scaled by `s` from tile units to whole device
// pixels; false (nothing drawn) when the path is not worth cutting or the
// bands would not fall on whole rows. On a stop the span holds the bands
// drawn.
bool strokeInBands(Canvas& canvas, const QPainterPath& path, const Paint& paint, double s,
                   raster::FeatureSpan* span) {
  if (paint.blurSigma || paint.style != PaintStyle::stroke || !(s > 0)) return false;
  const double rows = kBandHeight * s;
  if (rows != std::floor(rows)) return false;
  std::vector<Contour> contours = contoursOf(path);
  if (contours.size() < kBandedContours) return false;
  // How far a contour's stroke reaches from its points, and two device
  // pixels more for the anti-aliased edge.
  const double reach = strokeReach(paint) + 2 / s;
  // Contours that reach over several bands would be stroked again in each.
  if (!(reach < kBandHeight)) return false;
  bool drewOne = false;
  for (int band = span ? static_cast<int>(span->firstPiece()) : 0; band < kBands; ++band) {
    const double top = band * kBandHeight;
    const double bottom = band + 1 == kBands ? 256 + raster::kCullMargin + reach : top + kBandHeight;
    const double from = band == 0 ? -raster::kCullMargin - reach : top;
    QPainterPath piece;
    for (const Contour& contour : contours) {
      if (contour.bottom + reach >= from && contour.top - reach < bottom) appendContour(piece, path, contour);
    }
    if (piece.isEmpty()) continue;
    if (drewOne && span && span->stop && (*span->stop)()) {
      span->pieces = static_cast<std::size_t>(band);
      return true;
    }
    canvas.save();
    const double side = raster::kCullMargin + reach;
    canvas.clipRect(QRectF(QPointF(-side, from), QPointF(256 + side, bottom)));
    canvas.drawPath(piece, paint);
    canvas.restore();
    drewOne = true;
  }
  return true;
}

// The outer stroke drawn, the gap is cleared out of it; both go into a layer
// of their own so that the clearing leaves what lies below alone.
void drawCasing(Canvas& canvas, const QPainterPath& path, const LineStyle& style, double s) {
  const double w = style.width, g = style.gapWidth, m = style.miterLimit, b = style.blur;
  Paint outer = style.paint;
  outer.blurSigma.reset();
  outer.strokeWidth = 2 * w + g;
  outer.miterLimit = m;
  Paint inner;
  inner.blendMode = BlendMode::clear;
  inner.style = PaintStyle::stroke;
  inner.strokeWidth = g;
  inner.cap = style.paint.cap;
  inner.join = style.paint.join;
  inner.miterLimit = m;
  if (b > 0) {
    const double h = std::min(b + 1 / s, w);
    outer.strokeWidth = 2 * w + g - (h - 1 / s);
    outer.blurSigma = lineBlurSigma(h, s);
    inner.strokeWidth = std::max(0.0, g - (h - 1 / s));
    if (inner.cap == StrokeCap::butt) inner.cap = StrokeCap::square;
  }
  // The layer holds the outer stroke: its outline, the canvas's margin for
  // a blur (three sigmas and a device pixel, rounded up) and its
  // anti-aliased edge. The gap's stroke only clears, so where it reaches
  // beyond the outer one there is nothing to clear.
  const double blurMargin = outer.blurSigma ? 3 * *outer.blurSigma + 1 / s : 0;
  const double grow = strokeReach(outer) + blurMargin + 2 / s;
  canvas.saveLayer(path.boundingRect().adjusted(-grow, -grow, grow, grow), Paint{});
  drawStroke(canvas, path, outer);
  if (inner.strokeWidth > 0) canvas.drawPath(path, inner);
  canvas.restore();
}

// The dash lengths in display-tile units: empty for a solid line, none when
// an entry is not a number (the feature is skipped). A negative entry counts
// as 0, the least a dash array may hold. A pattern whose period is under one
// output pixel (all zeros included) looks solid, and dashing it would make
// the canvas stroke a contour per hundredth of a pixel, seconds for one line:
// it is drawn solid. Each length is clamped to 0.01..4096, so that zero
// dashes still draw as dots under round caps.
std::optional<std::vector<double>> dashLengths(const std::vector<double>& dasharray, double width, double s) {
  std::vector<double> dashes;
  if (dasharray.size() < 2) return dashes;
  double period = 0;
  for (double entry : dasharray) {
    const double length = std::max(entry, 0.0) * width;
    if (std::isnan(entry) || std::isnan(length)) return std::nullopt;
    period += length;
    dashes.push_back(std::clamp(length, 0.01, 4096.0));
  }
  if (!(period * s >= 1)) dashes.clear();
  return dashes;
}

void addLineRun(QPainterPath* path, std::span<const float> run, const TileTransform& transform, bool closed,
                const std::vector<double>* dashes, const std::function<void(const QPainterPath&, double)>* stamp,
                double start, double offset) {
  std::vector<float> shifted;
  TileTransform t = transform;
  if (offset != 0) {
    shifted = offsetRun(run, transform, closed, offset);
    run = shifted;
    t = TileTransform{};
  }
  QPainterPath own;
  QPainterPath& target = stamp ? own : *path;
  if (dashes) {
    dashRun(target, run, t, *dashes, closed, start);
  } else {
    addRun(target, run, t, closed);
  }
  if (stamp) (*stamp)(own, start);
}

void addLineRuns(QPainterPath* path, const PreparedFeature& feature, const TileTransform& transform,
                 const ClipRect* clip, double offset, const std::vector<double>* dashes,
                 const std::function<void(const QPainterPath&, double)>* stamp) {
  const bool closed = feature.type == PreparedGeomType::polygon;
  for (const auto& part : *feature.parts) {
    if (!clip) {
      addLineRun(path, part, transform, closed, dashes, stamp, 0, offset);
      continue;
    }
    const ClippedRuns runs = clipPolyline(part, *clip, closed);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      addLineRun(path, runs.runs[i], transform, runs.closed[i], dashes, stamp,
                 runs.startDistances[i] * transform.scale, offset);
    }
  }
}

}  // namespace

std::optional<double> lineBlurSigma(double h, double s) {
  const double sigma = std::sqrt(std::max(0.0, h * h - (1 / s) * (1 / s)) / 12);
  if (!(s * sigma >= 0.75) || !std::isfinite(sigma)) return std::nullopt;
  return sigma;
}

std::optional<LineStyle> lineStyle(LineThemeLayer& layer, const EvalContext& context, double s) {
  const double w = layer.width.eval(context);
  if (w <= 0) return std::nullopt;
  const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
  if (!(opacity > 0)) return std::nullopt;
  const Color color = withOpacity(layer.color.eval(context), opacity);
  if (color.a == 0) return std::nullopt;
  LineStyle style;
  style.width = w;
  style.gapWidth = layer.gapWidth.eval(context);
  const double blur = layer.blur ? layer.blur->eval(context) : 0;
  style.blur = blur > 0 ? blur : 0;
  const double miter = layer.miterLimit ? layer.miterLimit->eval(context) : 2;
  style.miterLimit = miter < 0 ? 0 : miter;
  style.offset = layer.offset ? layer.offset->eval(context) : 0;
  // Lengths the canvas cannot take skip the line instead of reaching it.
  if (!raster::drawable(w) || !raster::drawable(style.gapWidth) || !raster::drawable(style.blur) ||
      !raster::drawable(style.offset) || std::isnan(style.miterLimit)) {
    return std::nullopt;
  }
  Paint& paint = style.paint;
  paint.color = color;
  paint.style = PaintStyle::stroke;
  paint.strokeWidth = w;
  paint.cap = capOf(layer.cap.eval(context));
  paint.join = joinOf(layer.join.eval(context));
  paint.miterLimit = std::min(style.miterLimit, 1e6);
  if (style.blur > 0 && style.gapWidth <= 0) {
    const double f = style.blur + 1 / s;
    const double half = (w + 1 / s) / 2;
    const double h = std::min(f, half);
    paint.strokeWidth = w + 1 / s - h;
    paint.blurSigma = lineBlurSigma(h, s);
    if (f > half) paint.color.a *= half / f;
  }
  if (layer.dasharray) style.dasharray = layer.dasharray->eval(context);
  return style;
}

namespace raster {

bool paintLine(Canvas& canvas, LineThemeLayer& layer, const DisplayTileData& data, PatternResolver* resolver,
               double zoom, double s, FeatureSpan* span) {
  const QPointF translate = translateOf(layer.translate ? &*layer.translate : nullptr, zoom);
  std::optional<LineStyle> shared;
  const bool layerWideStyle = !layer.pattern && layerWide(layer.color) && layerWide(layer.width) &&
                              layerWide(layer.opacity) && layerWide(layer.gapWidth) && layerWide(layer.cap) &&
                              layerWide(layer.join) && layerWide(layer.offset) && layerWide(layer.blur) &&
                              layerWide(layer.miterLimit) && layerWide(layer.dasharray);
  if (layerWideStyle) {
    shared = lineStyle(layer, EvalContext(zoom, emptyMap(), u"", ExprValue()), s);
    if (!shared) return false;
  }
  const bool batching =
      shared && shared->paint.blurSigma && shared->paint.color.a >= 1 && !(shared->gapWidth > 0);
  QPainterPath batch;
  bool drew = false;
  raster::eachFeature(
      layer, data, std::nullopt, translate, zoom, layer.sortKey ? &*layer.sortKey : nullptr, batching ? nullptr : span,
      [&](const PreparedFeature& feature, const EvalContext& context, const TileTransform& transform,
          const ClipRect* clip) {
        if (feature.type == PreparedGeomType::point) return;
        if (layer.pattern && resolver) {
          const double w = layer.width.eval(context);
          if (!(w > 0) || !raster::drawable(w)) return;
          const double opacity = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
          if (!(opacity > 0)) return;
          const std::u16string& name = layer.pattern->eval(context);
          if (!name.empty()) {
            if (auto image = resolver->imageFor(utf16ToUtf8(name))) {
              const double offset = layer.offset ? layer.offset->eval(context) : 0;
              if (!raster::drawable(offset)) return;
              const std::function<void(const QPainterPath&, double)> stamp = [&](const QPainterPath& run,
                                                                                  double start) {
                if (stampLinePattern(canvas, run, *image, w, opacity, start)) drew = true;
              };
              addLineRuns(nullptr, feature, transform, clip, offset, nullptr, &stamp);
              return;
            }
          }
        }
        std::optional<LineStyle> own;
        if (!shared) {
          own = lineStyle(layer, context, s);
          if (!own) return;
        }
        const LineStyle& style = shared ? *shared : *own;
        std::vector<double> dashes;
        if (style.dasharray) {
          auto lengths = dashLengths(*style.dasharray, style.width, s);
          if (!lengths) return;
          dashes = std::move(*lengths);
        }
        QPainterPath single;
        QPainterPath& path = batching ? batch : single;
        addLineRuns(&path, feature, transform, clip, style.offset, dashes.empty() ? nullptr : &dashes, nullptr);
        if (style.gapWidth > 0) {
          drawCasing(canvas, path, style, s);
        } else if (!batching) {
          if (!strokeInBands(canvas, path, style.paint, s, span)) {
            drawStroke(canvas, path, style.paint);
          }
        }
        drew = true;
      });
  if (batching && drew) drawStroke(canvas, batch, shared->paint);
  return drew;
}

}  // namespace raster
}  // namespace tilevane
