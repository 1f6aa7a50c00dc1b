#pragma once

#include "features/occasions/domain/occasion_feed.h"

namespace orvanta {

// updated: a new snapshot was stored; notModified: the backend confirmed the
// stored one (or a newer stored one was kept, or there is no backend);
// failed: anything else, with the cached feed.
enum class OccasionRefreshResult { updated, notModified, failed };

struct OccasionRefreshOutcome {
  OccasionRefreshResult result = OccasionRefreshResult::failed;
  OccasionFeedRef feed;  // null when nothing is cached
};

}  // namespace orvanta
