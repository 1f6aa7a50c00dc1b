/*
 * Turns a map request into a cached answer, a network answer or a synthetic status. resource()
 * reads the cache, asks the source's health whether it may send, calls fetch() with conditional
 * headers and stores a usable result. fetch() performs a single GET and reports failures as
 * exceptions, which resource() and the health probe turn into statuses. The transport can be
 * destroyed while resource() waits, so that coroutine keeps its own hold on the cache and the
 * alive flag, and checks the flag before touching members again.
 */
#include "features/map/data/map_transport.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <nlohmann/json.hpp>
#include <qcoro/qcoronetworkreply.h>

#include "features/map/domain/map_token.h"
#include "tilevane/cache/redact_keys.h"

namespace orvanta {

namespace {

// Makes an omitted port equal to the explicit standard one, so https on no port and on 443 compare
// as the same.
int defaultPort(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  }
  return text;
}

// Map-server entries are keyed by token fingerprint as well as URL, so a response fetched with one
// token is not looked up for another.
std::string cacheKeyOf(MapSource source, const QUrl& uri, const std::string& token) {
  const std::string url = uri.toString(QUrl::FullyEncoded).toStdString();
  if (source == MapSource::iranVector) return mapTokenFingerprint(token) + "|" + url;
  return url;
}

// Only 200 responses are stored, so a cached entry is answered as 200.
MapResponse cachedResponse(const MapCacheEntry& entry) { return MapResponse{200, entry.headers, entry.bytes}; }

}  // namespace

