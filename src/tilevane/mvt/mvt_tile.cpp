/*
 * Turns a feature's packed index pairs into a map holding its own copies of the layer's keys and
 * values.
 */
#include "tilevane/mvt/mvt_tile.h"

namespace tilevane {

std::unordered_map<std::string, MvtValue> MvtFeature::decodeProperties(
    const MvtLayer& layer, const std::unordered_set<std::string>* wanted) const {
  std::unordered_map<std::string, MvtValue> out;
  const std::span<const std::uint32_t> tags = layer.tags(*this);
  // An unpaired last index is ignored: five tags give two pairs.
  for (std::size_t i = 0; i + 1 < tags.size(); i += 2) {
    const std::uint32_t k = tags[i];
    const std::uint32_t v = tags[i + 1];
    if (k >= layer.keys.size() || v >= layer.values.size()) continue;
    const std::string& key = layer.keys[k];
    if (wanted && !wanted->count(key)) continue;
    // Equal key texts at different indices share one entry.
    out.insert_or_assign(key, layer.values[v]);
  }
  return out;
}

}  // namespace tilevane
