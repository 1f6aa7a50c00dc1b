/*
 * Decides from tile keys alone whether a tile still has something to draw beside tiles of other
 * zoom levels, and which of its cells to leave out. An empty optional means the tile is fully
 * covered and can be dropped, while a part without a mask means it is drawn whole. uncoveredByKeys
 * only finds the depth to test and leaves building the mask to uncoveredPart.
 */
#include "tilevane/layer/overlay_coverage.h"

#include <cstdlib>

namespace tilevane {

namespace {

// Deeper than this, a coarse tile's cells would outnumber what masks are for.
constexpr std::int64_t kMaxDepth = 3;

}  // namespace

std::optional<UncoveredPart> uncoveredPart(const TileKey& key, std::int64_t dz,
                                           const std::function<bool(const TileKey&)>& covers) {
  if (dz <= 0) {
    const std::int64_t z = key.z() + dz;
    // There is no ancestor above zoom 0, so nothing can cover the tile: a key at zoom 1 with dz -2
    // gives z = -1.
    if (z < 0) return UncoveredPart{};
    if (covers(key.ancestorAt(z))) return std::nullopt;
    return UncoveredPart{};
  }
  const std::int64_t n = std::int64_t{1} << dz;
  auto mask = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(n * n), 0);
  std::int64_t marked = 0;
  for (std::int64_t row = 0; row < n; ++row) {
    for (std::int64_t column = 0; column < n; ++column) {
      // With dz = 2, n is 4, so a key at x = 5 has its children in columns 20 to 23.
      const TileKey child(key.z() + dz, key.x() * n + column, key.y() * n + row);
      if (covers(child)) {
        (*mask)[static_cast<std::size_t>(column + n * row)] = 1;
        ++marked;
      }
    }
  }
  if (marked == n * n) return std::nullopt;
  if (marked == 0) return UncoveredPart{};
  return UncoveredPart{static_cast<int>(n), std::move(mask)};
}

std::optional<std::int64_t> nearestLevel(const std::set<std::int64_t>& zooms, std::int64_t z) {
  std::optional<std::int64_t> best;
  for (std::int64_t level : zooms) {
    const auto distance = std::llabs(level - z);
    // For z = 10 and levels {9, 11}, 9 is taken first and 11 then replaces it on the tie.
    if (!best || distance < std::llabs(*best - z) || (distance == std::llabs(*best - z) && level > *best)) {
      best = level;
    }
  }
  return best;
}

std::optional<UncoveredPart> uncoveredByKeys(const TileKey& key, const TileKeySet& covered) {
  std::optional<std::int64_t> descendantDepth;
  for (const TileKey& other : covered) {
    if (other.z() <= key.z()) {
      if (key.ancestorAt(other.z()) == other) return std::nullopt;
      continue;
    }
    const std::int64_t dz = other.z() - key.z();
    // Keys ascend by zoom, so a deeper match overwrites a shallower one.
    if (dz <= kMaxDepth && other.ancestorAt(key.z()) == key) descendantDepth = dz;
  }
  if (!descendantDepth) return UncoveredPart{};
  return uncoveredPart(key, *descendantDepth,
                       [&covered](const TileKey& child) { return covered.count(child) != 0; });
}

}  // namespace tilevane
