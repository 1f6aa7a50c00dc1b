// Occasions feeds from the backend and snapshots from the store: any bytes
// must read without a crash; an accepted feed must store, read back and give
// the same occasions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/occasions/data/feed_json.h"
#include "features/occasions/data/occasion_cache_snapshot.h"
#include "features/occasions/domain/occasion_feed.h"

namespace {

std::size_t occasionCount(const orvanta::OccasionSnapshotRef& snapshot) {
  return orvanta::OccasionFeed::fromJson(snapshot->feedJson(), snapshot->fetchedAt()).occasions.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // As a stored snapshot.
  if (const auto stored = orvanta::OccasionCacheSnapshot::fromStoredText(text)) {
    try {
      (void)occasionCount(stored);
    } catch (const std::exception&) {
    }
    (void)stored->etag();
    (void)stored->revision();
    (void)stored->fetchedAt();
  }
  // As a feed document.
  const auto document = orvanta::feed_json::parse(text);
  if (!document) return 0;
  orvanta::OccasionSnapshotRef fresh;
  try {
    fresh = orvanta::OccasionCacheSnapshot::fromFeed(*document, orvanta::Instant{}, std::string("\"e\""));
  } catch (const orvanta::OccasionTypeError&) {
    return 0;
  }
  if (!fresh) return 0;
  const auto again = orvanta::OccasionCacheSnapshot::fromStoredText(fresh->toStoredText());
  if (!again || again->records() != fresh->records()) std::abort();
  if (occasionCount(again) != fresh->records().size()) std::abort();
  return 0;
}
