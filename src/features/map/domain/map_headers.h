#pragma once
// Response headers of the map feature: names in lower case, in the order
// received, one value per name (a later value replaces an earlier one).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

class MapHeaders {
 public:
  using Entry = std::pair<std::string, std::string>;

  MapHeaders() = default;
  MapHeaders(std::initializer_list<Entry> entries) {
    for (const auto& [name, value] : entries) set(name, value);
  }

  // The name is lower-cased; an existing value is replaced in place.
  void set(std::string_view name, std::string_view value);
  void remove(std::string_view name);
  std::optional<std::string> get(std::string_view name) const;
  bool contains(std::string_view name) const { return get(name).has_value(); }

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  friend bool operator==(const MapHeaders&, const MapHeaders&) = default;

 private:
  std::vector<Entry> entries_;
};

// Only the headers a cache needs, in this order, each when present: date,
// age, cache-control, expires, etag, last-modified, vary, content-type.
MapHeaders cacheHeadersOf(const MapHeaders& headers);

}  // namespace orvanta
