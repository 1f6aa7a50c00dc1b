/*
 * Loads tiles over HTTP, with retries, and lets concurrent loads of one URL share the work. load()
 * builds the URL and joins or starts a flight keyed by it; the flight runs attempts(), which
 * requests, classifies the answer and pauses before trying again. Both work on a State held by
 * shared pointer, so they can outlast the provider object. Disposal is a flag in that State,
 * checked before each request and again after its answer.
 */
#include "tilevane/provider/network_vector_tile_provider.h"

#include <coroutine>

#include <QNetworkAccessManager>

#include "core/time/qt_timer_service.h"
#include "tilevane/cache/redact_keys.h"
#include "tilevane/cache/single_flight.h"
#include "tilevane/core/text_edits.h"
#include "tilevane/provider/network_range_client.h"

namespace tilevane {

namespace provider_detail {

// A pause on the timer service, so that tests drive retries on virtual time.
class TimerPause {
 public:
  TimerPause(orvanta::TimerService& timers, std::chrono::milliseconds delay) : timers_(timers), delay_(delay) {}
  // Suspends even for a zero delay, so resumption comes from the timer service.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    handle_ = timers_.singleShot(delay_, [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  orvanta::TimerService& timers_;
  std::chrono::milliseconds delay_;
  orvanta::TimerHandle handle_;
};

}  // namespace provider_detail

namespace {

std::shared_ptr<orvanta::TimerService> qtTimers() {
  // One service for all providers that were given none, created at first use.
  static const auto timers = std::make_shared<orvanta::QtTimerService>();
  return timers;
}

}  // namespace

struct NetworkVectorTileProvider::State {
  struct OwnedClient {
    QNetworkAccessManager network;
    // Holds a reference to network, so it must stay declared after it: members are built in order
    // and destroyed in reverse.
    NetworkRangeClient client{network, kRequestDeadline};
  };
  // Released by dispose(); requests running then keep it until they end.
  std::shared_ptr<OwnedClient> owned;
  // Points into owned or at the caller's client. dispose() leaves it set, so the disposed flag
  // must be checked before it is used.
  RangeHttpClient* client = nullptr;
  int maxRetries = kDefaultRetries;
  std::shared_ptr<orvanta::TimerService> timers;
  TileSourceLogger logger;
  SingleFlight<std::string, TileResponse> flights;
  bool disposed = false;

  void log(const std::string& message) const {
    if (logger) logger(message);
  }
};

NetworkVectorTileProvider::NetworkVectorTileProvider(std::string urlTemplate, int maxzoom, int minzoom,
                                                     RangeHttpClient* client, int maxRetries,
                                                     std::shared_ptr<orvanta::TimerService> timers,
                                                     TileSourceLogger logger)
    : urlTemplate_(std::move(urlTemplate)),
      maxzoom_(maxzoom),
      minzoom_(minzoom),
      maxRetries_(maxRetries < 0 ? 0 : maxRetries),
      ownsClient_(client == nullptr),
      state_(std::make_shared<State>()) {
  if (!client) {
    state_->owned = std::make_shared<State::OwnedClient>();
    client = &state_->owned->client;
  }
  state_->client = client;
  state_->maxRetries = maxRetries_;
  state_->timers = timers ? std::move(timers) : qtTimers();
  state_->logger = std::move(logger);
}

NetworkVectorTileProvider::~NetworkVectorTileProvider() { dispose(); }

bool NetworkVectorTileProvider::isDisposed() const { return state_->disposed; }

std::size_t NetworkVectorTileProvider::flightCount() const { return state_->flights.size(); }

// The result doubles as the flight key, so keys that expand to the same text share a request. With
// z=3, x=2, y=5, "{z}/{x}/{y}" becomes "3/2/5".
std::string NetworkVectorTileProvider::tileUrl(const std::string& urlTemplate, const TileKey& key) {
  std::string url = urlTemplate;
  replaceAll(url, "{z}", std::to_string(key.z()));
  replaceAll(url, "{x}", std::to_string(key.x()));
  replaceAll(url, "{y}", std::to_string(key.y()));
  return url;
}

QCoro::Task<TileResponse> NetworkVectorTileProvider::load(TileKey key, std::shared_ptr<CancellationToken> cancellation) {
  // This copy keeps the State alive if the provider is destroyed while the load is suspended.
  auto state = state_;
  if (state->disposed) co_return TileResponse::cancelled();
  std::string url = tileUrl(urlTemplate_, key);
  const SharedFuture<TileResponse> flight = state->flights.run(
      url,
      [state, url](std::shared_ptr<JoinedCancellationToken> token) { return attempts(state, url, std::move(token)); },
      std::move(cancellation));
  co_return co_await flight;
}

// Static and fed by value, so the coroutine frame owns all it needs and never touches the
// provider. It makes at most maxRetries + 1 requests: with the default of 2, pauses of 250 ms and
// 500 ms separate three requests.
QCoro::Task<TileResponse> NetworkVectorTileProvider::attempts(std::shared_ptr<State> state, std::string url,
                                                             std::shared_ptr<JoinedCancellationToken> token) {
  for (int attempt = 0;; ++attempt) {
    if (state->disposed || token->isCancelled()) co_return TileResponse::cancelled();
    std::string failure;
    try {
      // Holds the owned client until this try block ends, even if dispose() drops the State's
      // share during the request. It is null when the caller supplied the client.
      const auto keepClient = state->owned;
      QCoro::Task<HttpAnswer> request = state->client->get(url, std::nullopt, kMaxTileBytes);
      HttpAnswer answer = co_await std::move(request);
      if (state->disposed || token->isCancelled()) co_return TileResponse::cancelled();
      const int status = answer.status;
      // Tested before the status, because a cut body can arrive with a 200 and would otherwise
      // pass as a whole tile.
      if (answer.truncated) {
        failure = "body over " + std::to_string(kMaxTileBytes) + " bytes";
      } else if (status == 200) {
        if (answer.body.empty()) co_return TileResponse::notFound();
        co_return TileResponse::data(std::move(answer.body));
      } else if (status == 204 || status == 404 || status == 410) {
        co_return TileResponse::notFound();
      } else if (status == 401 || status == 403) {
        state->log("tile request unauthorized (" + std::to_string(status) + "): " + redactKeys(url));
        co_return TileResponse::error();
      } else {
        failure = "HTTP " + std::to_string(status);
      }
    } catch (const std::exception& e) {
      // Only the text is kept here, since co_await is not allowed inside a handler; the pause
      // follows after it.
      failure = e.what();
    } catch (...) {
      failure = "unknown failure";
    }
    if (attempt >= state->maxRetries) {
      state->log("tile request failed: " + redactKeys(url) + " (" + failure + ")");
      co_return TileResponse::error();
    }
    // Neither cancellation nor disposal cuts the wait short; both are seen
    // when it ends.
    co_await provider_detail::TimerPause(*state->timers, kFirstRetryDelay * (std::int64_t{1} << std::min(attempt, 20)));
  }
}

void NetworkVectorTileProvider::dispose() {
  if (state_->disposed) return;
  // Set before the flights are cleared, so code resumed from here on already sees the source as
  // disposed. It also makes a second call, such as the destructor's, do nothing.
  state_->disposed = true;
  // Running flights end as cancelled at their next check; the owned client
  // goes with the last of them.
  state_->flights.clear();
  state_->owned.reset();
}

bool NetworkVectorTileProvider::hasOpenOwnClient() const { return state_->owned != nullptr; }

}  // namespace tilevane
