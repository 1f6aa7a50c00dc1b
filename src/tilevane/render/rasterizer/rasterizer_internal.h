#pragma once
// Internal: the feature walk and the layer painters of the tile rasterizer.
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/rasterizer/tile_transform.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/render/tile/geometry_clipper.h"
#include "tilevane/render/tile/matched_features.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class PatternResolver;

namespace raster {

// Features grown around the display tile by this many units still count as
// visible (wide strokes and offsets reach in from outside).
constexpr double kCullMargin = 64;

// Features of `list` ordered by their sort key (lower first, equal keys in
// source order, NaN last), cached per list, layer and zoom.
FeatureListPtr sortedFeatures(const FeatureListPtr& list, const ThemeLayer& layer, DoubleProp& sortKey, double zoom);

// A layer drawn over several steps, feature by feature: the walk passes over
// the features an earlier step visited and ends once `stop` says so. It asks
// after each feature it draws from the second on (the first follows the ask
// made before the layer), so every step draws at least one. The walk's
// order is the same at every step for the same tile data.
//
// A painter may also cut one large feature into pieces (a line stroked in
// bands of rows): it then draws the pieces from `skipPieces` on when it
// visits feature `skip`, asks `stop` before each piece after the first it
// draws, and on a stop sets `pieces` to the pieces drawn so far; that
// feature is where the next step resumes.
struct FeatureSpan {
  // Features visited by earlier steps.
  std::size_t skip = 0;
  // Pieces of feature `skip` drawn by earlier steps.
  std::size_t skipPieces = 0;
  const std::function<bool()>* stop = nullptr;
  // Set by the walk: the features visited so far, the skipped ones included,
  // and whether it ended before the last.
  std::size_t visited = 0;
  bool stopped = false;
  // Set by a painter that stopped inside the feature it was drawing: its
  // pieces drawn so far (never 0).
  std::size_t pieces = 0;

  // Where the feature being visited starts: past the pieces an earlier step
  // drew when it is the one that step stopped inside, else at its first.
  std::size_t firstPiece() const { return visited == skip + 1 ? skipPieces : 0; }
};

// Calls visit(feature, context, transform, clip) for every feature of the
// layer drawn in this display tile, in drawing order. `clip` is nullptr for
// features wholly inside the clip rectangle or when none applies. With a
// span, only the span's part of them.
template <typename Visit>
void eachFeature(ThemeLayer& layer, const DisplayTileData& data, std::optional<PreparedGeomType> type, QPointF offset,
                 double zoom, DoubleProp* sortKey, FeatureSpan* span, Visit&& visit) {
  if (!layer.source || !layer.sourceLayer) return;
  auto visitTile = [&](const PreparedTile& tile) {
    const PreparedSourceLayer* source = tile.layer(*layer.sourceLayer);
    if (!source) return;
    const double extent = source->extent();
    const TileTransform transform = TileTransform::forDisplay(data.key, tile.key, extent).translated(offset);
    const ClipRect window{(-kCullMargin - transform.dx) / transform.scale, (-kCullMargin - transform.dy) / transform.scale,
                          (256 + kCullMargin - transform.dx) / transform.scale,
                          (256 + kCullMargin - transform.dy) / transform.scale};
    const std::int64_t d = data.key.z() - tile.key.z();
    std::optional<ClipRect> clip;
    if (d < 0) {
      clip = ClipRect{0, 0, extent, extent};
    } else if (d >= 2) {
      clip = window;
    }
    FeatureListPtr matched = MatchedFeatures::of(layer, *source, tile.key);
    const bool filtered = matched != nullptr;
    FeatureListPtr list = filtered ? matched : source->allFeatures();
    if (sortKey && !sortKey->isConstant() && !sortKey->zoomOnly()) list = sortedFeatures(list, layer, *sortKey, zoom);
    for (const PreparedFeature* f : list->features) {
      if (span && span->stopped) return;
      if (type && f->type != *type) continue;
      if (f->maxX < window.left || f->minX > window.right || f->maxY < window.top || f->minY > window.bottom) continue;
      const std::u16string_view typeName = geometryTypeName(f->type);
      auto run = [&](const EvalContext& context) {
        if (!filtered && !layer.matches(context)) return;
        const bool inside = clip && f->minX >= clip->left && f->maxX <= clip->right && f->minY >= clip->top &&
                            f->maxY <= clip->bottom;
        if (span && span->visited++ < span->skip) return;
        visit(*f, context, transform, clip && !inside ? &*clip : nullptr);
        if (span && span->pieces > 0) {
          span->stopped = true;
        } else if (span && span->stop && span->visited - span->skip >= 2 && (*span->stop)()) {
          span->stopped = true;
        }
      };
      if (layer.readsGeometry) {
        run(FeatureEvalContext(zoom, f->properties, typeName, f->id, featureGeometry(tile.key, *source, *f),
                               std::nullopt));
      } else {
        run(EvalContext(zoom, f->properties, typeName, f->id));
      }
    }
  };
  if (auto it = data.sources.find(*layer.source); it != data.sources.end() && it->second) {
    visitTile(*it->second);
  } else if (auto d = data.descendantSources.find(*layer.source); d != data.descendantSources.end()) {
    for (const auto& tile : d->second) {
      if (span && span->stopped) return;
      if (tile) visitTile(*tile);
    }
  }
}

template <typename Visit>
void eachFeature(ThemeLayer& layer, const DisplayTileData& data, std::optional<PreparedGeomType> type, QPointF offset,
                 double zoom, DoubleProp* sortKey, Visit&& visit) {
  eachFeature(layer, data, type, offset, zoom, sortKey, nullptr, std::forward<Visit>(visit));
}

// Widths, radii, offsets and blur beyond 16 tile sides (or not finite) are
// not drawn: no map style means them, and stroking or blurring shapes that
// large makes the canvas work for seconds on one feature. Such a feature is
// skipped. (Dash lengths are clamped to the same 4096.)
constexpr double kMaxDrawableLength = 4096;
inline bool drawable(double v) { return std::isfinite(v) && std::abs(v) <= kMaxDrawableLength; }

bool paintBackground(Canvas& canvas, BackgroundThemeLayer& layer, const TileKey& key, const EvalContext& layerContext,
                     PatternResolver* resolver);
// Fill and line layers draw feature by feature and take a span (nullptr for
// all the features); a layer that must be drawn in one piece (a flat
// extrusion with a group opacity, blurred lines drawn as one path) ignores
// it. A flat extrusion of one colour counts its groups of footprints that
// may touch as the span's features.
bool paintFill(Canvas& canvas, FillThemeLayer& layer, const DisplayTileData& data, PatternResolver* resolver,
               double zoom, double pixelScale, FeatureSpan* span = nullptr);
bool paintExtrusion(Canvas& canvas, FillThemeLayer& layer, const DisplayTileData& data, PatternResolver* resolver,
                    double zoom, double pixelScale, FeatureSpan* span = nullptr);
bool paintLine(Canvas& canvas, LineThemeLayer& layer, const DisplayTileData& data, PatternResolver* resolver,
               double zoom, double pixelScale, FeatureSpan* span = nullptr);
bool paintCircle(Canvas& canvas, CircleThemeLayer& layer, const DisplayTileData& data, double zoom, double pixelScale);
bool paintRaster(Canvas& canvas, RasterThemeLayer& layer, const DisplayTileData& data, const EvalContext& layerContext);

}  // namespace raster
}  // namespace tilevane
