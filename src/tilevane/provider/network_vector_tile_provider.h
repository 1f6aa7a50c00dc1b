#pragma once
// The HTTP tile source: fills a URL template ("{z}", "{x}" and "{y}" become the
// key's numbers; other placeholders stay) and GETs the tile. Concurrent loads
// of one URL share one request and one answer; the shared request sees its
// token cancelled only when every caller cancelled.
//
// Answers by status: 200 with a body is data (as received, maybe gzip), 200
// without one and 204, 404, 410 are not found; 401 and 403 are an error at
// once; anything else, a failed connection or a body over 8 MiB is a failure,
// retried after 250 ms × 2^attempt on the timer service until maxRetries is
// used up, then an error. A load whose caller cancelled, or that finds the
// source disposed when the answer arrives, is cancelled (the request itself
// runs on). load() never throws.
//
// Without a client of its own it makes one (15 s whole-request deadline, no
// redirects) and lets it go on dispose(); a client handed in stays its
// owner's. UI thread only.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

#include "core/time/timer_service.h"
#include "tilevane/provider/range_http_client.h"
#include "tilevane/provider/vector_tile_provider.h"

namespace tilevane {

// Where a tile source's diagnostics go; an empty one drops them.
using TileSourceLogger = std::function<void(const std::string&)>;

class NetworkVectorTileProvider : public VectorTileProvider {
 public:
  static constexpr int kDefaultRetries = 2;
  // The map transport's limits.
  static constexpr std::size_t kMaxTileBytes = std::size_t{8} << 20;
  static constexpr std::chrono::seconds kRequestDeadline{15};
  static constexpr std::chrono::milliseconds kFirstRetryDelay{250};

  // `client`: not owned, must outlive the provider's loads; nullptr makes one.
  // `timers`: where retries wait; nullptr uses Qt timers.
  NetworkVectorTileProvider(std::string urlTemplate, int maxzoom, int minzoom, RangeHttpClient* client = nullptr,
                            int maxRetries = kDefaultRetries, std::shared_ptr<orvanta::TimerService> timers = nullptr,
                            TileSourceLogger logger = {});
  ~NetworkVectorTileProvider() override;

  QCoro::Task<TileResponse> load(TileKey key, std::shared_ptr<CancellationToken> cancellation) override;
  // The URL template itself.
  std::string cacheKey() const override { return urlTemplate_; }
  int minzoom() const override { return minzoom_; }
  int maxzoom() const override { return maxzoom_; }
  void dispose() override;

  const std::string& urlTemplate() const { return urlTemplate_; }
  int maxRetries() const { return maxRetries_; }
  bool isDisposed() const;
  bool ownsClient() const { return ownsClient_; }
  // The client it made is still held (until dispose()).
  bool hasOpenOwnClient() const;
  // Requests sharing a flight right now (tests).
  std::size_t flightCount() const;

  static std::string tileUrl(const std::string& urlTemplate, const TileKey& key);

 private:
  struct State;
  static QCoro::Task<TileResponse> attempts(std::shared_ptr<State> state, std::string url,
                                            std::shared_ptr<JoinedCancellationToken> token);

  std::string urlTemplate_;
  int maxzoom_;
  int minzoom_;
  int maxRetries_;
  bool ownsClient_;
  // Shared with the loads in flight, so that disposing or destroying the
  // provider never pulls a client or timer from under them.
  std::shared_ptr<State> state_;
};

}  // namespace tilevane
