#pragma once
// Stand-in for the tile preparation of the map layer until it exists: turns
// a decoded vector tile into a PreparedTile with every layer and every
// property and no filter results (the matcher then runs the filters itself).
// Features of unknown geometry type and layers left without features are
// dropped, as a prepared tile never holds empty layers.
#include <optional>
#include <string>

#include "tilevane/mvt/mvt_tile.h"
#include "tilevane/render/tile/prepared_tile.h"

namespace tilevane {

// `promoteId`: the property whose value becomes the feature id (true and
// false read as 1 and 0, other kinds as no id); without it the tile's id is
// used, 0 meaning none.
PreparedTilePtr standinPrepareTile(const MvtTile& tile, const TileKey& key,
                                   const std::optional<std::string>& promoteId = std::nullopt);

// One tile value as a style value (integers stay integers).
ExprValue standinStyleValue(const MvtValue& value);

}  // namespace tilevane
