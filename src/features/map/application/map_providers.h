#pragma once
// The map feature in the provider scope: endpoints, the one cache and
// transport, the user's cache limits, the map-server credential and the
// imagery metadata.
//
//   auto transport = ref.watch(mapTransportProvider);
//   co_await ref.read(mapCacheSettingsProvider.notifier()).save(14, 100);
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QSslConfiguration>
#include <QString>
#include <qcoro/qcorotask.h>

#include "core/state/notifier.h"
#include "core/state/providers.h"
#include "features/map/data/map_cache.h"
#include "features/map/data/map_transport.h"
#include "features/map/domain/esri_metadata.h"
#include "features/map/domain/map_endpoints.h"

namespace orvanta {

// The name of the map-server token in the secret store.
inline constexpr const char* kMapTokenSecret = "map.serverToken";
// Key-value keys of the Iran folder's limits.
inline constexpr const char* kMapCacheMbKey = "settings.map.localCacheMb";
inline constexpr const char* kMapRetentionDaysKey = "settings.map.localRetentionDays";

// The built endpoints; the preview option and tests override them.
extern const state::Provider<MapEndpoints> mapEndpointsProvider;
// TLS settings of map requests; none: the system's. Tests trust their own
// certificate through it.
extern const state::Provider<std::optional<QSslConfiguration>> mapTlsProvider;
// Reads the map-server token from the installation's secret store; start-up
// gives the real reader, the default has no token.
using MapTokenReader = std::function<std::optional<std::string>()>;
extern const state::Provider<MapTokenReader> mapTokenReaderProvider;
// <application cache folder>/orvanta-map-v1.
extern const state::Provider<QString> mapCacheFolderProvider;

extern const state::Provider<std::shared_ptr<MapCache>> mapCacheProvider;
extern const state::Provider<std::shared_ptr<MapTransport>> mapTransportProvider;

struct MapCacheSettingsState {
  std::int64_t days = 30;
  std::int64_t mb = 300;
  friend bool operator==(const MapCacheSettingsState&, const MapCacheSettingsState&) = default;
};

// The user's limits of the Iran folder.
class MapCacheSettings : public state::Notifier<MapCacheSettingsState> {
 public:
  MapCacheSettingsState build(state::Ref ref) override;
  // Stores both values, applies them to the cache and trims it, then changes
  // the state. Throws std::runtime_error when a value cannot be stored (the
  // cache and the state are then left as they were).
  QCoro::Task<> save(std::int64_t days, std::int64_t mb);
};
extern const state::NotifierProvider<MapCacheSettings> mapCacheSettingsProvider;

// Whether a map-server token is present.
class MapCredential : public state::AsyncNotifier<bool> {
 public:
  QCoro::Task<bool> build(state::Ref ref) override;
  // The token, or none when no valid one is configured or it cannot be read.
  QCoro::Task<std::optional<std::string>> read();
};
extern const state::AsyncNotifierProvider<MapCredential> mapCredentialProvider;

// The imagery metadata; none when it reports an incompatible projection, the
// defaults when it cannot be had.
extern const state::FutureProvider<std::optional<EsriMetadata>> esriMetadataProvider;

}  // namespace orvanta
