/*
 * Collects the point features of a display tile into flat arrays of positions, weights and radii,
 * one HeatmapPoints for each heatmap layer in zoom range. Values that do not read the zoom are
 * evaluated once during layout. Those that do are left to perPassAt, which evaluates them for the
 * zoom of a pass and remembers the last result; for this the layout keeps the features and their
 * tile. Entry i of weights, radii, features and geometries belongs to the position pair at 2i.
 */
#include "tilevane/render/heatmap/heatmap_layouter.h"

#include "tilevane/render/tile/matched_features.h"

namespace tilevane {

namespace {

// One shared array for all records without points. The constructor also puts it in place of null
// positions, so positions_ is never null.
std::shared_ptr<const std::vector<float>> emptyFloats() {
  static const auto empty = std::make_shared<const std::vector<float>>();
  return empty;
}

// The property of every point, evaluated once per run of points of one
// feature.
std::shared_ptr<const std::vector<float>> evaluateAtLayout(DoubleProp& property,
                                                           const std::vector<const PreparedFeature*>& features,
                                                           const std::vector<std::shared_ptr<const FeatureGeometry>>* geometries,
                                                           double zoom) {
  auto out = std::make_shared<std::vector<float>>(features.size());
  const PreparedFeature* previous = nullptr;
  float value = 0;
  for (std::size_t i = 0; i < features.size(); ++i) {
    // Points of one feature follow each other, so comparing with the previous pointer is enough: a
    // multipoint of 100 points costs one evaluation.
    if (features[i] != previous) {
      previous = features[i];
      value = static_cast<float>(
          property.eval(heatmapContextOf(*features[i], geometries ? (*geometries)[i] : nullptr, zoom)));
    }
    (*out)[i] = value;
  }
  return out;
}

// Each early exit returns a record without points instead of null, so layout gets one entry for
// every layer it passes in.
HeatmapPointsPtr layoutLayer(const std::shared_ptr<HeatmapThemeLayer>& layer, const DisplayTileData& data,
                             double zoom) {
  HeatmapThemeLayer& l = *layer;
  const auto none = [&] {
    return std::make_shared<HeatmapPoints>(layer, emptyFloats(), nullptr, nullptr, nullptr, std::nullopt, std::nullopt);
  };
  if (!l.source || !l.sourceLayer) return none();
  const auto tileIt = data.sources.find(*l.source);
  if (tileIt == data.sources.end() || !tileIt->second) return none();
  const PreparedTilePtr& tile = tileIt->second;
  const PreparedSourceLayer* source = tile->layer(*l.sourceLayer);
  // A prepared tile deeper than the display tile is not a window onto it.
  if (!source || tile->key.z() > data.key.z()) return none();

  // The part of the source tile that the display tile covers, in source units. For the right half
  // of a tile with extent 4096 and size 0.5, x0 and span are 2048, and a point at x = 3072 lands
  // at 128 of 256.
  const TileFraction f = data.key.fractionOf(tile->key);
  const double extent = source->extent();
  const double x0 = f.left * extent, y0 = f.top * extent, span = f.size * extent;
  const double x1 = x0 + span, y1 = y0 + span;

  const FeatureListPtr matched = MatchedFeatures::of(l, *source, tile->key);
  const FeatureListPtr& candidates = matched ? matched : source->allFeatures();
  auto positions = std::make_shared<std::vector<float>>();
  std::vector<const PreparedFeature*> features;
  std::vector<std::shared_ptr<const FeatureGeometry>> geometries;
  for (const PreparedFeature* feature : candidates->features) {
    if (feature->type != PreparedGeomType::point) continue;
    // Rejects by bounding box before any geometry is built or filter run. The comparisons agree
    // with the half-open point test below, so no point that would pass is lost.
    if (feature->maxX < x0 || feature->minX >= x1 || feature->maxY < y0 || feature->minY >= y1) continue;
    std::shared_ptr<const FeatureGeometry> geometry;
    if (l.readsGeometry) geometry = featureGeometry(tile->key, *source, *feature);
    // With a matched list the filter is not run again. Without one, all features are candidates
    // and each is tested here at the layout zoom.
    if (!matched && !l.matches(heatmapContextOf(*feature, geometry, zoom))) continue;
    if (!feature->parts) continue;
    for (const auto& part : *feature->parts) {
      for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
        const double x = part[i], y = part[i + 1];
        // Left and top edges are included, right and bottom ones not. A point on the border of two
        // display tiles thus belongs to one of them; counted in both, it would double its density.
        if (!(x >= x0 && x < x1 && y >= y0 && y < y1)) continue;
        positions->push_back(static_cast<float>((x - x0) * 256 / span));
        positions->push_back(static_cast<float>((y - y0) * 256 / span));
        // One entry per point, not per feature, to stay in step with the position pairs.
        features.push_back(feature);
        if (l.readsGeometry) geometries.push_back(geometry);
      }
    }
  }
  const auto* geometryList = l.readsGeometry ? &geometries : nullptr;
  std::shared_ptr<const std::vector<float>> weights, radii;
  // Evaluated here only if the result holds for every zoom. Otherwise weights stays null, which
  // tells perPassAt to supply them.
  if (HeatmapPoints::perPass(l.weight) && !l.weightReadsZoom) {
    weights = evaluateAtLayout(l.weight, features, geometryList, zoom);
  }
  if (HeatmapPoints::perPass(l.radius) && !l.radiusReadsZoom) {
    radii = evaluateAtLayout(l.radius, features, geometryList, zoom);
  }
  const bool keep = (HeatmapPoints::perPass(l.weight) && l.weightReadsZoom) ||
                    (HeatmapPoints::perPass(l.radius) && l.radiusReadsZoom);
  std::optional<std::vector<const PreparedFeature*>> keptFeatures;
  std::optional<std::vector<std::shared_ptr<const FeatureGeometry>>> keptGeometries;
  // The moves must come after both evaluations above, which still read these lists. The features
  // are raw pointers, so the tile is handed on with them to keep them usable as long as the record
  // lives.
  if (keep) {
    keptFeatures = std::move(features);
    if (l.readsGeometry) keptGeometries = std::move(geometries);
  }
  return std::make_shared<HeatmapPoints>(layer, std::move(positions), std::move(weights), std::move(radii),
                                         keep ? tile : nullptr, std::move(keptFeatures), std::move(keptGeometries));
}

}  // namespace

