#include "tilevane/style/filter_ids.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace tilevane {

namespace {
// Deeper filters are refused rather than risking the stack while encoding.
constexpr std::size_t kMaxDepth = 512;

// JSON has no text for NaN or infinities; such a filter cannot be encoded.
bool encodable(const nlohmann::ordered_json& root) {
  std::vector<std::pair<const nlohmann::ordered_json*, std::size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    auto [j, depth] = pending.back();
    pending.pop_back();
    if (j->is_number_float() && !std::isfinite(j->get<double>())) return false;
    if (j->is_array() || j->is_object()) {
      if (depth >= kMaxDepth) return false;
      for (const auto& item : *j) pending.emplace_back(&item, depth + 1);
    }
  }
  return true;
}
}  // namespace

std::optional<std::int32_t> FilterIds::intern(const nlohmann::ordered_json& filter) {
  if (!encodable(filter)) return std::nullopt;
  std::string text;
  try {
    text = filter.dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;  // text that is not valid UTF-8
  }
  auto it = ids_.find(text);
  if (it != ids_.end()) return it->second;
  if (sources_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  const auto id = static_cast<std::int32_t>(sources_.size());
  sources_.push_back(text);
  ids_.emplace(std::move(text), id);
  return id;
}

const std::string* FilterIds::source(std::int32_t id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= sources_.size()) return nullptr;
  return &sources_[static_cast<std::size_t>(id)];
}

FilterIds& FilterIds::shared() {
  static FilterIds ids;
  return ids;
}

}  // namespace tilevane
