/*
 * Turns each station query into one GET request and its JSON answer into a domain value. The
 * public calls share one path: addressOf() builds the address, get() sends it, checks the status
 * and parses the body, and a reader chosen by the call shapes the JSON. Nothing is caught on the
 * way, so an error from any step reaches whoever awaits the call.
 */
#include "features/weather/data/air_quality_repository.h"

#include <nlohmann/json.hpp>

#include <QUrl>

namespace orvanta::weather {

namespace {

using Json = nlohmann::ordered_json;

// Begins with a slash and ends without one, because it is joined to a base path stripped of
// trailing slashes and each non-empty suffix brings its own.
const QString kStationBase = QStringLiteral("/api/v1/air-quality/stations");

// Query values as forms encode them: unreserved characters stay, a space
// becomes "+", everything else is percent-encoded UTF-8.
QString yearText(std::int64_t year) { return QString::number(year); }

}  // namespace

AirQualityStatusError::AirQualityStatusError(int status, const QUrl& url)
    : std::runtime_error("Station data returned " + std::to_string(status)),
      status_(status),
      url_(net::HttpError::redacted(url)) {}

StationAirQualityRepository::StationAirQualityRepository(std::shared_ptr<net::HttpClient> client,
                                                         net::BackendAddress backend)
    : client_(std::move(client)), backend_(std::move(backend)) {}

// Without a backend the result is an empty URL, which is never sent because get() throws first.
// With a base path of "/x/" and the suffix "/cities", the slash is chopped and the path becomes
// "/x/api/v1/air-quality/stations/cities".
QUrl StationAirQualityRepository::addressOf(const QString& encodedPath,
                                            const std::vector<std::pair<QString, QString>>& query) const {
  if (!backend_.isConfigured()) return {};
  QUrl url = backend_.base();
  // The path is read and set in encoded form, so an escape such as "%2F" in a station id stays an
  // escape instead of becoming a separator.
  QString path = url.path(QUrl::FullyEncoded);
  while (path.endsWith(u'/')) path.chop(1);
  url.setPath(path + kStationBase + encodedPath, QUrl::StrictMode);
  QByteArray text;
  for (const auto& [name, value] : query) {
    if (!text.isEmpty()) text += '&';
    // Names and values are encoded before they are joined, so an "&" or "=" inside a city name
    // cannot split the query.
    text += net::formEncoded(name) + '=' + net::formEncoded(value);
  }
  if (!text.isEmpty()) url.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
  return url;
}

// The address is taken by value because a coroutine keeps its own copy of such a parameter, and it
// is needed again after the await for the status error.
QCoro::Task<Json> StationAirQualityRepository::get(QUrl url, std::chrono::milliseconds timeout) {
  if (!backend_.isConfigured()) throw AirQualityUnavailableError();
  const auto client = client_;  // kept alive across the await
  auto sending = client->send(net::HttpRequest::get(url).withDeadline(timeout).withMaxBodyBytes(kMaxBodyBytes));
  const net::HttpResponse response = co_await std::move(sending);
  if (response.status != 200) throw AirQualityStatusError(response.status, url);
  // The view points into the local response, which lives until parsing is done; the length is
  // passed along, so the body needs no terminator.
  co_return parseAirQualityJson(std::string_view(response.body.constData(), std::size_t(response.body.size())));
}

QCoro::Task<std::vector<AirCityEntry>> StationAirQualityRepository::cities() {
  const QUrl url = addressOf(QStringLiteral("/cities"), {});
  auto request = get(url, kTimeout);
  const Json json = co_await std::move(request);
  co_return readAirCities(json);
}

QCoro::Task<StationList> StationAirQualityRepository::latest(AirCity city) {
  const QUrl url = addressOf(QString(), {{QStringLiteral("city"), QString::fromStdString(city.name)},
                                         {QStringLiteral("state"), QString::fromStdString(city.state)}});
  auto request = get(url, kTimeout);
  const Json json = co_await std::move(request);
  co_return readStationList(json);
}

QCoro::Task<CitySummary> StationAirQualityRepository::summary(AirCity city) {
  const QUrl url = addressOf(QStringLiteral("/summary"), {{QStringLiteral("city"), QString::fromStdString(city.name)},
                                                          {QStringLiteral("state"), QString::fromStdString(city.state)}});
  // The one call with the longer time limit.
  auto request = get(url, kSummaryTimeout);
  const Json json = co_await std::move(request);
  co_return readCitySummary(json);
}

QCoro::Task<AirStatistics> StationAirQualityRepository::cityStatistics(AirCity city, std::int64_t year) {
  const QUrl url = addressOf(QStringLiteral("/city/statistics"),
                             {{QStringLiteral("year"), yearText(year)},
                              {QStringLiteral("city"), QString::fromStdString(city.name)},
                              {QStringLiteral("state"), QString::fromStdString(city.state)}});
  auto request = get(url, kTimeout);
  const Json json = co_await std::move(request);
  co_return readAirStatistics(json);
}

QCoro::Task<AirStatistics> StationAirQualityRepository::statistics(std::string stationId, std::int64_t year) {
  // The id is one path segment whatever it holds: "/" and "?" are encoded.
  const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(stationId)));
  // For the id "a/b" and the year 1403 this gives "/a%2Fb/statistics" below the station base, with
  // the query "year=1403".
  const QUrl url = addressOf(QStringLiteral("/") + segment + QStringLiteral("/statistics"),
                             {{QStringLiteral("year"), yearText(year)}});
  auto request = get(url, kTimeout);
  const Json json = co_await std::move(request);
  co_return readAirStatistics(json);
}

}  // namespace orvanta::weather
