#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane {

// Decodes an (uncompressed) vector tile message. Throws MvtFormatError on
// malformed framing; malformed geometry only drops the feature or part.
MvtTile decodeMvt(std::span<const std::uint8_t> bytes);

}  // namespace tilevane
