#pragma once
// One tile preparation job: the tile's address and bytes as the source gave
// them, and what of the tile the style needs. Built by the tile store, handed
// to a preparation worker whole, never changed afterwards.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tilevane {

struct PrepareInput {
  // Property keys of one source layer: none for every key; an empty set keeps
  // no property at all.
  using KeySet = std::optional<std::set<std::string>>;

  std::int64_t z = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
  // Possibly gzip-compressed.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  // Source layers to prepare; layers absent here are left out.
  std::map<std::string, KeySet> wanted;
  // Source layer to the property whose value becomes the feature id.
  std::map<std::string, std::string> promoteIds;
  // Source layer to the filters (interned ids) to resolve in advance; none
  // when no filter is resolved for this tile.
  std::optional<std::map<std::string, std::vector<std::int32_t>>> filterIds;
  // Source layers that get an extrusion mesh.
  std::set<std::string> extrusionLayers;
};

using PrepareInputPtr = std::shared_ptr<const PrepareInput>;

}  // namespace tilevane
