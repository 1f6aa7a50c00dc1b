/*
 * Wires the map feature together: endpoints, TLS settings and the cache feed the one transport,
 * which in turn serves the imagery metadata. The stored limits enter the cache when it is built;
 * MapCacheSettings reads them back from the cache and, on save, changes the store first, then the
 * live cache, then its own state. The token takes a separate path: a reader function over the
 * secret store, which MapCredential calls on each read and validates.
 */
#include "features/map/application/map_providers.h"

#include <QDir>
#include <QStandardPaths>

#include "core/storage/secret_store.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "features/map/domain/map_token.h"

namespace orvanta {

using state::Ref;

const state::Provider<MapEndpoints> mapEndpointsProvider{"mapEndpointsProvider",
                                                         [](Ref) { return MapEndpoints::built(); }};

const state::Provider<std::optional<QSslConfiguration>> mapTlsProvider{
    "mapTlsProvider", [](Ref) { return std::optional<QSslConfiguration>(); }};

// The store is looked up once, here, but the returned function reads the secret on each call, so a
// token stored later is found without rebuilding this provider.
const state::Provider<MapTokenReader> mapTokenReaderProvider{"mapTokenReaderProvider", [](Ref ref) -> MapTokenReader {
  std::shared_ptr<SecretStore> secrets;
  try {
    secrets = ref.read(secretStoreProvider);
  } catch (const state::NotImplementedError&) {
    // A scope without a secret store (previews, most tests) has no token.
  }
  if (!secrets) return [] { return std::optional<std::string>(); };
  return [secrets] { return secrets->read(kMapTokenSecret); };
}};

const state::Provider<QString> mapCacheFolderProvider{"mapCacheFolderProvider", [](Ref) {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("orvanta-map-v1"));
}};

const state::Provider<std::shared_ptr<MapCache>> mapCacheProvider{"mapCacheProvider", [](Ref ref) {
  auto store = ref.watch(sharedPreferencesProvider);
  auto cache = std::make_shared<MapCache>(std::make_shared<MapDiskStore>(ref.watch(mapCacheFolderProvider)),
                                          ref.read(clockProvider));
  const std::int64_t mb = store->getInt(kMapCacheMbKey).value_or(MapCacheLimits::kDefaultMb);
  const std::int64_t days = store->getInt(kMapRetentionDaysKey).value_or(MapCacheLimits::kDefaultDays);
  cache->setLocalSizeLimit(MapCacheLimits::bytesOfMb(mb));
  cache->setRetention(std::chrono::hours(24 * MapCacheLimits::clampDays(days)));
  return cache;
}};

const state::Provider<std::shared_ptr<MapTransport>> mapTransportProvider{"mapTransportProvider", [](Ref ref) {
  MapTransport::Options options{ref.watch(mapEndpointsProvider), ref.read(clockProvider), ref.read(timerServiceProvider),
                                ref.watch(mapTlsProvider)};
  auto transport = std::make_shared<MapTransport>(ref.watch(mapCacheProvider), std::move(options));
  return transport;
}};

// The state comes from the cache's limits in whole units: a retention of 720 hours gives 30 days,
// a limit of 314572800 bytes gives 300 MB.
MapCacheSettingsState MapCacheSettings::build(Ref ref) {
  const auto cache = ref.watch(mapCacheProvider);
  return {std::chrono::duration_cast<std::chrono::hours>(cache->retention()).count() / 24,
          cache->localSizeLimit() / 1048576};
}

QCoro::Task<> MapCacheSettings::save(std::int64_t days, std::int64_t mb) {
  // Taken before the first suspension: the notifier may be gone by the time the trim ends, and
  // setState must not run then.
  auto alive = aliveToken();
  // Clamping comes first so that the store, the cache and the state receive the same numbers.
  days = MapCacheLimits::clampDays(days);
  mb = MapCacheLimits::clampMb(mb);
  auto store = ref().read(sharedPreferencesProvider);
  if (!store->setInt(kMapCacheMbKey, mb)) throw std::runtime_error("map cache size limit was not stored");
  if (!store->setInt(kMapRetentionDaysKey, days)) throw std::runtime_error("map cache retention was not stored");
  auto cache = ref().read(mapCacheProvider);
  cache->setLocalSizeLimit(MapCacheLimits::bytesOfMb(mb));
  cache->setRetention(std::chrono::hours(24 * days));
  // Trimming follows both setters because trimLocal copies the limits when it is called.
  QCoro::Task<> trimming = cache->trimLocal();
  co_await std::move(trimming);
  if (!alive) co_return;
  setState({days, mb});
}

const state::NotifierProvider<MapCacheSettings> mapCacheSettingsProvider{"mapCacheSettingsProvider"};

QCoro::Task<bool> MapCredential::build(Ref) {
  QCoro::Task<std::optional<std::string>> reading = read();
  const auto token = co_await std::move(reading);
  co_return token.has_value() && !token->empty();
}

// Text that parseMapToken rejects, an absent secret and a reader that throws all end as none.
QCoro::Task<std::optional<std::string>> MapCredential::read() {
  try {
    const auto stored = ref().read(mapTokenReaderProvider)();
    co_return stored ? parseMapToken(*stored) : std::nullopt;
  } catch (...) {
    co_return std::nullopt;
  }
}

const state::AsyncNotifierProvider<MapCredential> mapCredentialProvider{"mapCredentialProvider"};

const state::FutureProvider<std::optional<EsriMetadata>> esriMetadataProvider{
    "esriMetadataProvider", [](Ref ref) -> QCoro::Task<std::optional<EsriMetadata>> {
      auto transport = ref.watch(mapTransportProvider);
      try {
        QCoro::Task<MapResponse> fetching = transport->metadata(transport->endpoints().imageryMetadataUri());
        const MapResponse response = co_await std::move(fetching);
        if (response.status != 200) co_return EsriMetadata{};
        co_return EsriMetadata::fromBytes(std::string_view(response.body.constData(), std::size_t(response.body.size())));
      } catch (const IncompatibleImageryError&) {
        // This clause has to stay ahead of the catch-all, which would turn an incompatible
        // projection into default metadata.
        co_return std::nullopt;
      } catch (...) {
        co_return EsriMetadata{};
      }
    }};

}  // namespace orvanta
