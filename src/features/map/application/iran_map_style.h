#pragma once
// The Iran vector style in the provider scope. Loading it: no token, no style
// (and nothing is sent); the map server's health decides whether requests may
// reach the network or only fresh cache entries answer (cache-only); the style
// reader reads the style, its sprites and glyphs through the map transport;
// then the style is rebuilt so that every tile request goes through the
// transport too, with the token, the cache and the health rules, under a cache
// key that changes with the cache's generation and the token. The provider
// never fails: every failure is a status without a style.
//
//   scope.listen(iranMapStyleProvider("fa"), [](auto*, const auto& next) {
//     if (auto* record = next.valueOrNull(); record && record->style) show(record->style->style);
//   });
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/providers.h"
#include "core/time/timer_service.h"
#include "features/map/data/map_transport.h"
#include "features/map/domain/map_source.h"
#include "tilevane/provider/network_vector_tile_provider.h"
#include "tilevane/style/style.h"

namespace orvanta {

// A tile source of the Iran style: one attempt per tile through the map
// transport's client; its cache key is the prefix, "|" and the template.
class IranTileProvider final : public tilevane::NetworkVectorTileProvider {
 public:
  IranTileProvider(std::string urlTemplate, int maxzoom, int minzoom, std::shared_ptr<MapClient> client,
                   std::string prefix, std::shared_ptr<TimerService> timers);
  std::string cacheKey() const override { return prefix_ + "|" + urlTemplate(); }
  const std::string& prefix() const { return prefix_; }

 private:
  std::shared_ptr<MapClient> client_;  // kept as long as the source
  std::string prefix_;
};

// The cache-key prefix of the Iran tile sources: the map cache's generation,
// ":", the token's fingerprint.
std::string iranTileCachePrefix(std::uint64_t cacheGeneration, const std::string& token);

// The style as read, rebuilt for the map: the same theme, sprites, glyphs and
// attributions, an Iran tile source in place of each network vector source
// (archives are dropped), no raster sources, no name. The sources of `read`
// that are not kept are disposed. None (with `read` disposed) when no network
// vector source is left.
std::optional<tilevane::Style> rebuildIranStyle(tilevane::Style read, std::shared_ptr<MapClient> tileClient,
                                                const std::string& prefix, std::shared_ptr<TimerService> timers);

// One loaded Iran style and the clients it reads through. Disposed (its
// tile sources and glyph loads ended) when the provider lets it go or the
// last holder drops it.
class IranMapStyle {
 public:
  IranMapStyle(tilevane::Style style, std::shared_ptr<MapClient> styleClient);
  ~IranMapStyle();
  IranMapStyle(const IranMapStyle&) = delete;
  IranMapStyle& operator=(const IranMapStyle&) = delete;

  const tilevane::Style& style() const { return style_; }
  // The attributions' plain texts, in order.
  std::vector<std::string> attributionTexts() const;
  // Never reused in the process: what maps key their layer by.
  std::uint64_t serial() const { return serial_; }
  void dispose() const;

 private:
  mutable tilevane::Style style_;
  std::shared_ptr<MapClient> styleClient_;
  std::uint64_t serial_;
  mutable bool disposed_ = false;
};

struct IranMapStyleRecord {
  MapStatus status = MapStatus::loading;
  std::shared_ptr<const IranMapStyle> style;
  friend bool operator==(const IranMapStyleRecord&, const IranMapStyleRecord&) = default;
};

// Keyed by the map's language code (the labels follow it).
extern const state::FutureProviderFamily<IranMapStyleRecord, std::string> iranMapStyleProvider;

// Reloads the style of every language (a retry, a cleared cache).
void invalidateIranMapStyles(state::ProviderContainer& scope);

}  // namespace orvanta
