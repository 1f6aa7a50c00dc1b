#pragma once
// Turns a feature's command stream into kept parts with bounding box and ring
// areas, and brings polygon rings to one winding (first ring positive).
#include <cstddef>
#include <cstdint>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane {

// Reads the feature's `count` command integers and appends its kept parts to
// `layer` (coords and parts), setting the feature's part range and bounding
// box. `bits` holds at least every bit set in the integers (their values
// or'ed, say). Returns false when the feature is to be dropped (unknown
// type, empty or malformed stream, no part kept), and the layer is left as
// it was.
bool decodeMvtGeometry(const std::uint32_t* commands, std::size_t count, std::uint32_t bits, MvtFeature& feature,
                       MvtLayer& layer);

}  // namespace tilevane
