/*
 * Hands out label ids tile by tile and records in holders_ which tiles hold each one, dropping an
 * id with its last holder.
 */
#include "tilevane/layer/standin_label_identity_index.h"

#include "tilevane/layer/standin_label_symbols.h"

namespace tilevane::standin {

LabelIdsPtr LabelIdentityIndex::assign(const TileKey& tile, const SymbolsPtr& symbols, const LabelIdsPtr& previous) {
  if (previous) release(tile, *previous);
  if (!symbols || symbols->empty()) return emptyLabelIds();
  auto ids = std::make_shared<LabelIds>();
  ids->reserve(symbols->size());
  for (std::size_t i = 0; i < symbols->size(); ++i) {
    const std::int32_t id = nextId_;
    // Wraps to 1 before the increment could overflow, so 0 is never handed out.
    nextId_ = nextId_ == 2147483647 ? 1 : nextId_ + 1;
    holders_[id].insert(tile);
    ids->push_back(id);
  }
  return ids;
}

void LabelIdentityIndex::release(const TileKey& tile, const LabelIds& ids) {
  for (std::int32_t id : ids) {
    auto it = holders_.find(id);
    if (it == holders_.end()) continue;
    it->second.erase(tile);
    if (it->second.empty()) holders_.erase(it);
  }
}

// nextId_ carries on, so numbering does not restart at 1 after a clear.
void LabelIdentityIndex::clear() { holders_.clear(); }

}  // namespace tilevane::standin
