/*
 * Fetches weather documents, searches places and finds time zones over HTTP, with the store and
 * the catalogue behind it. A weather answer with status 200 goes through acceptResponse, which
 * checks it and stores it under the key that loadCached reads later. Search and time-zone requests
 * share the limits set in lookupRequest and are sent once, without a second try. The coroutines
 * copy the shared pointers they need before their first await and use no member after it.
 */
#include "features/weather/data/weather_repository.h"

#include <nlohmann/json.hpp>

#include <QUrl>

#include "features/weather/data/weather_keys.h"
#include "features/weather/domain/fixed_point.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_format_error.h"
#include "features/weather/domain/weather_records.h"

namespace orvanta::weather {

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono;

// Form encoding of a query value: unreserved characters stay, a space
// becomes "+", everything else is percent-encoded as UTF-8.
QUrl withQuery(QUrl url, std::initializer_list<std::pair<const char*, QString>> parameters) {
  QByteArray query;
  for (const auto& [name, value] : parameters) {
    if (!query.isEmpty()) query += '&';
    query += name;
    query += '=';
    query += net::formEncoded(value);
  }
  // The text is already encoded. TolerantMode keeps its percent sequences, while DecodedMode would
  // take each percent sign literally and encode it again.
  url.setQuery(QString::fromLatin1(query), QUrl::TolerantMode);
  return url;
}

QString fixed(double value, int digits) { return QString::fromStdString(toFixed(value, digits)); }

std::optional<Json> parseJson(const QByteArray& bytes) {
  return parseOutsideJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

net::HttpRequest lookupRequest(QUrl url) {
  return net::HttpRequest::get(std::move(url))
      .withHeader("accept", "application/json")
      .withDeadline(WeatherRepository::kLookupDeadline)
      .withMaxBodyBytes(WeatherRepository::kMaxLookupBodyBytes);
}

}  // namespace

// places_ is built from the member store_, since the parameter has been moved from by then. This
// relies on store_ being declared before places_.
WeatherRepository::WeatherRepository(std::shared_ptr<KeyValueStore> store, std::shared_ptr<net::HttpClient> client,
                                     net::BackendAddress backend, std::shared_ptr<Clock> clock,
                                     std::shared_ptr<LocationCatalogSource> catalog)
    : store_(std::move(store)),
      client_(std::move(client)),
      backend_(std::move(backend)),
      clock_(std::move(clock)),
      catalog_(std::move(catalog)),
      places_(store_) {}

namespace {

// Reads a 200 answer and, when it holds a document, caches it for the place.
WeatherFetchResult acceptResponse(KeyValueStore& store, const Clock& clock, const WeatherLocation& place,
                                  const QByteArray& body, int status) {
  // Taken once, so that the parsed data and the cache record carry the same time.
  const Instant now = clock.now();
  const WeatherFetchResult invalid{std::nullopt, WeatherFetchFailure::invalidResponse, status};
  const auto json = parseJson(body);
  if (!json) return invalid;
  std::optional<WeatherData> data;
  try {
    data = WeatherData::tryFromJson(*json, now);
  } catch (const WeatherFormatError&) {
    return invalid;
  }
  // tryFromJson can refuse a document by returning nothing or by throwing WeatherFormatError; both
  // end as invalidResponse. Nothing has been written by then, so an earlier cached document for
  // the place stays.
  if (!data) return invalid;

  try {
    // A failed write is reported by the store; the fetch still succeeded.
    (void)store.setString(keys::cacheOf(place.cacheKey()), cacheRecordText(now, *json));
  } catch (const std::exception&) {
  }
  return WeatherFetchResult{std::move(data), std::nullopt, status};
}

}  // namespace

// Runs up to kWeatherTries tries within one shared time budget. Each try either returns a final
// result or leaves its failure in outcome, which is returned when the loop ends. The place is
// taken by value so that it lives in the coroutine across the awaits.
QCoro::Task<WeatherFetchResult> WeatherRepository::fetchWithStatus(WeatherLocation place) {
  if (!backend_.isConfigured()) throw BackendUnavailableError();
  // Everything the coroutine touches after an await is held here, so a
  // repository dropped meanwhile leaves nothing dangling.
  const auto client = client_;
  const auto clock = clock_;
  const auto store = store_;
  // Four decimals of a degree are about 11 m in latitude, so points closer together than that can
  // give the same request.
  const QUrl url = withQuery(backend_.url(QStringLiteral("/api/v1/weather")),
                             {{"lat", fixed(place.latitude, 4)},
                              {"lon", fixed(place.longitude, 4)},
                              {"tz", QString::fromStdString(place.timeZone)}});

  const Instant started = clock->now();
  // The initial timeout is returned only if no try gets to run; otherwise each failed try that can
  // be followed by another overwrites it.
  WeatherFetchResult outcome{std::nullopt, WeatherFetchFailure::timeout, std::nullopt};
  for (int attempt = 0; attempt < kWeatherTries; ++attempt) {
    // The budget covers all tries together: if the first fails after 6 s, the second gets the
    // remaining 9 s, not a fresh 15 s.
    const microseconds remaining = duration_cast<microseconds>(kWeatherBudget) - (clock->now() - started);
    // When the first try used up the budget, its own failure is returned, for example http with
    // status 503, and not a timeout.
    if (remaining <= microseconds::zero()) break;

    // A body over the limit makes send throw, so there is no response to take the status from. The
    // head callback records it here, in shared storage because the request is moved into the
    // client.
    auto headStatus = std::make_shared<std::optional<int>>();
    // The deadline is rounded up to whole milliseconds: 0.4 ms left becomes 1 ms, where rounding
    // down would give a deadline of zero.
    net::HttpRequest request = net::HttpRequest::get(url)
                                   .withHeader("accept", "application/json")
                                   .withDeadline(ceil<milliseconds>(remaining))
                                   .withMaxBodyBytes(kMaxWeatherBodyBytes);
    request.onHead = [headStatus](const net::HttpResponseHead& head) { *headStatus = head.status; };

    std::optional<net::HttpResponse> response;
    std::optional<net::HttpErrorKind> failedWith;
    try {
      response = co_await client->send(std::move(request));
    } catch (const net::HttpError& error) {
      switch (error.kind()) {
        case net::HttpErrorKind::connection:
        case net::HttpErrorKind::aborted:
        case net::HttpErrorKind::closed:
        case net::HttpErrorKind::redirect:
        case net::HttpErrorKind::timedOut:
        case net::HttpErrorKind::bodyTooLarge:
          failedWith = error.kind();
          break;
        // Another try would meet the same address or TLS setup, so these leave the loop as
        // exceptions and not as a result.
        case net::HttpErrorKind::tls:
        case net::HttpErrorKind::invalidUrl:
          throw;
      }
    }

    if (failedWith) {
      if (*failedWith == net::HttpErrorKind::timedOut) {
        // The budget is spent: a timed-out try is not repeated.
        co_return WeatherFetchResult{std::nullopt, WeatherFetchFailure::timeout, std::nullopt};
      }
      if (*failedWith == net::HttpErrorKind::bodyTooLarge) {
        // Final even when the recorded status is 502, which would otherwise be tried again. 200
        // stands in when no head was reported.
        co_return WeatherFetchResult{std::nullopt, WeatherFetchFailure::invalidResponse, headStatus->value_or(200)};
      }
      // Connection, aborted, closed and redirect errors all end up here and use the second try if
      // there is one left.
      outcome = {std::nullopt, WeatherFetchFailure::connection, std::nullopt};
      continue;
    }

    const int status = response->status;
    if (status == 200) co_return acceptResponse(*store, *clock, place, response->body, status);
    outcome = {std::nullopt, WeatherFetchFailure::http, status};
    // Only these gateway and availability statuses are worth a second try; a 404 or 500 ends the
    // loop at once. A 503 on the last try also ends it, and the caller gets http with 503.
    if (status != 502 && status != 503 && status != 504) break;
  }
  co_return outcome;
}


std::optional<WeatherData> WeatherRepository::loadCached(const WeatherLocation& place) const {
  const auto text = store_->getString(keys::cacheOf(place.cacheKey()));
  return text ? readCacheRecord(*text) : std::nullopt;
}

QCoro::Task<std::vector<WeatherLocation>> WeatherRepository::search(QString query, std::string language) {
  if (!backend_.isConfigured()) throw BackendUnavailableError();
  const auto client = client_;
  const QUrl url = withQuery(backend_.url(QStringLiteral("/api/v1/locations/search")),
                             {{"q", query}, {"lang", QString::fromStdString(language)}});
  // The request takes a copy of the URL, as the error text below still needs it.
  const net::HttpResponse response = co_await client->send(lookupRequest(url));
  if (response.status != 200) {
    throw PlaceSearchError("HTTP " + std::to_string(response.status) + " (" +
                           net::HttpError::redacted(url).toStdString() + ")");
  }
  const auto json = parseJson(response.body);
  if (!json) throw PlaceSearchError("the place search answered with something that is not JSON");
  if (!json->is_array()) co_return std::vector<WeatherLocation>{};
  co_return readPlaceList(*json);
}

// The first use reads and parses the whole catalogue on the calling thread. A code for which the
// catalogue gives no value yields an empty list, not an error.
std::vector<WeatherLocation> WeatherRepository::cities(const std::string& code, const std::string& language) {
  return catalog_->load()->cities(code, language).value_or(std::vector<WeatherLocation>{});
}

std::vector<LocationRegion> WeatherRepository::regions(const std::string& language) {
  return catalog_->load()->regions(language);
}

// Falls through to the catalogue on every shortfall of the backend: no address, a failed request,
// a status other than 200, a body that is not a JSON object, or a zone that is absent, empty or
// not text.
QCoro::Task<std::string> WeatherRepository::timeZoneOf(double latitude, double longitude) {
  const auto client = client_;
  const auto catalog = catalog_;
  if (backend_.isConfigured()) {
    const QUrl url = withQuery(backend_.url(QStringLiteral("/api/v1/locations/timezone")),
                               {{"lat", fixed(latitude, 5)}, {"lon", fixed(longitude, 5)}});
    std::optional<net::HttpResponse> response;
    try {
      response = co_await client->send(lookupRequest(url));
    } catch (const std::exception&) {
      // Any failure falls back to the catalogue.
    }
    if (response && response->status == 200) {
      const auto json = parseJson(response->body);
      if (json && json->is_object()) {
        const auto zone = json->find("timeZone");
        if (zone != json->end() && zone->is_string() && !zone->get_ref<const std::string&>().empty()) {
          co_return zone->get<std::string>();
        }
      }
    }
  }
  // An exception from load() passes to the caller as it is, so a broken catalogue does not show up
  // as the missing zone error below.
  const auto nearest = catalog->load()->nearestTimeZone(latitude, longitude);
  if (nearest && !nearest->empty()) co_return *nearest;
  throw WeatherFormatError("Missing timeZone");
}

}  // namespace orvanta::weather
