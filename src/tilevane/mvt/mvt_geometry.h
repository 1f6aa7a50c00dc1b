#pragma once
// Turns a feature's command stream into kept parts with bounding box and ring
// areas, and brings polygon rings to one winding (first ring positive).
#include <cstdint>
#include <vector>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane {

// Fills feature.geometry, ringAreas and the bounding box from `commands`.
// Returns false when the feature is to be dropped (unknown type, empty or
// malformed stream, no part kept).
bool decodeMvtGeometry(const std::vector<std::uint32_t>& commands, MvtFeature& feature);

// ½ Σ (x_i − x_{i+1})(y_i + y_{i+1}) over the closed ring of x, y pairs.
double mvtRingArea(const float* xy, std::size_t floatCount);

}  // namespace tilevane
