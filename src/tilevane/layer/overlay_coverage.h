#pragma once
// Which part of a tile the viewport-wide overlays (heatmaps, perspective
// extrusions) still need from it while tiles of two zoom levels overlap: a
// coarser retained tile offers only the cells that no current tile draws,
// and a tile under a finer or coarser one that already draws is left out.
//
//   auto part = uncoveredPart(retained.key(), currentZoom - retained.key().z(), currentHasHeatmap);
//   if (part) offers.push_back({heatmap, key, part->side, part->skip});
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "tilevane/core/tile_key.h"

namespace tilevane {

// Keys by zoom, then row, then column.
struct TileKeyOrder {
  bool operator()(const TileKey& a, const TileKey& b) const {
    if (a.z() != b.z()) return a.z() < b.z();
    if (a.y() != b.y()) return a.y() < b.y();
    return a.x() < b.x();
  }
};
using TileKeySet = std::set<TileKey, TileKeyOrder>;

struct UncoveredPart {
  // Cells per side the tile is split into (1 = the whole tile).
  int side = 1;
  // side × side bytes, row-major, 1 = that cell is drawn by another tile;
  // null when no cell is.
  std::shared_ptr<const std::vector<std::uint8_t>> skip;

  bool operator==(const UncoveredPart& other) const {
    return side == other.side && ((!skip && !other.skip) || (skip && other.skip && *skip == *other.skip));
  }
};

// dz > 0: the key's descendants dz levels deeper, tested row by row (cell
// column + side·row); all covered → none, some → (2^dz, mask), none → (1, no
// mask). dz ≤ 0: the ancestor dz levels up; covered → none, else (1, no mask).
std::optional<UncoveredPart> uncoveredPart(const TileKey& key, std::int64_t dz,
                                           const std::function<bool(const TileKey&)>& covers);

// Among the zooms, the one nearest to z; on a tie the deeper one. None for no
// zooms.
std::optional<std::int64_t> nearestLevel(const std::set<std::int64_t>& zooms, std::int64_t z);

// A tile's part given the keys already offered for its layer: none when they
// hold the key or an ancestor; when they hold descendants within 3 levels,
// uncoveredPart at the depth of the last such descendant found (keys walked in
// order); otherwise the whole tile.
std::optional<UncoveredPart> uncoveredByKeys(const TileKey& key, const TileKeySet& covered);

}  // namespace tilevane
