#pragma once
// Turns a feature's command stream into kept parts with bounding box and ring
// areas, and brings polygon rings to one winding (first ring positive).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane {

// Reads the feature's `count` command integers and writes the points of its
// kept parts to the layer's coordinate array `coords` from index `base` on
// (there is room for `count` floats there), appends the parts to `parts`
// and sets the feature's part range and bounding box. `bits` holds at least
// every bit set in the integers (their values or'ed, say). Returns how many
// floats it wrote: 0 when the feature is to be dropped (unknown type, empty
// or malformed stream, no part kept), `parts` then left as it was.
std::size_t decodeMvtGeometry(const std::uint32_t* commands, std::size_t count, std::uint32_t bits,
                              MvtFeature& feature, float* coords, std::size_t base, std::vector<MvtPart>& parts);

}  // namespace tilevane
