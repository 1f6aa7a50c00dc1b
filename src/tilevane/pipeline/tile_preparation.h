#pragma once
// Tile preparation: one vector tile's bytes become a PreparedTile holding only
// what the style needs: the wanted source layers with the wanted property
// keys, feature ids promoted from a property where the style asks, the
// style's filters resolved per feature in advance, and extrusion meshes for
// the layers that need them, plus an estimate of the memory it all takes.
//
// Runs on a preparation worker (or on the UI thread in the fall-back mode);
// pure apart from the decoder's own scratch memory.
//
// Errors: bytes that start like gzip but do not inflate (GunzipError) and a
// malformed tile message (MvtFormatError) fail the whole tile. A layer with an
// extent outside 1..2^30 is left out. A filter missing from `filters` leaves
// no entry, so drawing evaluates it itself.
#include <cstdint>
#include <span>
#include <vector>

#include "tilevane/pipeline/compiled_filters.h"
#include "tilevane/pipeline/prepare_input.h"
#include "tilevane/mvt/mvt_tile.h"
#include "tilevane/render/tile/prepared_tile.h"

namespace tilevane {

// Size estimate of a prepared tile before its layers: the size of a tile
// without layers.
inline constexpr std::int64_t kPreparedTileBaseSize = 128;

// `filters`: the worker's compiled filters, or nullptr (the fall-back mode
// resolves none).
PreparedTilePtr prepareTileSync(const PrepareInput& input, const CompiledFilters* filters = nullptr);

// The same for a tile already decoded (input.bytes is not read).
PreparedTilePtr prepareDecodedTile(const MvtTile& tile, const PrepareInput& input,
                                   const CompiledFilters* filters = nullptr);

// Every layer of a decoded tile with every property and no filter results:
// the form tests, tools and benchmarks of the painters draw.
PreparedTilePtr prepareEveryLayer(const MvtTile& tile, const TileKey& key);

// The bytes inflated when they start with the gzip signature (1F 8B), else the
// bytes as they are (no copy).
std::shared_ptr<const std::vector<std::uint8_t>> maybeGunzip(std::shared_ptr<const std::vector<std::uint8_t>> bytes);

// One tile value as a style value (integers stay integers).
ExprValue styleValueOf(const MvtValue& value);

// A filter result read as a match: true, a number other than 0 and NaN, a
// non-empty text, or any other value that is not null (a list, a map).
bool filterMatches(const ExprValue& value);

}  // namespace tilevane
