#include "features/occasions/data/preference_occasion_cache.h"

#include "core/storage/key_value_store.h"

namespace orvanta {

OccasionSnapshotRef PreferenceOccasionCache::readNow() const {
  const auto text = store_->getString(kKey);
  if (!text) return nullptr;
  return OccasionCacheSnapshot::fromStoredText(*text);
}

OccasionSnapshotRef PreferenceOccasionCache::update(
    const std::function<OccasionSnapshotRef(const OccasionSnapshotRef&)>& change) {
  const auto previousText = store_->getString(kKey);
  const OccasionSnapshotRef current = previousText ? OccasionCacheSnapshot::fromStoredText(*previousText) : nullptr;
  OccasionSnapshotRef next = change(current);
  if (!next || next == current) return current;
  if (!store_->setString(kKey, next->toStoredText())) {
    // The store keeps a failed value in memory; put the old one back so that
    // what is read next is what is on disk.
    if (previousText) {
      (void)store_->setString(kKey, *previousText);
    } else {
      (void)store_->remove(kKey);
    }
    throw OccasionCacheWriteError();
  }
  return next;
}

}  // namespace orvanta
