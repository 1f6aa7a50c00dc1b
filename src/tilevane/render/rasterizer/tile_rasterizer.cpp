/*
 * Paints a theme's layers for one tile in theme order, either into a recorded picture or straight
 * onto a canvas, and hands back the position at which it stopped. Both ways run through
 * drawSliceOn, which sets the clip and scale, and then paintLayers, which picks a painter by layer
 * type and asks the yield callback when to stop. The caller passes the returned position in again
 * to go on. Recorded pictures are joined by compose and turned into pixels by toImage. The sort
 * cache and the statistics are thread_local, so work on another thread neither sees nor disturbs
 * them.
 */
#include "tilevane/render/rasterizer/tile_rasterizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>

#include "tilevane/core/weak_side_table.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/hillshade/hillshade_renderer.h"
#include "tilevane/render/rasterizer/rasterizer_internal.h"

namespace tilevane {

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t microsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// One order per list and layer: a new zoom overwrites the old entry. The NaN default equals no
// zoom, so an entry not yet filled can't count as a hit.
struct SortEntry {
  FeatureListPtr list;
  double zoom = std::numeric_limits<double>::quiet_NaN();
};

// Feature list, then style layer, to the order last computed.
thread_local WeakSideTable<WeakSideTable<SortEntry>> tSorted;

// -0 before +0, NaN after every number.
bool totalLess(double a, double b) {
  // NaN is less than nothing, not even another NaN, so NaNs tie. A plain < would make NaN tie with
  // every number and break the strict weak order std::sort needs.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  // The two zeros compare equal with ==, so the sign bit decides between them.
  if (a == b) return std::signbit(a) && !std::signbit(b);
  return a < b;
}

// The resume position as layer, feature in it and piece of that feature; the last two are 0 when
// the run stopped between layers.
struct LayersDrawn {
  int nextLayer = 0;
  // Features of nextLayer already drawn (a layer stopped part way).
  std::size_t nextFeature = 0;
  // Pieces of the next feature already drawn (a feature stopped part way).
  std::size_t nextPiece = 0;
  bool drew = false;
};

// Draws the layers [start, end) and reports where it stopped and whether it
// drew anything. With `byFeature`, a fill or line layer may also stop
// between two of its features or inside a large one (and `startFeature` of
// the start layer's features and `startPiece` pieces of the next one were
// drawn before).
LayersDrawn paintLayers(Canvas& canvas, const DisplayTileData& data, int start, std::size_t startFeature,
                        std::size_t startPiece, int end, bool flatExtrusions,
                        const TileRasterizer::YieldCallback& yield, bool byFeature, double pixelScale, double zoom,
                        PatternResolver* resolver, const Theme& theme) {
  const EvalContext layerContext(zoom, emptyMap(), u"", ExprValue());
  const auto& layers = theme.layers();
  const int last = std::min<int>(end, static_cast<int>(layers.size()));
  bool drew = false;
  bool drawnOne = false;
  for (int i = std::max(0, start); i < last; ++i) {
    ThemeLayer& layer = *layers[static_cast<std::size_t>(i)];
    const ThemeLayerType type = layer.type();
    // Skipped layers leave drawnOne unset, so they don't count as the slice's progress.
    if (type == ThemeLayerType::symbol || type == ThemeLayerType::heatmap) continue;
    // Extruded fills are painted here only when asked for flat or when they have a pattern.
    if (auto* fill = layer.as<FillThemeLayer>(); fill && !flatExtrusions && fill->extrusion && !fill->pattern) continue;
    if (!layer.visibleAt(zoom)) continue;
    // Asked only once a layer has been finished in this call, so that a yield that is always true
    // still moves on by a layer. Layer i is untouched here, hence the zero feature and piece.
    if (drawnOne && yield && yield()) return {i, 0, 0, drew};
    const auto started = Clock::now();
    raster::FeatureSpan span;
    // The offsets belong to the start layer alone; later layers begin at their first feature.
    span.skip = i == start ? startFeature : 0;
    span.skipPieces = i == start ? startPiece : 0;
    span.stop = yield ? &yield : nullptr;
    // Without a span the line and fill painters get no place to stop at, so the layer is drawn
    // whole.
    raster::FeatureSpan* const spanOrNone = byFeature ? &span : nullptr;
    bool painted = false;
    switch (type) {
      case ThemeLayerType::circle:
        painted = raster::paintCircle(canvas, *layer.as<CircleThemeLayer>(), data, zoom, pixelScale);
        break;
      case ThemeLayerType::hillshade:
        painted = HillshadeRenderer::paint(canvas, *layer.as<HillshadeThemeLayer>(), data, layerContext, pixelScale);
        break;
      case ThemeLayerType::raster:
        painted = raster::paintRaster(canvas, *layer.as<RasterThemeLayer>(), data, layerContext);
        break;
      case ThemeLayerType::line:
        painted = raster::paintLine(canvas, *layer.as<LineThemeLayer>(), data, resolver, zoom, pixelScale, spanOrNone);
        break;
      case ThemeLayerType::fill:
        painted = raster::paintFill(canvas, *layer.as<FillThemeLayer>(), data, resolver, zoom, pixelScale, spanOrNone);
        break;
      case ThemeLayerType::background:
        painted = raster::paintBackground(canvas, *layer.as<BackgroundThemeLayer>(), data.key, layerContext, resolver);
        break;
      default:
        break;
    }
    drew = drew || painted;
    TileRasterizer::stats().layerMicros[layer.id] += microsSince(started);
    // The visited count includes the feature stopped in: visited 5 with 3 pieces drawn resumes at
    // feature 4, piece 3, while visited 5 with no pieces resumes at feature 5.
    if (span.stopped) {
      // Stopped inside a feature: the next step begins with that feature.
      if (span.pieces > 0) return {i, span.visited - 1, span.pieces, drew};
      return {i, span.visited, 0, drew};
    }
    drawnOne = true;
  }
  // Returns the end asked for, not the clamped one: with 7 layers and end 10 the result is 10, so
  // a caller looping until it reaches its end index stops.
  return {std::max(end, start), 0, 0, drew};
}

}  // namespace

