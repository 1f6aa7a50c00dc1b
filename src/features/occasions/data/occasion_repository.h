#pragma once
// Fetches the occasions feed conditionally, validates it whole, keeps it as a
// snapshot in the key-value store, and always has something to give: the
// last good snapshot, a snapshot of the older storage layout (migrated once),
// or the file delivered with the program. Nothing here throws to its
// callers: refresh() turns every failure into `failed` with the cached feed.
//
//   auto repository = scope.read(occasionRepositoryProvider);
//   OccasionFeedRef shown = repository->loadCached();         // synchronous
//   OccasionRefreshOutcome outcome = co_await repository->refresh();
//
// Coroutine entry points; include where the feed is refreshed.
#include <chrono>
#include <memory>

#include <QCoroTask>

#include "core/net/backend_address.h"
#include "core/time/clock.h"
#include "features/occasions/data/bundled_occasions.h"
#include "features/occasions/data/occasion_cache_snapshot.h"
#include "features/occasions/data/occasion_refresh_result.h"
#include "features/occasions/data/preference_occasion_cache.h"

namespace orvanta {

namespace net {
class HttpClient;
}

class OccasionRepository {
 public:
  static constexpr const char* kFeedPath = "/api/v1/calendar/occasions";
  static constexpr std::chrono::seconds kRequestDeadline{15};
  // The feed is a few hundred small items; a body far beyond is not a feed.
  static constexpr std::size_t kMaxFeedBytes = std::size_t{4} << 20;

  OccasionRepository(std::shared_ptr<KeyValueStore> store, std::shared_ptr<net::HttpClient> client,
                     net::BackendAddress backend, std::shared_ptr<Clock> clock,
                     BundledOccasions bundled = BundledOccasions());

  // Runs the one-time load (first call only, again after a failed one), then
  // gives loadCached().
  QCoro::Task<OccasionFeedRef> warmCache();
  // The first of: the in-memory snapshot, the stored one, the older layout,
  // the delivered file; null when there is none or it cannot be read.
  OccasionFeedRef loadCached();
  QCoro::Task<OccasionRefreshOutcome> refresh();

  // How many feeds were built from snapshots (tests check that reading an
  // unchanged snapshot reuses the last one).
  int feedBuilds() const { return feedBuilds_; }

 private:
  void load();
  OccasionSnapshotRef readOldCache() const;
  void deleteOldKeys();
  OccasionSnapshotRef deliveredSnapshot();
  OccasionFeedRef toFeed(const OccasionSnapshotRef& snapshot);
  OccasionRefreshOutcome failed(const OccasionFeedRef& cached) const {
    return {OccasionRefreshResult::failed, cached};
  }

  std::shared_ptr<KeyValueStore> store_;
  std::shared_ptr<net::HttpClient> client_;
  net::BackendAddress backend_;
  std::shared_ptr<Clock> clock_;
  BundledOccasions bundled_;
  PreferenceOccasionCache cache_;
  std::optional<QString> bundledFile_;
  OccasionSnapshotRef delivered_;
  bool deliveredRead_ = false;
  OccasionSnapshotRef memory_;
  bool loaded_ = false;
  // The last feed built, and the snapshot it came from.
  OccasionSnapshotRef feedSource_;
  OccasionFeedRef feed_;
  int feedBuilds_ = 0;
};

}  // namespace orvanta
