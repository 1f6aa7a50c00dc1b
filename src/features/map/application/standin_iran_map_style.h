#pragma once
// Stand-in for the Iran style until the style reader lands: reads only what
// the managed map needs from the style document (its network vector sources,
// their attributions and the background colour) and otherwise follows the
// Iran style loading of the map feature: credential, health probe, cache-only
// mode when the probe is not online, style and tiles through the transport.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "core/state/providers.h"
#include "features/map/data/map_transport.h"
#include "features/map/domain/map_source.h"

namespace orvanta::standin {

struct IranVectorSource {
  std::string id;
  QString tiles;  // URL template with {z}, {x}, {y}
  int minzoom = 0;
  int maxzoom = 14;
  std::string cacheKey;  // prefix "|" template; the prefix changes with the cache and the token
};

struct IranMapStyle {
  std::vector<IranVectorSource> sources;
  // Plain texts, without repeats, in order.
  std::vector<std::string> attributions;
  QColor background = QColor(0xf2, 0xef, 0xe9);
  // Tile requests: health tracked, cache-only when the server was not online.
  std::shared_ptr<MapClient> tileClient;
};

// Reads a style document: throws std::invalid_argument when it is not a JSON
// object. Sources other than network vector sources are left out.
IranMapStyle parseIranMapStyle(std::string_view document, const std::string& cacheKeyPrefix);

struct IranMapStyleRecord {
  MapStatus status = MapStatus::loading;
  std::shared_ptr<const IranMapStyle> style;
  friend bool operator==(const IranMapStyleRecord&, const IranMapStyleRecord&) = default;
};

// Keyed by the map's language code.
extern const state::FutureProviderFamily<IranMapStyleRecord, std::string> iranMapStyleProvider;

// Reloads the style of every language (a retry, a cleared cache).
void invalidateIranMapStyles(state::ProviderContainer& scope);

}  // namespace orvanta::standin
