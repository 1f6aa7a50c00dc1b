#pragma once
// Which features of a prepared source layer pass a style layer's filter,
// kept for as long as both objects live: a filter that does not read the
// zoom runs once per feature and layer, not once per frame. Results the
// preparation already resolved are taken without running anything.
//
// The cache belongs to the calling thread (the drawing thread); it takes no
// lock.
#include "tilevane/core/tile_key.h"
#include "tilevane/render/tile/prepared_tile.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class MatchedFeatures {
 public:
  // The features that pass, in source order (in the resolved order for
  // preparation results); the source layer's own list when all pass; nullptr
  // when the filter reads the zoom (the caller then filters per zoom). A
  // resolved index outside the layer's features is dropped. Exceptions of
  // the filter pass through and leave no entry.
  static FeatureListPtr of(const ThemeLayer& layer, const PreparedSourceLayer& sourceLayer, const TileKey& tileKey);
};

}  // namespace tilevane
