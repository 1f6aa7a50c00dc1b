/*
 * Builds the map style for one language and controls how long its loads may run. The provider
 * reads the token, probes the transport with it, reads the style document and has rebuildIranStyle
 * put its own tile providers in place of the network ones. The result pairs a status with a style,
 * and the style is null unless the status is online or cached. Maps may share the style, which is
 * disposed when the build is cleaned up or when its last holder lets go, whichever comes first.
 */
#include "features/map/application/iran_map_style.h"

#include <atomic>

#include "core/time/time_providers.h"
#include "features/map/application/map_providers.h"
#include "features/map/domain/map_token.h"
#include "tilevane/style/style_reader.h"

namespace orvanta {

namespace {

std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> serial{1};
  // fetch_add returns the value before the addition, so the first style gets 1 and the next 2.
  // Relaxed order is enough, since only uniqueness matters.
  return serial.fetch_add(1, std::memory_order_relaxed);
}

IranMapStyleRecord failed(MapStatus status) { return {status, nullptr}; }

}  // namespace

// The base receives a plain pointer, so client_ shares ownership to keep the client alive for it.
// The base is initialised first, which is why client.get() still sees the client before the move
// empties the parameter.
IranTileProvider::IranTileProvider(std::string urlTemplate, int maxzoom, int minzoom, std::shared_ptr<MapClient> client,
                                   std::string prefix, std::shared_ptr<TimerService> timers)
    : NetworkVectorTileProvider(std::move(urlTemplate), maxzoom, minzoom, client.get(), 0, std::move(timers)),
      client_(std::move(client)),
      prefix_(std::move(prefix)) {}

std::string iranTileCachePrefix(std::uint64_t cacheGeneration, const std::string& token) {
  // Generation 3 with the fingerprint "ab" gives "3:ab", so a new generation changes the prefix
  // even when the token stays the same.
  return std::to_string(cacheGeneration) + ":" + mapTokenFingerprint(token);
}

// Takes over the style it is given: its parts either move into the result or are disposed here.
// Source ids, URL templates and zoom limits carry over; client, prefix and timers are the
// caller's.
std::optional<tilevane::Style> rebuildIranStyle(tilevane::Style read, std::shared_ptr<MapClient> tileClient,
                                                const std::string& prefix, std::shared_ptr<TimerService> timers) {
  tilevane::TileProviders::Providers providers;
  for (const auto& [id, provider] : read.providers.providers) {
    const auto* network = dynamic_cast<const tilevane::NetworkVectorTileProvider*>(provider.get());
    if (!network) continue;  // archives are not served through the transport
    providers.emplace_back(id, std::make_shared<IranTileProvider>(network->urlTemplate(), network->maxzoom(),
                                                                   network->minzoom(), tileClient, prefix, timers));
  }
  // Without a single network source there would be nothing to draw, so the whole style is released
  // and the caller reports it as unavailable.
  if (providers.empty()) {
    read.dispose();
    return std::nullopt;
  }
  // The sources as read and every raster source go: the map draws no raster
  // or hillshade layer of the style.
  read.providers.dispose();
  for (auto& [id, source] : read.rasterSources) {
    if (source.provider) source.provider->dispose();
  }
  // rasterSources is not carried over, so none of the raster providers disposed above is reachable
  // from the result.
  tilevane::Style rebuilt;
  rebuilt.theme = read.theme;
  rebuilt.providers = tilevane::TileProviders(std::move(providers), read.providers.promoteIds);
  rebuilt.sprites = std::move(read.sprites);
  rebuilt.glyphs = std::move(read.glyphs);
  rebuilt.attributions = std::move(read.attributions);
  rebuilt.documentDigest = std::move(read.documentDigest);
  return rebuilt;
}

IranMapStyle::IranMapStyle(tilevane::Style style, std::shared_ptr<MapClient> styleClient)
    : style_(std::move(style)), styleClient_(std::move(styleClient)), serial_(nextSerial()) {}

IranMapStyle::~IranMapStyle() { dispose(); }

