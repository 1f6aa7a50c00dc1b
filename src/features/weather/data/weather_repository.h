#pragma once
// The weather feature's one gateway to the outside: the weather document of
// a place from the backend (15 s budget, at most two tries), its per-place
// cache, the current and recent places in the key-value store, place search,
// the place catalogue and time-zone look-ups. Keeps no state of its own.
//
//   WeatherRepository repo(store, client, backend, clock, catalog);
//   WeatherFetchResult r = co_await repo.fetchWithStatus(place);
//   if (r.data) ...                        // accepted and cached
//   else ... nameOf(*r.failure) ...        // timeout, http, connection, invalidResponse
//
// Fetch failures come back as values. Only errors that are not about the
// network or the answer (a TLS failure, a bad address) are thrown. Stored
// values that cannot be read count as absent.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoroTask>
#include <QString>

#include "core/net/backend_address.h"
#include "core/net/http_client.h"
#include "core/storage/key_value_store.h"
#include "core/time/clock.h"
#include "features/weather/data/location_catalog_source.h"
#include "features/weather/data/weather_place_store.h"
#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_location.h"
#include "features/weather/domain/weather_status.h"

namespace orvanta::weather {

// Exactly one of data and failure is set.
struct WeatherFetchResult {
  std::optional<WeatherData> data;
  std::optional<WeatherFetchFailure> failure;
  std::optional<int> statusCode;  // of the last response, when there was one
};

// This build has no backend address: nothing is sent.
class BackendUnavailableError : public std::runtime_error {
 public:
  BackendUnavailableError() : std::runtime_error("this build has no backend address") {}
};

// A search answered with a status other than 200.
class PlaceSearchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WeatherRepository {
 public:
  static constexpr std::chrono::milliseconds kWeatherBudget{15'000};
  static constexpr int kWeatherTries = 2;
  static constexpr std::chrono::milliseconds kLookupDeadline{15'000};
  // A forecast of a week by the hour is some 100 KiB; anything past these
  // is not an answer of ours.
  static constexpr std::size_t kMaxWeatherBodyBytes = std::size_t{4} << 20;
  static constexpr std::size_t kMaxLookupBodyBytes = std::size_t{1} << 20;

  WeatherRepository(std::shared_ptr<KeyValueStore> store, std::shared_ptr<net::HttpClient> client,
                    net::BackendAddress backend, std::shared_ptr<Clock> clock,
                    std::shared_ptr<LocationCatalogSource> catalog);

  bool backendConfigured() const { return backend_.isConfigured(); }

  // Throws BackendUnavailableError without a backend address.
  QCoro::Task<WeatherFetchResult> fetchWithStatus(WeatherLocation place);
  std::optional<WeatherData> loadCached(const WeatherLocation& place) const;

  // The current and recent places (see WeatherPlaceStore).
  WeatherLocation loadLocation() const { return places_.loadLocation(); }
  bool saveLocation(const WeatherLocation& place) { return places_.saveLocation(place); }
  std::vector<WeatherLocation> loadRecent() const { return places_.loadRecent(); }
  std::vector<WeatherLocation> addRecent(const WeatherLocation& place) { return places_.addRecent(place); }
  std::vector<WeatherLocation> removeRecent(const WeatherLocation& place) { return places_.removeRecent(place); }

  // Backend place search; a status other than 200 throws PlaceSearchError,
  // network failures throw net::HttpError. An answer that is not a list
  // gives no places.
  QCoro::Task<std::vector<WeatherLocation>> search(QString query, std::string language);
  // Catalogue lists (Part of the city picker); throw when the catalogue
  // cannot be loaded.
  std::vector<WeatherLocation> cities(const std::string& code, const std::string& language);
  std::vector<LocationRegion> regions(const std::string& language);
  // The backend's zone of the point, else the nearest catalogue city's;
  // throws WeatherFormatError("Missing timeZone") when neither gives one.
  QCoro::Task<std::string> timeZoneOf(double latitude, double longitude);

 private:
  std::shared_ptr<KeyValueStore> store_;
  std::shared_ptr<net::HttpClient> client_;
  net::BackendAddress backend_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<LocationCatalogSource> catalog_;
  WeatherPlaceStore places_;
};

}  // namespace orvanta::weather
