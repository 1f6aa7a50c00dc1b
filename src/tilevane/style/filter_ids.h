#pragma once
// FilterIds gives every distinct layer filter a small integer id that stays
// the same for the life of the process and keeps the filter's compact JSON
// text under it, so that worker threads can be sent texts once and refer to
// them by id afterwards. Used from one thread; it takes no lock.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace tilevane {

class FilterIds {
 public:
  // The id of a filter value as read from the style (null included: a layer
  // without a filter). Two filters share an id exactly when their compact
  // JSON texts are identical (member order and 1 versus 1.0 count). nullopt
  // when the value cannot be encoded.
  std::optional<std::int32_t> intern(const nlohmann::ordered_json& filter);

  // The JSON text of an id; nullptr for an unknown id.
  const std::string* source(std::int32_t id) const;
  std::size_t size() const { return sources_.size(); }

  // The process-wide table of the UI thread.
  static FilterIds& shared();

 private:
  std::unordered_map<std::string, std::int32_t> ids_;
  std::vector<std::string> sources_;
};

}  // namespace tilevane
