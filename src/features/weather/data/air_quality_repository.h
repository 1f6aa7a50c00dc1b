#pragma once
// The client of the backend's air-quality station service: the cities with
// readings, a city's stations, a city's summary, and the statistics of a city
// or a station over a solar hijri year. One try per call, no cache, nothing
// stored.
//
//   StationAirQualityRepository repo(client, backend);
//   StationList list = co_await repo.latest({"تهران", "تهران"});
//
// Every failure throws: net::HttpError from the client unchanged (the time-out
// after 12 s, 20 s for the summary, is its timedOut), AirQualityStatusError
// for a status other than 200, AirQualityFormatError for a body that does not
// read, and AirQualityUnavailableError at once, without a request, when this
// build has no backend address.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QCoroTask>
#include <QString>

#include "core/net/backend_address.h"
#include "core/net/http_client.h"
#include "features/weather/domain/air_quality.h"

namespace orvanta::weather {

class AirQualityUnavailableError : public std::runtime_error {
 public:
  AirQualityUnavailableError() : std::runtime_error("this build has no backend address") {}
};

// An answer other than 200: "Station data returned 204". The address has
// no query (city names stay out of messages).
class AirQualityStatusError : public std::runtime_error {
 public:
  AirQualityStatusError(int status, const QUrl& url);
  int status() const { return status_; }
  const QString& url() const { return url_; }

 private:
  int status_;
  QString url_;
};

class StationAirQualityRepository {
 public:
  static constexpr std::chrono::milliseconds kTimeout{12'000};
  static constexpr std::chrono::milliseconds kSummaryTimeout{20'000};
  // A year of daily statistics is some 30 KiB; a station list of a large
  // city less. Anything past this is not an answer of ours.
  static constexpr std::size_t kMaxBodyBytes = std::size_t{2} << 20;

  StationAirQualityRepository(std::shared_ptr<net::HttpClient> client, net::BackendAddress backend);

  bool backendConfigured() const { return backend_.isConfigured(); }

  QCoro::Task<std::vector<AirCityEntry>> cities();
  QCoro::Task<StationList> latest(AirCity city);
  QCoro::Task<CitySummary> summary(AirCity city);
  QCoro::Task<AirStatistics> cityStatistics(AirCity city, std::int64_t year);
  QCoro::Task<AirStatistics> statistics(std::string stationId, std::int64_t year);

  // The address of a call below the station base: `path` is already encoded;
  // the query names and values are encoded here, in the given order.
  QUrl addressOf(const QString& encodedPath, const std::vector<std::pair<QString, QString>>& query) const;

 private:
  QCoro::Task<nlohmann::ordered_json> get(QUrl url, std::chrono::milliseconds timeout);

  std::shared_ptr<net::HttpClient> client_;
  net::BackendAddress backend_;
};

}  // namespace orvanta::weather
