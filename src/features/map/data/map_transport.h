#pragma once
// Every network request of the map feature. The transport
// - sends the map-server token only over https to the map server's own host
//   and port (anything else is refused with 403 before sending);
// - bounds each request by a whole-request deadline (7 s; 4 s for imagery
//   metadata, 3 s for the health probe) from the timer service and by a body
//   cap counted while reading (8 MiB; 512 KiB for metadata);
// - follows no redirect (a 3xx is a failure);
// - answers from the map cache while an entry is fresh and revalidates it
//   with conditional requests otherwise;
// - keeps a health record per source that the maps show.
// It never throws for a failed request: failures become synthetic responses
// (403 refused, 502 unexpected content, 503 unavailable or blocked) and health
// changes. Only a caller's cancel surfaces, as MapRequestAborted.
//
//   auto response = co_await transport.resource(MapSource::osm, tileUrl, cancel);
//   if (response.status == 200) decode(response.body);
//
// Everything runs on the UI thread. The transport writes no log.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "features/map/data/map_cache.h"
#include "features/map/data/map_response.h"
#include "features/map/data/map_source_health.h"
#include "features/map/domain/map_endpoints.h"
#include "tilevane/provider/range_http_client.h"

namespace orvanta {

class MapClient;

class MapTransport {
 public:
  static constexpr std::int64_t kMaxBodyBytes = 8388608;
  static constexpr std::int64_t kMaxMetadataBytes = 524288;
  static constexpr std::chrono::seconds kTimeout{7};
  static constexpr std::chrono::seconds kMetadataTimeout{4};
  static constexpr std::chrono::seconds kProbeTimeout{3};
  static constexpr std::chrono::seconds kProbeMemo{45};

  struct Options {
    MapEndpoints endpoints;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<TimerService> timers;
    // TLS settings of every request (tests trust their own certificate here).
    std::optional<QSslConfiguration> ssl;
  };

  MapTransport(std::shared_ptr<MapCache> cache, Options options);
  ~MapTransport();
  MapTransport(const MapTransport&) = delete;
  MapTransport& operator=(const MapTransport&) = delete;

  MapStatusNotifier& status(MapSource source);
  // Forgets what is known of the source: loading again, no block, no probe.
  void retry(MapSource source);

  // The cached GET of one resource. `token` is the map-server token (only for
  // MapSource::iranVector). In cache-only mode only fresh entries answer.
  QCoro::Task<MapResponse> resource(MapSource source, QUrl uri, std::shared_ptr<MapCancel> cancel = nullptr,
                                    bool cacheOnly = false, std::string token = {}, bool trackHealth = true);
  // The imagery metadata document: no cache, no health.
  QCoro::Task<MapResponse> metadata(QUrl uri);
  // The map server's health for this token: online, unauthorized or
  // unavailable. Probes with the same token within 45 s share one request.
  QCoro::Task<MapStatus> checkIran(std::string token);
  // A client for the style reader and the vector layer: every request goes
  // through resource(iranVector, …) with these values.
  std::shared_ptr<MapClient> imagery(bool cacheOnly, std::string token, bool trackHealth = true);

  // One GET (no cache, no health). Throws MapRequestAborted,
  // MapTimeoutError, MapFormatError or MapConnectionError.
  QCoro::Task<MapResponse> fetch(MapSource source, QUrl uri, std::shared_ptr<MapCancel> cancel = nullptr,
                                 MapHeaders headers = {}, std::int64_t maxBytes = kMaxBodyBytes,
                                 std::chrono::microseconds timeout = kTimeout, std::string token = {});

  bool isIranHost(const QUrl& uri) const;
  const MapEndpoints& endpoints() const { return options_.endpoints; }
  const std::shared_ptr<MapCache>& cache() const { return cache_; }
  // Requests handed to the network so far (tests: "nothing was sent").
  std::int64_t sentCount() const { return sent_; }

 private:
  QCoro::Task<MapStatus> probeIran(std::string token);
  bool unexpectedContent(MapSource source, const QUrl& uri, const MapResponse& response) const;
  MapSourceHealth& health(MapSource source);

  std::shared_ptr<MapCache> cache_;
  Options options_;
  QNetworkAccessManager network_;
  MapSourceHealth health_[3];
  std::int64_t sent_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The HTTP client handed to the style reader and the vector layer. Only GET
// is served (another method gets 405), the caller's headers are not
// forwarded, and a ranged request is refused: the transport would answer it
// with the whole resource, so an archive source behind it would download
// whole archives.
class MapClient final : public tilevane::RangeHttpClient {
 public:
  MapClient(MapTransport& transport, std::shared_ptr<bool> transportAlive, bool cacheOnly, std::string token,
            bool trackHealth)
      : transport_(transport),
        alive_(std::move(transportAlive)),
        cacheOnly_(cacheOnly),
        token_(std::move(token)),
        trackHealth_(trackHealth) {}

  QCoro::Task<MapResponse> send(QByteArray method, QUrl url, std::shared_ptr<MapCancel> cancel = nullptr);
  QCoro::Task<tilevane::HttpAnswer> get(std::string url, std::optional<std::string> range,
                                        std::size_t maxBodyBytes,
                                        tilevane::HttpHeaders headers = {}) override;

  bool cacheOnly() const { return cacheOnly_; }
  bool trackHealth() const { return trackHealth_; }

 private:
  MapTransport& transport_;
  std::shared_ptr<bool> alive_;
  bool cacheOnly_;
  std::string token_;
  bool trackHealth_;
};

}  // namespace orvanta
