/*
 * Reads promote-id settings from style JSON and finds providers and settings by source id. A
 * PromoteId holds one key for all source layers or a map by layer; keyFor, toString and hash look
 * at the single key first. TileProviders scans its two vectors in order, so with a duplicate id
 * the first entry wins, and the pointers it returns still belong to the container.
 */
#include "tilevane/style/tile_sources.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "tilevane/style/number_text.h"

namespace tilevane {

namespace {

std::size_t combine(std::size_t seed, std::size_t value) {
  // Shifting the seed makes the result depend on order, so swapping a layer with its key gives
  // another hash.
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::optional<PromoteId> PromoteId::parse(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    std::string key = value.get<std::string>();
    if (key.empty()) return std::nullopt;
    return PromoteId(std::move(key));
  }
  if (!value.is_object()) return std::nullopt;
  std::map<std::string, std::string> keys;
  for (const auto& [layer, key] : value.items()) {
    // Entries that are not text are passed over one by one: {"a": "id", "b": 3} gives a map with
    // only a.
    if (key.is_string()) keys.emplace(layer, key.get<std::string>());
  }
  if (keys.empty()) return std::nullopt;
  return bySourceLayer(std::move(keys));
}

std::optional<std::string> PromoteId::keyFor(const std::string& sourceLayer) const {
  if (key_) return key_;
  auto it = bySourceLayer_.find(sourceLayer);
  if (it == bySourceLayer_.end()) return std::nullopt;
  return it->second;
}

std::string PromoteId::toString() const {
  if (key_) return "PromoteId(" + *key_ + ")";
  std::string text = "PromoteId.bySourceLayer({";
  bool first = true;
  for (const auto& [layer, key] : bySourceLayer_) {
    if (!first) text += ", ";
    first = false;
    text += layer + ": " + key;
  }
  return text + "})";
}

std::size_t PromoteId::hash() const {
  std::size_t seed = key_ ? std::hash<std::string>()(*key_) : 0x51ed270b;
  // The map is ordered by key, so the hash does not depend on how it was built.
  for (const auto& [layer, key] : bySourceLayer_) {
    seed = combine(seed, std::hash<std::string>()(layer));
    seed = combine(seed, std::hash<std::string>()(key));
  }
  return seed;
}

VectorTileProvider* TileProviders::operator[](const std::string& sourceId) const {
  for (const auto& [id, provider] : providers) {
    // The raw pointer is valid only while some shared_ptr holds the provider.
    if (id == sourceId) return provider.get();
  }
  return nullptr;
}

const PromoteId* TileProviders::promoteIdOf(const std::string& sourceId) const {
  for (const auto& [id, promoteId] : promoteIds) {
    // Points into the vector, so adding or removing entries in promoteIds can leave it dangling.
    if (id == sourceId) return &promoteId;
  }
  return nullptr;
}

void TileProviders::dispose() const {
  for (const auto& [id, provider] : providers) {
    if (provider) provider->dispose();
  }
}

}  // namespace tilevane
