/*
 * Turns a tile's extruded polygons into lists per face for each style layer: height, base, colour
 * entry and bounds, plus values one zoom further where they depend on zoom. Results are cached per
 * thread by source layer, style layer and whole zoom, so polygons are evaluated only on a miss.
 * The lists run parallel, indexed by face; a face number is not a polygon number, because filtered
 * polygons get no face. Shading tables and skip masks are derived from a finished layout on
 * request.
 */
#include "tilevane/render/extrusion/extrusion_layouter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "tilevane/core/weak_side_table.h"
#include "tilevane/render/canvas/clamped_int.h"
#include "tilevane/render/tile/matched_features.h"

namespace tilevane {

namespace {

using ZoomLayouts = std::map<std::optional<std::int32_t>, ExtrusionLayoutPtr>;

// Source layer, then style layer, to the layouts by zoom key.
thread_local WeakSideTable<WeakSideTable<ZoomLayouts>> tLayouts;

std::uint32_t argbOf(const Color& c) {
  const auto byte = [](double v) { return static_cast<std::uint32_t>(clampedRound(v * 255, 0, 255)); };
  return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// If this holds, the layout is keyed by whole zoom; otherwise, unless the gradient varies, one
// layout serves all zooms.
bool readsZoom(const FillThemeLayer& layer) {
  return layer.heightReadsZoom || layer.baseReadsZoom || layer.colorReadsZoom || layer.filterReadsZoom;
}

}  // namespace

// Counts the lists plus a flat 64 bytes, without the shared mesh or the shading table. For 100
// faces, one palette entry and no optional lists that is 3012 + 64 = 3076.
std::int64_t ExtrusionLayout::byteSize() const {
  const auto n = [](const auto& v) { return static_cast<std::int64_t>(v.size()); };
  std::int64_t size = 4 * (n(faces) + n(heights) + n(bases)) + 2 * n(paletteIndex) + 4 * n(palette) + 4 * n(bounds);
  if (nextHeights) size += 4 * n(*nextHeights);
  if (nextBases) size += 4 * n(*nextBases);
  if (wallCovers) size += 4 * n(*wallCovers);
  return size + 64;
}

// Keeps the table of the last light only. A call with another light rewrites the same vector, so a
// reference taken earlier then shows the new shading. Each palette entry is three numbers: colour,
// lower key and upper key.
const std::vector<std::uint32_t>& ExtrusionLayout::tableFor(const ExtrusionLight& light) {
  if (tableLight_ && *tableLight_ == light) return table_;
  const std::size_t entries = palette.size() / 3;
  table_.assign(entries * ExtrusionShading::kTableStride, 0);
  for (std::size_t i = 0; i < entries; ++i) {
    ExtrusionShading::fill(table_, i * ExtrusionShading::kTableStride, palette[3 * i],
                           static_cast<std::uint8_t>(palette[3 * i + 1]), static_cast<std::uint8_t>(palette[3 * i + 2]),
                           light);
  }
  tableLight_ = light;
  return table_;
}

std::vector<std::uint8_t> ExtrusionLayout::keptUnder(const std::vector<std::uint8_t>& skip, int side) const {
  std::vector<std::uint8_t> kept(faces.size(), 1);
  if (side < 1 || skip.empty()) return kept;
  const double cell = extent / side;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    // The centre of the bounding box picks the cell, so a face is kept or dropped whole even when
    // it straddles cells. With extent 4096 and side 4, a centre of (1100, 2200) lands in column 1,
    // row 2, cell 9. Centres outside the tile count towards the nearest edge cell.
    const auto column = clampedFloor((bounds[4 * f] + bounds[4 * f + 2]) / 2 / cell, 0, side - 1);
    const auto row = clampedFloor((bounds[4 * f + 1] + bounds[4 * f + 3]) / 2 / cell, 0, side - 1);
    const auto at = static_cast<std::size_t>(row * side + column);
    if (at < skip.size() && skip[at] == 1) kept[f] = 0;
  }
  return kept;
}

ExtrusionLayers ExtrusionLayouter::layersOf(const Theme& theme) {
  ExtrusionLayers out;
  for (const auto& layer : theme.layers()) {
    auto* fill = layer ? layer->as<FillThemeLayer>() : nullptr;
    // The new pointer shares ownership with the theme's layer, so the layer outlives the theme's
    // own list if need be.
    if (fill && fill->extrusion && !fill->pattern) out.emplace_back(layer, fill);
  }
  return out;
}

// Negative input becomes 0 and infinity becomes the maximum, so the comparisons of bases and
// heights work on finite numbers.
double ExtrusionLayouter::metres(double value) {
  if (!(value >= 0)) return 0;  // NaN too
  return std::min(value, kMaxMetres);
}

// Returns nullopt when none of the given layers finds its source in the tile data, but an empty
// list when there are no layers or a source is there and yields no faces. A source counts as
// present even if the layer's zoom range excludes this zoom.
std::optional<std::vector<ExtrusionLayoutPtr>> ExtrusionLayouter::layout(const DisplayTileData& data,
                                                                         const ExtrusionLayers& layers, double zoom) {
  std::vector<ExtrusionLayoutPtr> out;
  if (layers.empty()) return out;
  bool sourcePresent = false;
  for (const auto& layer : layers) {
    if (!layer || !layer->source) continue;
    const auto tile = data.sources.find(*layer->source);
    if (tile == data.sources.end() || !tile->second) continue;
    sourcePresent = true;
    // The lower bound opens almost a zoom early: a minzoom of 15 passes at 14.1 but not at 14.0.
    // The upper bound is exclusive.
    if (!(layer->minzoom < zoom + 1 && zoom < layer->maxzoom)) continue;
    const PreparedSourceLayer* source = layer->sourceLayer ? tile->second->layer(*layer->sourceLayer) : nullptr;
    if (!source || !source->mesh()) continue;
    std::optional<std::int32_t> zoomKey;
    const bool gradientMoves = layer->verticalGradient && !layer->verticalGradient->isConstant();
    // Zoom 15.7 gets key 15 and is evaluated at exactly 15, so the cached values don't depend on
    // which fractional zoom asked first.
    if (readsZoom(*layer) || gradientMoves) zoomKey = static_cast<std::int32_t>(clampedFloor(zoom, -1000, 1000));
    ZoomLayouts& byZoom = tLayouts[source->identity()][layer->identity()];
    auto hit = byZoom.find(zoomKey);
    if (hit == byZoom.end()) {
      // Clearing drops only the cache's references; layouts already handed out stay alive through
      // their shared pointers.
      if (byZoom.size() >= kMaxZoomKeys) byZoom.clear();
      const double at = zoomKey ? static_cast<double>(*zoomKey) : zoom;
      hit = byZoom.emplace(zoomKey, layoutLayer(layer, tile->second->key, *source, source->mesh(), zoomKey, at))
                .first;
    }
    // Empty layouts stay cached too, which saves evaluating them again, but callers don't receive
    // them.
    if (!hit->second->faces.empty()) out.push_back(hit->second);
  }
  if (!sourcePresent) return std::nullopt;
  return out;
}

ExtrusionLayoutPtr ExtrusionLayouter::layoutLayer(const std::shared_ptr<FillThemeLayer>& layerPtr, const TileKey& key,
                                                  const PreparedSourceLayer& source, const ExtrusionMeshPtr& meshPtr,
                                                  std::optional<std::int32_t> zoomKey, double zoom) {
  FillThemeLayer& layer = *layerPtr;
  const ExtrusionMesh& mesh = *meshPtr;
  auto out = std::make_shared<ExtrusionLayout>();
  out->layer = layerPtr;
  out->key = key;
  out->extent = source.extent();
  out->mesh = meshPtr;
  out->zoomKey = zoomKey;

  const FeatureListPtr matched = MatchedFeatures::of(layer, source, key);
  std::unordered_set<const PreparedFeature*> matchedSet;
  // A set is needed only for a partial match. With no match list at all, the filter runs per
  // feature in the loop below.
  const bool useSet = matched && matched != source.allFeatures();
  if (useSet) matchedSet.insert(matched->features.begin(), matched->features.end());

  DoubleProp zero = DoubleProp::constant(0);
  DoubleProp& height = layer.height ? *layer.height : zero;
  DoubleProp& base = layer.base ? *layer.base : zero;
  const bool gradient =
      !layer.verticalGradient || layer.verticalGradient->eval(EvalContext(zoom, emptyMap(), u"", ExprValue()));
  const bool nextHeights = zoomKey && layer.heightReadsZoom;
  const bool nextBases = zoomKey && layer.baseReadsZoom;

  const std::size_t polygons = static_cast<std::size_t>(std::max(mesh.length(), 0));
  const auto& features = source.features();
  std::vector<float> nextHeightList, nextBaseList;
  std::map<std::uint32_t, std::map<std::uint32_t, std::size_t>> paletteOf;

  std::int64_t previousFeature = -1;
  bool keep = false;
  float h = 0, b = 0, h1 = 0, b1 = 0;
  std::size_t paletteEntry = 0;
  for (std::size_t p = 0; p < polygons; ++p) {
    const std::int32_t featureIndex = mesh.features[p];
    if (featureIndex < 0 || static_cast<std::size_t>(featureIndex) >= features.size() ||
        4 * p + 3 >= mesh.boundingBoxes.size()) {
      continue;
    }
    // Neighbouring polygons of one feature reuse its values, including a negative keep, so
    // expressions run once per run of polygons.
    if (featureIndex != previousFeature) {
      previousFeature = featureIndex;
      const PreparedFeature& feature = features[static_cast<std::size_t>(featureIndex)];
      keep = !useSet || matchedSet.contains(&feature);
      if (!keep) continue;
      const EvalContext context(zoom, feature.properties, geometryTypeName(feature.type), feature.id);
      if (!matched && !layer.matches(context)) {
        keep = false;
        continue;
      }
      h = static_cast<float>(metres(height.eval(context)));
      // The base is capped at the height, so a wall never has negative length: base 12 under
      // height 10 becomes 10.
      b = std::min(static_cast<float>(metres(base.eval(context))), h);
      if (nextHeights || nextBases) {
        const EvalContext next(zoom + 1, feature.properties, geometryTypeName(feature.type), feature.id);
        // A height that ignores zoom still caps the next base: with height 10, bases of 8 now and
        // 12 at the next zoom are stored as 8 and 10.
        h1 = nextHeights ? static_cast<float>(metres(height.eval(next))) : h;
        b1 = nextBases ? std::min(static_cast<float>(metres(base.eval(next))), h1) : std::min(b, h1);
      }
      const std::uint32_t colour = argbOf(layer.color.eval(context));
      const std::uint32_t lower = gradient ? ExtrusionShading::gradientKey(0, b, h) : ExtrusionShading::kNoGradient;
      const std::uint32_t upper = gradient ? ExtrusionShading::gradientKey(1, b, h) : ExtrusionShading::kNoGradient;
      auto& byKeys = paletteOf[colour];
      auto found = byKeys.find(lower * 256 + upper);
      // Features with the same colour and gradient keys share one entry. Keys 3 and 7 combine to 3
      // * 256 + 7 = 775, which stays unique as long as the upper key is below 256.
      if (found == byKeys.end()) {
        out->palette.insert(out->palette.end(), {colour, lower, upper});
        found = byKeys.emplace(lower * 256 + upper, out->palette.size() / 3 - 1).first;
      }
      paletteEntry = found->second;
      // The palette index is 16 bits: later colours beyond it are dropped.
      keep = paletteEntry < 65536;
    }
    if (!keep) continue;
    out->faces.push_back(static_cast<std::int32_t>(p));
    out->heights.push_back(h);
    out->bases.push_back(b);
    if (nextHeights) nextHeightList.push_back(h1);
    if (nextBases) nextBaseList.push_back(b1);
    out->paletteIndex.push_back(static_cast<std::uint16_t>(paletteEntry));
    out->bounds.insert(out->bounds.end(), mesh.boundingBoxes.begin() + static_cast<std::ptrdiff_t>(4 * p),
                       mesh.boundingBoxes.begin() + static_cast<std::ptrdiff_t>(4 * p + 4));
  }
  if (nextHeights) out->nextHeights = std::move(nextHeightList);
  if (nextBases) out->nextBases = std::move(nextBaseList);

  // Walls whose foot another face hides up to its height.
  if (!out->faces.empty() && !mesh.covers.empty()) {
    // Maps polygons back to faces, since the mesh lists covers by polygon; -1 marks a polygon
    // without a face, which can't hide anything.
    std::vector<std::int32_t> faceOf(polygons, -1);
    for (std::size_t f = 0; f < out->faces.size(); ++f) faceOf[static_cast<std::size_t>(out->faces[f])] = static_cast<std::int32_t>(f);
    const auto referenceBase = [&](std::size_t f) {
      return out->nextBases ? (out->bases[f] + (*out->nextBases)[f]) / 2 : out->bases[f];
    };
    const auto referenceHeight = [&](std::size_t f) {
      return out->nextHeights ? (out->heights[f] + (*out->nextHeights)[f]) / 2 : out->heights[f];
    };
    const auto walls = static_cast<std::size_t>(std::max(mesh.wallEdgeCount(), 0));
    for (std::size_t f = 0; f < out->faces.size(); ++f) {
      const auto p = static_cast<std::size_t>(out->faces[f]);
      if (p + 1 >= mesh.wallOffsets.size()) continue;
      const float ownBase = referenceBase(f);
      // Wall offsets count two per wall, so offsets 8 and 14 mean walls 4 to 6.
      const auto firstWall = static_cast<std::size_t>(std::max(mesh.wallOffsets[p], 0)) / 2;
      const auto endWall = std::min(static_cast<std::size_t>(std::max(mesh.wallOffsets[p + 1], 0)) / 2, walls);
      for (std::size_t w = firstWall; w < endWall && w + 1 < mesh.coverOffsets.size(); ++w) {
        std::int32_t winner = -1;
        float winnerHeight = 0;
        const auto from = static_cast<std::size_t>(std::max(mesh.coverOffsets[w], 0));
        const auto to = std::min(static_cast<std::size_t>(std::max(mesh.coverOffsets[w + 1], 0)), mesh.covers.size());
        for (std::size_t c = from; c < to; ++c) {
          const std::size_t polygon = mesh.covers[c];
          if (polygon >= polygons || faceOf[polygon] < 0) continue;
          const auto cover = static_cast<std::size_t>(faceOf[polygon]);
          // A cover that starts above the wall's foot leaves the foot visible. For a wall with
          // base 0, a cover from 0 to 5 qualifies, while one from 3 to 20 does not. Among those
          // that qualify the tallest wins, and the first one on a tie.
          if (referenceBase(cover) > ownBase) continue;
          const float coverHeight = referenceHeight(cover);
          if (coverHeight > ownBase && (winner < 0 || coverHeight > winnerHeight)) {
            winner = static_cast<std::int32_t>(cover);
            winnerHeight = coverHeight;
          }
        }
        if (winner < 0) continue;
        // Created at the first covered wall, so a layout without any has no list. It is indexed by
        // the mesh's wall number and holds face numbers, with -1 for uncovered walls.
        if (!out->wallCovers) out->wallCovers = std::vector<std::int32_t>(walls, -1);
        (*out->wallCovers)[w] = winner;
      }
    }
  }
  // The lists are final now and may sit in the cache for long, so spare capacity is given back.
  out->faces.shrink_to_fit();
  out->heights.shrink_to_fit();
  out->bases.shrink_to_fit();
  out->paletteIndex.shrink_to_fit();
  out->palette.shrink_to_fit();
  out->bounds.shrink_to_fit();
  return out;
}

}  // namespace tilevane
