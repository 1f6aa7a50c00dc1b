/*
 * Wires up the weather feature's shared objects: the catalogue goes into the repository, and the
 * reporter turns a failed fetch into a diagnostics event.
 */
#include "features/weather/application/weather_providers.h"

#include <nlohmann/json.hpp>

#include "core/diagnostics/app_diagnostics.h"
#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"

namespace orvanta::weather {

const state::Provider<std::shared_ptr<LocationCatalogSource>> locationCatalogSourceProvider{
    "locationCatalogSourceProvider", [](state::Ref) { return LocationCatalogSource::bundled(); }};

const state::Provider<std::shared_ptr<WeatherRepository>> weatherRepositoryProvider{
    "weatherRepositoryProvider", [](state::Ref ref) {
      // WeatherController watches this provider in turn, so a new repository, after a changed
      // backend address for instance, also rebuilds the weather state from the cache.
      return std::make_shared<WeatherRepository>(ref.watch(sharedPreferencesProvider), ref.watch(net::httpClientProvider),
                                                 ref.watch(net::backendAddressProvider), ref.watch(clockProvider),
                                                 ref.watch(locationCatalogSourceProvider));
    }};

const state::Provider<WeatherFailureReporter> weatherFailureReporterProvider{
    "weatherFailureReporterProvider", [](state::Ref) -> WeatherFailureReporter {
      // The function captures nothing, so the copy that refresh() holds across its await depends
      // on no other object's lifetime.
      return [](const WeatherFetchFailedReport& report) {
        ReportData data = ReportData::object();
        data["had_cache"] = report.hadCache;
        data["reason"] = std::string(nameOf(report.reason));
        // Left out when no HTTP status came with the failure, so the field's absence differs from
        // any number.
        if (report.httpStatus) data["http_status"] = *report.httpStatus;
        AppDiagnostics::followUp(QStringLiteral("weather.fetch_failed"), data);
      };
    }};

}  // namespace orvanta::weather
