#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane {

// Decodes an (uncompressed) vector tile message. Throws MvtFormatError on
// malformed framing; malformed geometry only drops the feature or part.
MvtTile decodeMvt(std::span<const std::uint8_t> bytes);

// The same into `tile`, reusing the room its layers' arrays already have: a
// worker that decodes tile after tile keeps one tile for it, so the arrays
// (megabytes for a dense tile) are not taken from the system afresh and
// faulted in page by page each time, which costs more than the decoding.
// After a failure the contents of `tile` are unspecified.
void decodeMvtInto(std::span<const std::uint8_t> bytes, MvtTile& tile);

}  // namespace tilevane
