/*
 * Turns request outcomes into a status and a timed block, which the first query at or after its
 * end clears.
 */
#include "features/map/data/map_source_health.h"

namespace orvanta {

bool MapSourceHealth::blocked(Instant now) {
  if (!blockEnd_) return false;
  if (*blockEnd_ > now) return true;
  blockEnd_.reset();
  return false;
}

void MapSourceHealth::failed(Instant now, bool unauthorized) {
  if (blocked(now)) return;
  std::erase_if(failures_, [&](Instant at) { return at < now - kFailureWindow; });
  const std::size_t earlier = failures_.size();
  failures_.push_back(now);
  // Failures at 0, 10 and 15 s block until 60 s; with the last at 17 s, the first has expired.
  if (unauthorized || earlier >= 2) {
    blockEnd_ = now + kBlockDuration;
    failures_.clear();
    status_.set(unauthorized ? MapStatus::unauthorized : MapStatus::unavailable);
  }
}

void MapSourceHealth::succeeded() {
  // A late success from a request sent earlier does not lift a block.
  if (blockEnd_) return;
  failures_.clear();
  status_.set(MapStatus::online);
}

void MapSourceHealth::cached() {
  if (status_.value() == MapStatus::loading) status_.set(MapStatus::cached);
}

void MapSourceHealth::reset() {
  failures_.clear();
  blockEnd_.reset();
  probe_.reset();
  status_.set(MapStatus::loading);
}

}  // namespace orvanta
