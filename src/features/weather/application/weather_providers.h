#pragma once
// The weather feature's shared objects in the provider scope: the place
// catalogue, the repository and where fetch failures are reported.
//
//   auto repository = ref.watch(weatherRepositoryProvider);
//
// Tests override locationCatalogSourceProvider with a small catalogue,
// net::backendAddressProvider with a local server and
// weatherFailureReporterProvider with a recorder.

#include <functional>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/weather/data/location_catalog_source.h"
#include "features/weather/data/weather_repository.h"
#include "features/weather/domain/weather_status.h"

namespace orvanta::weather {

// The bundled catalogue, loaded on first use and kept for the whole run.
extern const state::Provider<std::shared_ptr<LocationCatalogSource>> locationCatalogSourceProvider;

// Built from the key-value store, the shared HTTP client, the backend
// address, the clock and the catalogue; rebuilt when one of them changes.
extern const state::Provider<std::shared_ptr<WeatherRepository>> weatherRepositoryProvider;

// What a failed fetch reports ("weather.fetch_failed").
struct WeatherFetchFailedReport {
  bool hadCache = false;
  WeatherFetchFailure reason = WeatherFetchFailure::timeout;
  std::optional<int> httpStatus;
  friend bool operator==(const WeatherFetchFailedReport&, const WeatherFetchFailedReport&) = default;
};
using WeatherFailureReporter = std::function<void(const WeatherFetchFailedReport&)>;

// Default: the diagnostics' follow-up event "weather.fetch_failed" with the
// fields "had_cache", "reason" and "http_status" (only when there is one).
extern const state::Provider<WeatherFailureReporter> weatherFailureReporterProvider;

}  // namespace orvanta::weather
