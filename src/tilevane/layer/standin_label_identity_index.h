#pragma once
// Stand-in for the label subsystem's identity index until it lands: every
// candidate gets a fresh id (no continuity across tiles or zooms), and the
// index keeps which tile holds which id, so ids are released as tiles give
// them up.
#include <cstdint>
#include <map>
#include <set>

#include "tilevane/core/tile_key.h"
#include "tilevane/layer/overlay_coverage.h"
#include "tilevane/render/tile/tile_extras.h"

namespace tilevane::standin {

class LabelIdentityIndex {
 public:
  // Ids for the symbols (the shared empty list for none); the tile's previous
  // ids are released first.
  LabelIdsPtr assign(const TileKey& tile, const SymbolsPtr& symbols, const LabelIdsPtr& previous);
  // The tile stops holding these ids; an id no tile holds is forgotten.
  void release(const TileKey& tile, const LabelIds& ids);
  void clear();

  std::size_t idCount() const { return holders_.size(); }

 private:
  std::int32_t nextId_ = 1;
  std::map<std::int32_t, TileKeySet> holders_;
};

}  // namespace tilevane::standin