void IranMapStyle::dispose() const {
  // Both the build's clean-up and the destructor come here, in either order; the second call does
  // nothing.
  if (disposed_) return;
  disposed_ = true;
  style_.dispose();
}

std::vector<std::string> IranMapStyle::attributionTexts() const {
  std::vector<std::string> texts;
  for (const auto& a : style_.attributions) {
    if (!a.plainText.empty()) texts.push_back(a.plainText);
  }
  return texts;
}

const state::FutureProviderFamily<IranMapStyleRecord, std::string> iranMapStyleProvider{
    "iranMapStyleProvider",
    [](state::Ref ref, std::string language) -> QCoro::Task<IranMapStyleRecord> {
      // Taken before the first await. The providers are also looked up before it, and ref is used
      // again only once alive has been checked.
      const auto alive = ref.aliveToken();
      auto transport = ref.watch(mapTransportProvider);
      auto timers = ref.read(timerServiceProvider);
      std::optional<std::string> token;
      try {
        auto& credential = ref.read(mapCredentialProvider.notifier());
        QCoro::Task<std::optional<std::string>> reading = credential.read();
        token = co_await std::move(reading);
      } catch (...) {
        // A credential that cannot be read counts as no token and ends as unauthorized.
        token.reset();
      }
      if (!token || token->empty()) co_return failed(MapStatus::unauthorized);
      QCoro::Task<MapStatus> probing = transport->checkIran(*token);
      const MapStatus probe = co_await std::move(probing);
      if (probe == MapStatus::unauthorized) co_return failed(MapStatus::unauthorized);
      if (!alive) co_return failed(MapStatus::unavailable);
      // Only unauthorized stops the build. Any other status short of online goes on with
      // cache-only clients, and success is then reported as cached.
      const bool cacheOnly = probe != MapStatus::online;
      std::optional<tilevane::Style> read;
      try {
        auto styleClient = transport->imagery(cacheOnly, *token, false);
        auto tileClient = transport->imagery(cacheOnly, *token, true);
        const tilevane::StyleReader reader(transport->endpoints().styleUri().toString().toStdString(), {}, {},
                                           *styleClient, language);
        QCoro::Task<tilevane::Style> reading = reader.read();
        read = co_await std::move(reading);
        const std::string prefix = iranTileCachePrefix(transport->cache()->generation(), *token);
        auto rebuilt = rebuildIranStyle(std::move(*read), tileClient, prefix, timers);
        // Moving from the optional leaves it engaged. The reset keeps the catch below from
        // disposing a moved-from style if a later step throws.
        read.reset();
        if (!rebuilt) co_return failed(MapStatus::unavailable);
        // The reader was given the style client by reference, so the style takes a share in it to
        // keep it alive.
        auto style = std::make_shared<const IranMapStyle>(std::move(*rebuilt), styleClient);
        // Nobody else holds the style yet, so leaving here destroys and thereby disposes it.
        if (!alive) co_return failed(MapStatus::unavailable);
        // The build's clean-up ends the style's loads even while a map still
        // holds it.
        ref.onDispose([weak = std::weak_ptr<const IranMapStyle>(style)] {
          // A weak pointer, so that the callback does not prolong the style's life. If it is
          // already gone, its destructor has done the disposal.
          if (auto held = weak.lock()) held->dispose();
        });
        co_return IranMapStyleRecord{cacheOnly ? MapStatus::cached : MapStatus::online, std::move(style)};
      } catch (...) {
        if (read) read->dispose();
      }
      // The exception's own cause is not examined. The transport's status for the vector source
      // tells a token refused during loading, after a probe that passed, from other failures.
      const bool refused = transport->status(MapSource::iranVector).value() == MapStatus::unauthorized;
      co_return failed(refused ? MapStatus::unauthorized : MapStatus::unavailable);
    },
    state::Lifetime::autoDispose};

void invalidateIranMapStyles(state::ProviderContainer& scope) {
  // Styles are kept per language string, and only these three are rebuilt. A further language must
  // be added here, or its style would outlive the invalidation.
  for (const char* language : {"fa", "ar", "en"}) scope.invalidate(iranMapStyleProvider(language));
}

}  // namespace orvanta
