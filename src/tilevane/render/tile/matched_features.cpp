/*
 * Finds which features of a source layer pass a style layer's filter and remembers the answer per
 * thread. MatchedFeatures::of asks the cache first, then resolved, which turns prepared indices
 * into a list, and runs the filter through match only when there is no prepared result. The lists
 * point into the source layer's own feature vector, so they can be read only while that layer
 * lives.
 */
#include "tilevane/render/tile/matched_features.h"

#include "tilevane/core/weak_side_table.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/conversions.h"

namespace tilevane {

namespace {

// Source layer, then style layer, to the matched list.
thread_local WeakSideTable<WeakSideTable<FeatureListPtr>> tMatched;

// Null means that nothing was prepared for this filter; an empty list is a real answer, that no
// feature passes, and does not lead to match.
FeatureListPtr resolved(const ThemeLayer& layer, const PreparedSourceLayer& sourceLayer) {
  if (!layer.filterId) return nullptr;
  const auto& results = sourceLayer.filterResults();
  auto it = results.find(*layer.filterId);
  if (it == results.end()) return nullptr;
  if (!it->second) return sourceLayer.allFeatures();
  auto list = std::make_shared<FeatureList>();
  const auto& features = sourceLayer.features();
  list->features.reserve(it->second->size());
  for (std::uint32_t index : *it->second) {
    // Results come from another thread's work on outside bytes: an index
    // that does not name a feature is dropped rather than read.
    if (index < features.size()) list->features.push_back(&features[index]);
  }
  return list;
}

FeatureListPtr match(const ThemeLayer& layer, const PreparedSourceLayer& sourceLayer, const TileKey& tileKey) {
  auto list = std::make_shared<FeatureList>();
  const auto& features = sourceLayer.features();
  for (const auto& f : features) {
    bool keep;
    // The geometry is fetched only for filters that read it.
    if (layer.readsGeometry) {
      const FeatureEvalContext context(0, f.properties, geometryTypeName(f.type), f.id,
                                       featureGeometry(tileKey, sourceLayer, f), std::nullopt);
      keep = layer.matches(context);
    } else {
      const EvalContext context(0, f.properties, geometryTypeName(f.type), f.id);
      keep = layer.matches(context);
    }
    if (keep) list->features.push_back(&f);
  }
  // Each feature is added at most once, so equal counts mean that all passed, and the shared list
  // keeps one identity for every such layer.
  if (list->features.size() == features.size()) return sourceLayer.allFeatures();
  return list;
}

}  // namespace

FeatureListPtr MatchedFeatures::of(const ThemeLayer& layer, const PreparedSourceLayer& sourceLayer, const TileKey& tileKey) {
  if (layer.filterReadsZoom) return nullptr;
  if (auto* byLayer = tMatched.find(sourceLayer.identity())) {
    if (auto* hit = byLayer->find(layer.identity())) return *hit;
  }
  FeatureListPtr answer = resolved(layer, sourceLayer);
  if (!answer) answer = match(layer, sourceLayer, tileKey);
  tMatched[sourceLayer.identity()].set(layer.identity(), answer);
  return answer;
}

}  // namespace tilevane
