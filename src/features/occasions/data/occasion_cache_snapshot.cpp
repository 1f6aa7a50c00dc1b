/*
 * Splits a feed document into meta and per-item texts, and joins them again. fromFeed() checks
 * every item before a snapshot exists, while fromStoredText() checks only the outer shape, so a
 * damaged record shows up later, as an exception from feedJson(). The getters read meta on each
 * call and treat a wrongly typed member like a missing one. Snapshots are shared as const and not
 * changed in place: validatedAt() makes a new one.
 */
#include "features/occasions/data/occasion_cache_snapshot.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "features/occasions/data/feed_json.h"
#include "features/occasions/domain/occasion.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

std::optional<long long> integerOf(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  // is_number_integer() also accepts unsigned values, and one above the signed maximum would turn
  // negative in the conversion below.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > 0x7fffffffffffffffULL) return std::nullopt;
  return value.get<long long>();
}

}  // namespace

OccasionCacheSnapshot::OccasionCacheSnapshot(Json meta, Json records)
    : meta_(std::make_unique<Json>(std::move(meta))), records_(std::make_unique<Json>(std::move(records))) {}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// complete type to delete it.
OccasionCacheSnapshot::~OccasionCacheSnapshot() = default;

OccasionSnapshotRef OccasionCacheSnapshot::fromFeed(const Json& document, Instant fetchedAt,
                                                    const std::optional<std::string>& etag,
                                                    std::optional<Instant> requestedAt) {
  if (!document.is_object()) return nullptr;
  const auto items = document.find("occasions");
  if (items == document.end() || !items->is_array()) return nullptr;
  const auto revision = document.find("revision");
  if (revision != document.end() && !revision->is_null() && !revision->is_number_integer()) return nullptr;
  Json records = Json::object();
  std::size_t position = 0;
  for (const auto& item : *items) {
    if (!item.is_object() || !Occasion::tryFromJson(item)) return nullptr;
    const auto id = item.find("id");
    std::string key;
    // An item with id 42 gets the key "42"; one without an integer id at position 3 gets "x3". The
    // position counts all items, and since a printed integer never starts with "x", the two kinds
    // of key cannot collide.
    if (id != item.end() && id->is_number_integer()) {
      key = id->dump();
    } else {
      key = "x" + std::to_string(position);
    }
    if (records.contains(key)) return nullptr;
    // The canonical text makes an item compare equal even when its members arrive in another
    // order; OccasionRepository::toFeed() compares records to decide whether occasions can be
    // reused.
    records[key] = feed_json::canonical(item);
    ++position;
  }
  Json meta = Json::object();
  for (auto it = document.begin(); it != document.end(); ++it) {
    // "etag" and "requestedAt" may come only from the arguments. A copy taken from the document
    // would be returned by etag() and later sent to the backend as if it had been a response
    // header.
    if (it.key() == "occasions" || it.key() == "etag" || it.key() == "requestedAt") continue;
    meta[it.key()] = it.value();
  }
  // Assigned after the document's own keys; "fetchedAt" may already be one
  // of them and keeps its place.
  meta["fetchedAt"] = feed_json::formatInstant(fetchedAt);
  if (requestedAt) meta["requestedAt"] = feed_json::formatInstant(*requestedAt);
  if (etag) meta["etag"] = *etag;
  return std::make_shared<const OccasionCacheSnapshot>(std::move(meta), std::move(records));
}

OccasionSnapshotRef OccasionCacheSnapshot::fromStoredText(std::string_view text) {
  auto stored = feed_json::parse(text);
  if (!stored || !stored->is_object()) return nullptr;
  const auto meta = stored->find("meta");
  const auto records = stored->find("records");
  if (meta == stored->end() || records == stored->end() || !meta->is_object() || !records->is_object()) return nullptr;
  // Both iterators point into the local document, which is not used again, so its parts can be
  // moved out.
  return std::make_shared<const OccasionCacheSnapshot>(std::move(*meta), std::move(*records));
}

std::string OccasionCacheSnapshot::toStoredText() const {
  Json stored = Json::object();
  stored["meta"] = *meta_;
  stored["records"] = *records_;
  return stored.dump();
}

Instant OccasionCacheSnapshot::fetchedAt() const {
  const auto it = meta_->find("fetchedAt");
  if (it != meta_->end() && it->is_string()) {
    if (auto parsed = feed_json::parseInstant(it->get_ref<const std::string&>())) return *parsed;
  }
  return Instant{};
}

std::optional<Instant> OccasionCacheSnapshot::requestedAt() const {
  const auto it = meta_->find("requestedAt");
  if (it == meta_->end() || !it->is_string()) return std::nullopt;
  return feed_json::parseInstant(it->get_ref<const std::string&>());
}

std::optional<std::string> OccasionCacheSnapshot::etag() const {
  const auto it = meta_->find("etag");
  if (it == meta_->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

long long OccasionCacheSnapshot::revision() const {
  const auto it = meta_->find("revision");
  // Missing, null, 3.5 and integers beyond the signed range all give 0, which ranks lowest among
  // non-negative revisions when refresh() compares snapshots.
  return it == meta_->end() ? 0 : integerOf(*it).value_or(0);
}

Json OccasionCacheSnapshot::feedJson() const {
  Json feed = *meta_;
  Json items = Json::array();
  // Iterates over the values only: the keys are dropped and the items keep the order in which they
  // were stored.
  for (const auto& record : *records_) {
    if (!record.is_string()) throw std::runtime_error("occasion record is not a text");
    auto item = feed_json::parse(record.get_ref<const std::string&>());
    if (!item) throw std::runtime_error("occasion record is not JSON");
    items.push_back(std::move(*item));
  }
  feed["occasions"] = std::move(items);
  return feed;
}

OccasionSnapshotRef OccasionCacheSnapshot::validatedAt(Instant instant) const {
  Json meta = *meta_;
  meta["fetchedAt"] = feed_json::formatInstant(instant);
  // Records, etag and requestedAt carry over unchanged, so a later refresh can still send the same
  // etag.
  return std::make_shared<const OccasionCacheSnapshot>(std::move(meta), *records_);
}

}  // namespace orvanta
