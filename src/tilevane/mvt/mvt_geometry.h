#pragma once
// Turns a feature's command stream into kept parts with bounding box and ring
// areas, and brings polygon rings to one winding (first ring positive).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane {

// The command integer of a MoveTo of one point (command 1, count 1).
inline constexpr std::uint32_t kMvtMoveToOne = 9;

// Reads the feature's `count` command integers and writes the points of its
// kept parts to the layer's coordinate array `coords` from index `base` on
// (there is room for `count` floats there), appends the parts to `parts`
// and sets the feature's part range and bounding box. `bits` holds at least
// every bit set in the integers (their values or'ed, say). Returns how many
// floats it wrote: 0 when the feature is to be dropped (unknown type, empty
// or malformed stream, no part kept), `parts` then left as it was.
std::size_t decodeMvtGeometry(const std::uint32_t* commands, std::size_t count, std::uint32_t bits,
                              MvtFeature& feature, float* coords, std::size_t base, std::vector<MvtPart>& parts);

// The same for a point feature whose commands are {MoveTo(1), x, y}, with
// less work: one part of the one point.
std::size_t placeOnePoint(std::uint32_t x, std::uint32_t y, MvtFeature& feature, float* coords, std::size_t base,
                          std::vector<MvtPart>& parts);

}  // namespace tilevane