MapTransport::MapTransport(std::shared_ptr<MapCache> cache, Options options)
    : cache_(std::move(cache)), options_(std::move(options)) {
  // Nothing of the map feature may be stored or replayed by Qt on its own.
  network_.setCookieJar(nullptr);
  network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Coroutines and clients that outlive the transport share this flag and read it before using the
// transport.
MapTransport::~MapTransport() { *alive_ = false; }

MapSourceHealth& MapTransport::health(MapSource source) { return health_[static_cast<int>(source)]; }
MapStatusNotifier& MapTransport::status(MapSource source) { return health(source).status(); }
void MapTransport::retry(MapSource source) { health(source).reset(); }

// Scheme, host and port must all match, and a URL with user info is refused. Without a configured
// map server no URL matches, so no token is sent.
bool MapTransport::isIranHost(const QUrl& uri) const {
  const QUrl& base = options_.endpoints.mapServer;
  if (!options_.endpoints.hasMapServer() || !uri.isValid()) return false;
  return uri.scheme() == QLatin1String("https") && uri.userInfo().isEmpty() &&
         uri.host().compare(base.host(), Qt::CaseInsensitive) == 0 && defaultPort(uri) == defaultPort(base);
}

QCoro::Task<MapResponse> MapTransport::fetch(MapSource source, QUrl uri, std::shared_ptr<MapCancel> cancel,
                                             MapHeaders headers, std::int64_t maxBytes,
                                             std::chrono::microseconds timeout, std::string token) {
  if (source == MapSource::iranVector && (token.empty() || !isIranHost(uri))) co_return MapResponse::synthetic(403);
  if (uri.scheme() != QLatin1String("https") && uri.scheme() != QLatin1String("http")) {
    co_return MapResponse::synthetic(403);
  }

  QNetworkRequest request(uri);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  if (options_.ssl) request.setSslConfiguration(*options_.ssl);
  request.setRawHeader("user-agent", options_.endpoints.userAgent());
  if (source == MapSource::iranVector) request.setRawHeader("authorization", "Bearer " + QByteArray::fromStdString(token));
  for (const auto& [name, value] : headers.entries()) {
    request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  }

  // Shared by the callbacks and the coroutine. The flags tell apart the reasons for an abort,
  // which the reply itself would show only as a cancelled operation.
  struct Progress {
    QByteArray body;
    bool timedOut = false;
    bool cancelled = false;
    bool tooLarge = false;
  };
  auto progress = std::make_shared<Progress>();
  ++sent_;
  // A QPointer, because the reply can be deleted during the wait, for instance along with the
  // network manager that owns it.
  QPointer<QNetworkReply> reply = network_.get(request);
  auto readAvailable = [reply, progress, maxBytes] {
    if (!reply || !reply->isOpen() || progress->tooLarge) return;
    const QByteArray chunk = reply->readAll();
    // Checked before appending, so the body never exceeds the cap: with 8388600 bytes held and a
    // cap of 8388608, a chunk of 8 is kept and one of 9 aborts. The flag is set before abort(),
    // which can emit signals that lead back here.
    if (progress->body.size() + chunk.size() > maxBytes) {
      progress->tooLarge = true;
      reply->abort();
      return;
    }
    progress->body.append(chunk);
  };
  QObject::connect(reply, &QNetworkReply::readyRead, reply, readAvailable);
  TimerHandle deadline = options_.timers->singleShot(timeout, [reply, progress] {
    // The first of time-out and cancel wins, and neither touches a finished reply.
    if (progress->timedOut || progress->cancelled || !reply || reply->isFinished()) return;
    progress->timedOut = true;
    reply->abort();
  });
  if (cancel) {
    cancel->onCancel([reply, progress] {
      if (progress->timedOut || progress->cancelled || !reply || reply->isFinished()) return;
      progress->cancelled = true;
      reply->abort();
    });
  }
  // A request cancelled beforehand was already aborted inside onCancel above, so there is nothing
  // left to wait for.
  if (!reply->isFinished()) {
    auto finishing = qCoro(reply.data()).waitForFinished(std::chrono::milliseconds(-1));
    co_await std::move(finishing);
  }
  deadline.cancel();
  if (!reply) throw MapConnectionError("Map request lost: " + tilevane::redactKeys(uri.toString().toStdString()));
  // Collects bytes that arrived after the last readyRead; this can still push the body over the
  // cap, so the flags are examined afterwards.
  readAvailable();
  reply->deleteLater();
  if (progress->tooLarge) throw MapFormatError("Map response too large");
  if (progress->timedOut) throw MapTimeoutError(timeout);
  if (progress->cancelled) throw MapRequestAborted();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // An HTTP error such as 404 has a status and is returned as a response. Without a status no HTTP
  // answer came at all.
  if (!status.isValid()) {
    throw MapConnectionError(reply->errorString().toStdString() + ": " +
                             tilevane::redactKeys(uri.toString(QUrl::RemoveUserInfo).toStdString()));
  }
  MapResponse response;
  response.status = status.toInt();
  for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.set(name.toStdString(), value.toStdString());
  response.body = std::move(progress->body);
  co_return response;
}

// HTML is refused for every source, as it is typically an error or login page. Other content
// passes unless the path or type says JSON; JSON is accepted only from the map server, and only if
// it parses to an object.
bool MapTransport::unexpectedContent(MapSource source, const QUrl& uri, const MapResponse& response) const {
  const std::string type = lower(response.headers.get("content-type").value_or(""));
  if (type.find("text/html") != std::string::npos) return true;
  if (!uri.path().endsWith(QLatin1String(".json")) && type.find("application/json") == std::string::npos) return false;
  if (source != MapSource::iranVector) return true;
  // The last argument turns exceptions off, so bad JSON gives a discarded value.
  const auto json = nlohmann::json::parse(response.body.begin(), response.body.end(), nullptr, false);
  return json.is_discarded() || !json.is_object();
}

QCoro::Task<MapResponse> MapTransport::resource(MapSource source, QUrl uri, std::shared_ptr<MapCancel> cancel,
                                                bool cacheOnly, std::string token, bool trackHealth) {
  if (source == MapSource::iranVector && (token.empty() || !isIranHost(uri))) co_return MapResponse::synthetic(403);
  // Local copies live in the coroutine frame and stay valid if the transport is destroyed during a
  // wait.
  auto alive = alive_;
  auto cache = cache_;
  // Taken before the cache read, so a clear at any later point shows up in the comparison after
  // the fetch.
  const std::int64_t generation = cache->generation();
  const std::string key = cacheKeyOf(source, uri, token);
  QCoro::Task<std::optional<MapCacheEntry>> reading = cache->read(source, key);
  std::optional<MapCacheEntry> entry = co_await std::move(reading);
  if (!*alive) co_return MapResponse::synthetic(503);
  MapSourceHealth& sourceHealth = health(source);
  const bool styleRequest = source == MapSource::iranVector && uri == options_.endpoints.styleUri();
  const Instant now = options_.clock->now();
  const bool fresh = entry && entry->isFresh(source, now, cache->retention());

  // The style document is the exception: online it is revalidated even while fresh, and the fresh
  // copy then serves as a fallback.
  if (fresh && !(styleRequest && !cacheOnly)) {
    if (trackHealth) sourceHealth.cached();
    co_return cachedResponse(*entry);
  }
  if (cacheOnly) {
    if (trackHealth) sourceHealth.failed(now);
    co_return MapResponse::synthetic(503);
  }
  // Tested after the cache, so a blocked source still serves its fresh tiles.
  if (sourceHealth.blocked(now)) co_return MapResponse::synthetic(503);

  MapHeaders conditional;
  // A stale entry is still useful here: its validators let the server answer 304 without a body.
  if (entry) {
    if (auto etag = entry->headers.get("etag")) conditional.set("if-none-match", *etag);
    if (auto modified = entry->headers.get("last-modified")) conditional.set("if-modified-since", *modified);
  }
  MapResponse response;
  try {
    QCoro::Task<MapResponse> fetching = fetch(source, uri, cancel, conditional, kMaxBodyBytes, kTimeout, token);
    response = co_await std::move(fetching);
  } catch (const MapRequestAborted&) {
    // A cancel says nothing about the source, so it passes through without counting as a failure.
    throw;
  } catch (...) {
    if (!*alive) co_return MapResponse::synthetic(503);
    if (trackHealth) sourceHealth.failed(options_.clock->now());
    if (styleRequest && fresh) co_return cachedResponse(*entry);
    co_return MapResponse::synthetic(503);
  }
  if (!*alive) co_return MapResponse::synthetic(503);
  const Instant received = options_.clock->now();
  // The cache was cleared while the request ran; storing this body would bring old data back.
  if (source == MapSource::iranVector && cache->generation() != generation) co_return MapResponse::synthetic(503);

  if (response.status == 304 && entry) {
    MapHeaders merged = entry->headers;
    // These describe the earlier response and would misstate the age of the renewed entry if the
    // 304 did not replace them.
    merged.remove("age");
    merged.remove("date");
    const MapHeaders revalidation = cacheHeadersOf(response.headers);
    for (const auto& [name, value] : revalidation.entries()) merged.set(name, value);
    // The old bytes get a new received time, which restarts their freshness.
    MapCacheEntry renewed{entry->bytes, merged, received};
    QCoro::Task<> writing = cache->write(source, key, std::move(renewed));
    co_await std::move(writing);
    if (!*alive) co_return MapResponse{200, merged, entry->bytes};
    if (trackHealth) sourceHealth.succeeded();
    co_return MapResponse{200, merged, entry->bytes};
  }
  // An empty or unexpected 200 is not stored; it counts as a failure below and is answered as 502.
  if (response.status == 200 && !response.body.isEmpty() && !unexpectedContent(source, uri, response)) {
    MapCacheEntry received_entry{response.body, cacheHeadersOf(response.headers), received};
    QCoro::Task<> writing = cache->write(source, key, std::move(received_entry));
    co_await std::move(writing);
    if (*alive && trackHealth) sourceHealth.succeeded();
    co_return response;
  }
  const bool refused = response.status == 401 || response.status == 403;
  // A refused token blocks the map server at once instead of after three failures, and a refused
  // style request does so even when health is not tracked.
  if (source == MapSource::iranVector && refused && (trackHealth || styleRequest)) {
    sourceHealth.failed(received, true);
  } else if (trackHealth && !(source == MapSource::iranVector && response.status == 204)) {
    sourceHealth.failed(received);
  }
  // A server error falls back to the fresh style, but a refusal reaches the caller so that a bad
  // token is not hidden.
  if (styleRequest && fresh && !refused) co_return cachedResponse(*entry);
  if (response.status == 200) co_return MapResponse::synthetic(502);
  co_return response;
}

// Hands back fetch()'s own task, so its exceptions reach the caller.
QCoro::Task<MapResponse> MapTransport::metadata(QUrl uri) {
  return fetch(MapSource::esri, std::move(uri), nullptr, {}, kMaxMetadataBytes, kMetadataTimeout);
}

QCoro::Task<MapStatus> MapTransport::checkIran(std::string token) {
  if (token.empty()) co_return MapStatus::unauthorized;
  const std::string fingerprint = mapTokenFingerprint(token);
  auto& remembered = health(MapSource::iranVector).probe();
  const Instant now = options_.clock->now();
  // The memo runs from the start of the probe and holds failures too. A probe at 0 s answers
  // callers until just before 45 s, unless the token changes or retry() drops it.
  if (!remembered || remembered->fingerprint != fingerprint || now - remembered->startedAt >= kProbeMemo) {
    tilevane::SharedPromise<MapStatus> promise;
    remembered = MapSourceHealth::Probe{fingerprint, now, promise.future()};
    // The values are parameters and not captures: parameters are copied into the coroutine frame,
    // while captures would die with the lambda before the probe ends.
    auto run = [](MapTransport* self, std::string token, tilevane::SharedPromise<MapStatus> promise) -> QCoro::Task<> {
      QCoro::Task<MapStatus> probing = self->probeIran(std::move(token));
      promise.setValue(co_await std::move(probing));
    };
    auto task = run(this, token, promise);
    Q_UNUSED(task);  // runs on by itself; its outcome reaches every waiter through the promise
  }
  // Copied before waiting, because retry() or a probe for another token can replace the remembered
  // one meanwhile.
  tilevane::SharedFuture<MapStatus> result = remembered->result;
  co_return co_await result;
}

QCoro::Task<MapStatus> MapTransport::probeIran(std::string token) {
  try {
    QCoro::Task<MapResponse> fetching = fetch(MapSource::iranVector, options_.endpoints.healthUri(), nullptr, {},
                                              kMaxBodyBytes, kProbeTimeout, std::move(token));
    const MapResponse response = co_await std::move(fetching);
    if (response.status >= 200 && response.status <= 299) co_return MapStatus::online;
    if (response.status == 401 || response.status == 403) co_return MapStatus::unauthorized;
    co_return MapStatus::unavailable;
  } catch (...) {
    // Every failure becomes a value, so the promise is fulfilled and no waiter hangs.
    co_return MapStatus::unavailable;
  }
}

std::shared_ptr<MapClient> MapTransport::imagery(bool cacheOnly, std::string token, bool trackHealth) {
  return std::make_shared<MapClient>(*this, alive_, cacheOnly, std::move(token), trackHealth);
}

QCoro::Task<MapResponse> MapClient::send(QByteArray method, QUrl url, std::shared_ptr<MapCancel> cancel) {
  if (method != "GET") co_return MapResponse::synthetic(405);
  // Checked first because transport_ is a plain reference and dangles once the transport is gone.
  if (!*alive_) co_return MapResponse::synthetic(503);
  QCoro::Task<MapResponse> requesting =
      transport_.resource(MapSource::iranVector, std::move(url), std::move(cancel), cacheOnly_, token_, trackHealth_);
  co_return co_await std::move(requesting);
}

QCoro::Task<tilevane::HttpAnswer> MapClient::get(std::string url, std::optional<std::string> range,
                                                 std::size_t maxBodyBytes, tilevane::HttpHeaders) {
  if (range) throw tilevane::HttpClientError("the map client serves no ranged requests: " + tilevane::redactKeys(url));
  QCoro::Task<MapResponse> sending = send("GET", QUrl(QString::fromStdString(url)));
  MapResponse response = co_await std::move(sending);
  tilevane::HttpAnswer answer;
  answer.status = response.status;
  // The cap only shortens the copy, after the whole body was received: 10 bytes with a cap of 4
  // give 4 bytes and truncated set.
  const std::size_t take = std::min<std::size_t>(maxBodyBytes, std::size_t(response.body.size()));
  answer.body.assign(response.body.constData(), response.body.constData() + take);
  answer.truncated = take < std::size_t(response.body.size());
  co_return answer;
}

}  // namespace orvanta