namespace raster {

// Orders a copy of the list by sort key and caches it by list and layer identity. The key property
// is not part of the cache key, so a layer must pass the same one each time.
FeatureListPtr sortedFeatures(const FeatureListPtr& list, const ThemeLayer& layer, DoubleProp& sortKey, double zoom) {
  auto& byLayer = tSorted[list->identity];
  if (SortEntry* hit = byLayer.find(layer.identity()); hit && hit->zoom == zoom && hit->list) return hit->list;
  const auto& features = list->features;
  // Keys are evaluated once per feature up front, not again in each comparison.
  std::vector<double> keys(features.size());
  for (std::size_t i = 0; i < features.size(); ++i) {
    const PreparedFeature& f = *features[i];
    keys[i] = sortKey.eval(EvalContext(zoom, f.properties, geometryTypeName(f.type), f.id));
  }
  std::vector<std::size_t> order(features.size());
  std::iota(order.begin(), order.end(), 0);
  // std::sort is not stable, so equal keys fall back to the index and keep the list's order: keys
  // 2, 1, NaN, 1 give the order 1, 3, 0, 2.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (totalLess(keys[a], keys[b])) return true;
    if (totalLess(keys[b], keys[a])) return false;
    return a < b;
  });
  auto sorted = std::make_shared<FeatureList>();
  sorted->features.reserve(order.size());
  for (std::size_t i : order) sorted->features.push_back(features[i]);
  byLayer.set(layer.identity(), SortEntry{sorted, zoom});
  return sorted;
}

}  // namespace raster

RasterizerStats& TileRasterizer::stats() {
  thread_local RasterizerStats stats;
  return stats;
}

