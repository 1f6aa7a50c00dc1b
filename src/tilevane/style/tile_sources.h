#pragma once
// What a style's sources become: vector tile providers by source id with
// their promote-id settings, and raster sources with their tile size and,
// for elevation sources, the encoding of heights in their pixels. All plain
// values, so that a new style can be built from the parts of a read one.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tilevane/provider/vector_tile_provider.h"
#include "tilevane/style/dem_encoding.h"

namespace tilevane {

// Which feature property serves as the feature id: one key for every source
// layer, or one key per source layer.
class PromoteId {
 public:
  explicit PromoteId(std::string key) : key_(std::move(key)) {}
  static PromoteId bySourceLayer(std::map<std::string, std::string> keys) {
    PromoteId id;
    id.bySourceLayer_ = std::move(keys);
    return id;
  }

  // A non-empty text, or an object of text values (other entries are passed
  // over); nullopt for anything else and for an object with no text entry.
  static std::optional<PromoteId> parse(const nlohmann::ordered_json& value);

  const std::optional<std::string>& key() const { return key_; }
  const std::map<std::string, std::string>& bySourceLayer() const { return bySourceLayer_; }
  // The key for one source layer; nullopt when none applies.
  std::optional<std::string> keyFor(const std::string& sourceLayer) const;

  friend bool operator==(const PromoteId&, const PromoteId&) = default;
  // "PromoteId(key)" or "PromoteId.bySourceLayer({a: k, b: l})". Tile
  // signatures carry this text, so it must stay stable.
  std::string toString() const;
  std::size_t hash() const;

 private:
  PromoteId() = default;
  std::optional<std::string> key_;
  std::map<std::string, std::string> bySourceLayer_;
};

struct RasterTileSource {
  std::shared_ptr<VectorTileProvider> provider;  // fetches the image bytes
  int tileSize = 512;
  std::optional<DemEncoding> encoding;  // raster-dem sources only
};

// Vector tile providers and promote-id settings by source id, in document
// order.
class TileProviders {
 public:
  using Providers = std::vector<std::pair<std::string, std::shared_ptr<VectorTileProvider>>>;
  using PromoteIds = std::vector<std::pair<std::string, PromoteId>>;

  TileProviders() = default;
  TileProviders(Providers providers, PromoteIds promoteIds)
      : providers(std::move(providers)), promoteIds(std::move(promoteIds)) {}

  // nullptr when no source has that id.
  VectorTileProvider* operator[](const std::string& sourceId) const;
  const PromoteId* promoteIdOf(const std::string& sourceId) const;
  bool empty() const { return providers.empty(); }
  // Disposes every provider (each tolerates a second call).
  void dispose() const;

  Providers providers;
  PromoteIds promoteIds;
};

}  // namespace tilevane

template <>
struct std::hash<tilevane::PromoteId> {
  std::size_t operator()(const tilevane::PromoteId& id) const noexcept { return id.hash(); }
};
