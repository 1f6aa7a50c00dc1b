#pragma once
// Searches for substitute content among a tile's ancestors and descendants
// while the tile itself is still loading. `lookup` maps a key to an optional
// value and must not block.
#include <optional>
#include <vector>

#include "tilevane/core/tile_key.h"

namespace tilevane {

// The key itself, then up to five ancestors, never below minZoom or zoom 0.
template <typename Lookup>
auto findWithAncestors(const TileKey& key, std::int64_t minZoom, Lookup&& lookup) -> decltype(lookup(key)) {
  TileKey probe = key;
  for (int i = 0; i < 6; ++i) {
    if (auto found = lookup(probe)) return found;
    if (probe.z() <= 0 || probe.z() <= minZoom) break;
    probe = probe.ancestorAt(probe.z() - 1);
  }
  return {};
}

namespace detail {

template <typename Value, typename Lookup>
void visitDescendants(const TileKey& key, int depth, std::int64_t maxZoom, Lookup& lookup, std::vector<Value>& out) {
  if (depth == 0 || key.z() >= maxZoom) return;
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const TileKey child(key.z() + 1, key.x() * 2 + dx, key.y() * 2 + dy);
      if (auto found = lookup(child)) {
        out.push_back(std::move(*found));
      } else {
        visitDescendants<Value>(child, depth - 1, maxZoom, lookup, out);
      }
    }
  }
}

}  // namespace detail

// Children and grandchildren found by a depth-first walk; a found child is not
// expanded. The result may cover only part of the key's area.
template <typename Lookup>
auto findDescendants(const TileKey& key, std::int64_t maxZoom, Lookup&& lookup) {
  using Value = typename std::decay_t<decltype(lookup(key))>::value_type;
  std::vector<Value> out;
  detail::visitDescendants<Value>(key, 2, maxZoom, lookup, out);
  return out;
}

}  // namespace tilevane
