#pragma once
// Stable label ids across tiles and zoom levels. Candidates that show the
// same label (equal continuity key) at nearly the same place on the earth get
// the same id whichever tile or zoom they come from; everything else gets a
// fresh id. Ids are 1..2^31 - 1 and are not handed out again until the
// counter wraps. UI thread only.
//
//   LabelIds ids = index.assign(tile.key, symbols, tile.ids);  // releases the old ids
//   index.release(tile.key, *tile.ids);                          // tile disposed
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "tilevane/core/tile_key.h"
#include "tilevane/label/placed_symbol.h"
#include "tilevane/label/symbol_instance.h"

namespace tilevane::labels {

class LabelIdentityIndex {
 public:
  static constexpr std::int32_t kMaxId = 2147483647;
  // A key's entries get a spatial index once it has more than this many.
  static constexpr std::size_t kCellIndexThreshold = 16;

  LabelIdentityIndex();
  ~LabelIdentityIndex();
  LabelIdentityIndex(const LabelIdentityIndex&) = delete;
  LabelIdentityIndex& operator=(const LabelIdentityIndex&) = delete;

  // One id per candidate, in order (the shared empty list for no
  // candidates); afterwards the tile holds exactly these ids.
  LabelIds assign(const TileKey& tileKey, const std::vector<SymbolInstance>& symbols,
                  std::span<const std::int32_t> previous);
  // The tile stops holding each id; unknown ids and ids the tile does not
  // hold are ignored; an id no tile holds any more is forgotten.
  void release(const TileKey& tileKey, std::span<const std::int32_t> ids);
  // Forgets every key and id; the counter and stamps keep counting.
  void clear();

  // The shared empty list.
  static const LabelIds& none();

  // For tests and checks: ids known, and whether the invariants hold.
  std::size_t idCount() const;
  bool invariantsHold() const;
  // The id the next fresh label would try first.
  std::int32_t nextId() const { return nextId_; }
  void setNextIdForTesting(std::int32_t id) { nextId_ = id; }

  struct Entry;
  struct KeyLabels;

 private:
  std::int32_t freshId();
  void releaseOne(const TileKey& tileKey, std::int32_t id);

  std::unordered_map<ContinuityKey, std::unique_ptr<KeyLabels>> byKey_;
  std::unordered_map<std::int32_t, Entry*> byId_;
  std::int32_t nextId_ = 1;
  std::int64_t assignStamp_ = 0;
  std::int64_t visitStamp_ = 0;
};

}  // namespace tilevane::labels
