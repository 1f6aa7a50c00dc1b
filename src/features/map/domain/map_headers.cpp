/*
 * Keeps response headers in a plain vector searched from the front, which preserves order. set,
 * remove and get lower-case the name they are given, so "ETag" and "etag" reach the same entry,
 * and set is the one place that adds entries, which keeps names unique.
 */
#include "features/map/domain/map_headers.h"

#include <algorithm>

namespace orvanta {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

}  // namespace

void MapHeaders::set(std::string_view name, std::string_view value) {
  const std::string key = lower(name);
  for (auto& entry : entries_) {
    if (entry.first == key) {
      // Overwriting here keeps the entry's original position.
      entry.second = std::string(value);
      return;
    }
  }
  entries_.emplace_back(key, std::string(value));
}

void MapHeaders::remove(std::string_view name) {
  const std::string key = lower(name);
  std::erase_if(entries_, [&](const Entry& entry) { return entry.first == key; });
}

std::optional<std::string> MapHeaders::get(std::string_view name) const {
  const std::string key = lower(name);
  for (const auto& entry : entries_) {
    if (entry.first == key) return entry.second;
  }
  return std::nullopt;
}

MapHeaders cacheHeadersOf(const MapHeaders& headers) {
  MapHeaders kept;
  // Copying in this fixed order makes the results compare equal even if the server sent the same
  // headers in another order.
  for (const char* name : {"date", "age", "cache-control", "expires", "etag", "last-modified", "vary", "content-type"}) {
    if (auto value = headers.get(name)) kept.set(name, *value);
  }
  return kept;
}

}  // namespace orvanta