HeatmapPoints::HeatmapPoints(std::shared_ptr<HeatmapThemeLayer> layer, Floats positions, Floats weights, Floats radii,
                             PreparedTilePtr tile, std::optional<std::vector<const PreparedFeature*>> features,
                             std::optional<std::vector<std::shared_ptr<const FeatureGeometry>>> geometries)
    : layer_(std::move(layer)),
      positions_(positions ? std::move(positions) : emptyFloats()),
      weights_(std::move(weights)),
      radii_(std::move(radii)),
      tile_(std::move(tile)),
      features_(std::move(features)),
      geometries_(std::move(geometries)) {}

// Counts what the layout stored, so the figure does not change when perPassAt later fills its
// arrays. 1000 points with weights and nothing else give 8000 + 4000 + 64 = 12064.
std::int64_t HeatmapPoints::byteSize() const {
  const auto size = [](const auto& v) { return static_cast<std::int64_t>(v ? v->size() : 0); };
  return 4 * size(positions_) + 4 * size(weights_) + 4 * size(radii_) + 8 * size(features_) + 8 * size(geometries_) +
         64;
}

// Returns null for a property the layout already evaluated or that needs no value per point. Only
// the last zoom is remembered, compared exactly, and a null result is remembered too. The call
// writes fields of the record without a lock, so calls on one record must not overlap.
std::pair<HeatmapPoints::Floats, HeatmapPoints::Floats> HeatmapPoints::perPassAt(double zoom) {
  if (passZoom_ && *passZoom_ == zoom) return {passWeights_, passRadii_};
  passZoom_ = zoom;
  const bool wantWeights = !weights_ && perPass(layer_->weight);
  const bool wantRadii = !radii_ && perPass(layer_->radius);
  passWeights_ = nullptr;
  passRadii_ = nullptr;
  // The layout keeps the features whenever a per-pass value is wanted;
  // without them there is nothing to evaluate.
  if ((!wantWeights && !wantRadii) || !features_) return {passWeights_, passRadii_};
  const std::size_t n = features_->size();
  std::shared_ptr<std::vector<float>> w, r;
  if (wantWeights) w = std::make_shared<std::vector<float>>(n);
  if (wantRadii) r = std::make_shared<std::vector<float>>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::shared_ptr<const FeatureGeometry> geometry =
        geometries_ && i < geometries_->size() ? (*geometries_)[i] : nullptr;
    // One context serves both properties of a point, and w or r is null when that property is not
    // wanted.
    const EvalContext context = heatmapContextOf(*(*features_)[i], geometry, zoom);
    if (w) (*w)[i] = static_cast<float>(layer_->weight.eval(context));
    if (r) (*r)[i] = static_cast<float>(layer_->radius.eval(context));
  }
  passWeights_ = std::move(w);
  passRadii_ = std::move(r);
  return {passWeights_, passRadii_};
}

bool HeatmapLayouter::any(const Theme& theme) {
  for (const auto& layer : theme.layers()) {
    if (layer && layer->type() == ThemeLayerType::heatmap) return true;
  }
  return false;
}

// Looks only for the source's key. The entry may still hold a null tile or the layer be out of
// zoom range; layout handles both.
bool HeatmapLayouter::hasSource(const Theme& theme, const DisplayTileData& data) {
  for (const auto& layer : theme.layers()) {
    if (layer && layer->type() == ThemeLayerType::heatmap && layer->source && data.sources.contains(*layer->source)) {
      return true;
    }
  }
  return false;
}

std::vector<HeatmapPointsPtr> HeatmapLayouter::layout(const DisplayTileData& data, const Theme& theme, double zoom) {
  std::vector<HeatmapPointsPtr> out;
  for (const auto& layer : theme.layers()) {
    if (!layer || layer->type() != ThemeLayerType::heatmap) continue;
    // A layer that begins within the next zoom level is laid out already: minzoom 10.5 passes at
    // zoom 10, as 10.5 < 11. maxzoom is exclusive, so 14 drops the layer at zoom 14.
    if (!(layer->minzoom < zoom + 1 && zoom < layer->maxzoom)) continue;
    // The new pointer shares ownership with the theme's layer while pointing at its heatmap type,
    // so the record keeps the layer alive. The type test above makes the cast valid.
    out.push_back(layoutLayer(std::shared_ptr<HeatmapThemeLayer>(layer, layer->as<HeatmapThemeLayer>()), data, zoom));
  }
  return out;
}

// Used for the filter, the layout values and the per-pass values alike, so all three see the same
// properties, geometry type and id.
EvalContext heatmapContextOf(const PreparedFeature& feature, const std::shared_ptr<const FeatureGeometry>& geometry,
                             double zoom) {
  if (geometry) {
    return FeatureEvalContext(zoom, feature.properties, geometryTypeName(feature.type), feature.id, geometry,
                              std::nullopt);
  }
  return EvalContext(zoom, feature.properties, geometryTypeName(feature.type), feature.id);
}

}  // namespace tilevane
