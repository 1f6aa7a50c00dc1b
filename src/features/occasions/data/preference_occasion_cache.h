#pragma once
// The feed snapshot in the key-value store, under "occasions.snapshot.v2".
// update() decides from the stored snapshot and writes only when the change
// gives a different one; a failed write leaves the stored value as it was
// and throws OccasionCacheWriteError.
#include <functional>
#include <memory>
#include <stdexcept>

#include "features/occasions/data/occasion_cache_snapshot.h"

namespace orvanta {

class KeyValueStore;

class OccasionCacheWriteError : public std::runtime_error {
 public:
  OccasionCacheWriteError() : std::runtime_error("Could not save the occasion snapshot") {}
};

class PreferenceOccasionCache {
 public:
  static constexpr const char* kKey = "occasions.snapshot.v2";

  explicit PreferenceOccasionCache(std::shared_ptr<KeyValueStore> store) : store_(std::move(store)) {}

  // Nothing when absent or not of the stored shape.
  OccasionSnapshotRef readNow() const;
  // `change` maps the stored snapshot (or null) to the one to store; null or
  // the same object writes nothing.
  OccasionSnapshotRef update(const std::function<OccasionSnapshotRef(const OccasionSnapshotRef&)>& change);

 private:
  std::shared_ptr<KeyValueStore> store_;
};

}  // namespace orvanta
