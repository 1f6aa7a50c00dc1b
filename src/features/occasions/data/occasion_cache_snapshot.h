#pragma once
// The stored form of a feed: its meta (the document without its occasions,
// plus "fetchedAt", and "requestedAt" and "etag" when it came from a fetch)
// and one canonical JSON text per item, keyed by the item's id (or "x" and its
// position when it has none), in feed order.
//
// fromFeed is strict: one item that fails, a duplicated key or a revision
// that is not an integer rejects the whole document (nothing, or
// OccasionTypeError for a wrongly typed optional field), so a bad answer can
// never replace a good snapshot.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/time/clock.h"

namespace orvanta {

class OccasionCacheSnapshot;
using OccasionSnapshotRef = std::shared_ptr<const OccasionCacheSnapshot>;

class OccasionCacheSnapshot {
 public:
  OccasionCacheSnapshot(nlohmann::ordered_json meta, nlohmann::ordered_json records);
  ~OccasionCacheSnapshot();

  static OccasionSnapshotRef fromFeed(const nlohmann::ordered_json& document, Instant fetchedAt,
                                      const std::optional<std::string>& etag = std::nullopt,
                                      std::optional<Instant> requestedAt = std::nullopt);
  // The stored text {"meta": …, "records": …}; nothing when it does not have
  // that shape.
  static OccasionSnapshotRef fromStoredText(std::string_view text);
  std::string toStoredText() const;

  const nlohmann::ordered_json& meta() const { return *meta_; }
  const nlohmann::ordered_json& records() const { return *records_; }

  // 1970-01-01T00:00:00Z when absent or unreadable.
  Instant fetchedAt() const;
  std::optional<Instant> requestedAt() const;
  std::optional<std::string> etag() const;
  // 0 unless an integer.
  long long revision() const;
  // The meta with "occasions" set to the decoded records; throws when a
  // record is not a text holding JSON.
  nlohmann::ordered_json feedJson() const;
  OccasionSnapshotRef validatedAt(Instant instant) const;

 private:
  std::unique_ptr<nlohmann::ordered_json> meta_;
  std::unique_ptr<nlohmann::ordered_json> records_;
};

}  // namespace orvanta