namespace {

// One slice's drawing on `canvas`: the tile's clip and pixel scale, then the
// layers.
LayersDrawn drawSliceOn(Canvas& canvas, const DisplayTileData& data, int endLayer, bool flatExtrusions, int startLayer,
                        std::size_t startFeature, std::size_t startPiece, const TileRasterizer::YieldCallback& yield,
                        bool byFeature, PatternResolver* resolver, double ratio, double zoom, const Theme& theme) {
  if (startLayer == 0) ++TileRasterizer::stats().tilesStarted;
  ++TileRasterizer::stats().slicesRecorded;
  // The clip is in pixels and so must come before the scale. At ratio 1.1 the side is ceil(281.6)
  // = 282 pixels and the scale 282 / 256, so 256 units fill the image exactly.
  const double c = tilePixelSize(ratio);
  canvas.clipRect(QRectF(0, 0, c, c));
  const double scale = pixelScaleFor(ratio);
  canvas.scale(scale, scale);
  return paintLayers(canvas, data, startLayer, startFeature, startPiece, endLayer, flatExtrusions, yield, byFeature,
                     scale, zoom, resolver, theme);
}

// Adds the time on leaving the scope, so early returns are counted too.
struct AddTime {
  Clock::time_point started = Clock::now();
  ~AddTime() { TileRasterizer::stats().micros += microsSince(started); }
};

}  // namespace

// A SliceResult has no room for a feature position, so recording starts at feature 0 and stops
// only between layers.
SliceResult TileRasterizer::recordSlice(const DisplayTileData& data, int endLayer, bool flatExtrusions, int startLayer,
                                        const YieldCallback& yield, PatternResolver* resolver, double ratio,
                                        double zoom, const Theme& theme) {
  const AddTime addTime;
  PictureRecorder recorder;
  const LayersDrawn drawn =
      drawSliceOn(recorder, data, endLayer, flatExtrusions, startLayer, 0, 0, yield, false, resolver, ratio, zoom,
                  theme);
  if (!drawn.drew) return SliceResult{drawn.nextLayer, nullptr};
  return SliceResult{drawn.nextLayer, recorder.finish()};
}

DrawnSlice TileRasterizer::drawSlice(Canvas& canvas, const DisplayTileData& data, int endLayer, bool flatExtrusions,
                                     int startLayer, std::size_t startFeature, std::size_t startPiece,
                                     const YieldCallback& yield, PatternResolver* resolver, double ratio, double zoom,
                                     const Theme& theme) {
  const AddTime addTime;
  // Undoes the slice's clip and scale afterwards; otherwise the next slice on this canvas would
  // scale twice, 1.5 becoming 2.25.
  canvas.save();
  const LayersDrawn drawn = drawSliceOn(canvas, data, endLayer, flatExtrusions, startLayer, startFeature, startPiece,
                                        yield, true, resolver, ratio, zoom, theme);
  canvas.restore();
  return DrawnSlice{drawn.nextLayer, drawn.nextFeature, drawn.nextPiece, drawn.drew};
}

// QImage leaves new pixels uninitialised, so the clear is needed before anything is blended on
// them.
QImage TileRasterizer::blankImage(double ratio) {
  const int size = tilePixelSize(ratio);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  clearToTransparent(image);
  return image;
}

// Order matters: later pictures are drawn over earlier ones. A single picture is passed on without
// a wrapper.
PicturePtr TileRasterizer::compose(std::vector<PicturePtr> pictures) {
  const auto started = Clock::now();
  PicturePtr out;
  if (pictures.size() == 1) {
    out = std::move(pictures.front());
  } else if (!pictures.empty()) {
    std::vector<DrawCommand> commands;
    commands.reserve(pictures.size());
    for (auto& p : pictures) commands.emplace_back(cmd::DrawPicture{std::move(p)});
    out = std::make_shared<Picture>(std::move(commands));
  }
  stats().micros += microsSince(started);
  return out;
}

QImage TileRasterizer::toImage(const PicturePtr& picture, double ratio) {
  const AddTime addTime;
  QImage image = blankImage(ratio);
  // No scale is set here, since each recorded slice carries its own clip and scale.
  if (picture) {
    RasterCanvas canvas(image);
    canvas.drawPicture(picture);
  }
  return image;
}

}  // namespace tilevane
