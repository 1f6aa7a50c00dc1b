/*
 * Puts the station air-quality requests and the remembered map city into the provider scope. Each
 * request provider watches the one repository provider, passes its family key on as the arguments
 * and awaits the answer. The repository in turn watches the HTTP client and the backend address,
 * so replacing either reaches the requests too. The map city is read from the key-value store and
 * written back through its notifier.
 */
#include "features/weather/application/air_quality_providers.h"

#include "core/net/http_client_provider.h"
#include "core/storage/shared_preferences_provider.h"

namespace orvanta::weather {

using state::Lifetime;
using state::Ref;

const state::Provider<std::shared_ptr<StationAirQualityRepository>> stationAirQualityRepositoryProvider{
    "stationAirQualityRepositoryProvider", [](Ref ref) {
      return std::make_shared<StationAirQualityRepository>(ref.watch(net::httpClientProvider),
                                                           ref.watch(net::backendAddressProvider));
    }};

const state::FutureProvider<std::vector<AirCityEntry>> airCitiesProvider{
    "airCitiesProvider",
    [](Ref ref) -> QCoro::Task<std::vector<AirCityEntry>> {
      // Watched before the first suspension, so the dependency is recorded at once. The local
      // shared pointer lives in the coroutine frame and keeps the repository alive until the
      // request has finished.
      const auto repository = ref.watch(stationAirQualityRepositoryProvider);
      auto task = repository->cities();
      co_return co_await std::move(task);
    },
    Lifetime::autoDispose};

const state::FutureProviderFamily<StationList, AirCity> cityAirStationsProvider{
    "cityAirStationsProvider",
    [](Ref ref, AirCity city) -> QCoro::Task<StationList> {
      const auto repository = ref.watch(stationAirQualityRepositoryProvider);
      auto task = repository->latest(std::move(city));
      co_return co_await std::move(task);
    },
    Lifetime::autoDispose};

const state::FutureProviderFamily<CitySummary, AirCity> cityAirSummaryProvider{
    "cityAirSummaryProvider",
    [](Ref ref, AirCity city) -> QCoro::Task<CitySummary> {
      const auto repository = ref.watch(stationAirQualityRepositoryProvider);
      auto task = repository->summary(std::move(city));
      co_return co_await std::move(task);
    },
    Lifetime::autoDispose};

// The key pairs the city with the number handed to cityStatistics, so the same city with another
// number is a separate request.
const state::FutureProviderFamily<AirStatistics, std::pair<AirCity, std::int64_t>> cityAirStatisticsProvider{
    "cityAirStatisticsProvider",
    [](Ref ref, std::pair<AirCity, std::int64_t> key) -> QCoro::Task<AirStatistics> {
      const auto repository = ref.watch(stationAirQualityRepositoryProvider);
      auto task = repository->cityStatistics(std::move(key.first), key.second);
      co_return co_await std::move(task);
    },
    Lifetime::autoDispose};

const state::FutureProviderFamily<AirStatistics, std::pair<std::string, std::int64_t>> stationStatisticsProvider{
    "stationStatisticsProvider",
    [](Ref ref, std::pair<std::string, std::int64_t> key) -> QCoro::Task<AirStatistics> {
      const auto repository = ref.watch(stationAirQualityRepositoryProvider);
      auto task = repository->statistics(std::move(key.first), key.second);
      co_return co_await std::move(task);
    },
    Lifetime::autoDispose};

std::optional<AirCity> SelectedAirMapCity::build(Ref ref) {
  const auto store = ref.watch(sharedPreferencesProvider);
  const auto list = store->getStringList(kSelectedAirMapCityKey);
  // A list of another shape counts as no selection: one text alone, or a name with an empty state,
  // gives nothing rather than a half-filled city.
  if (!list || list->size() != 2 || (*list)[0].empty() || (*list)[1].empty()) return std::nullopt;
  return AirCity{(*list)[0], (*list)[1]};
}

bool SelectedAirMapCity::select(const AirCity& city) {
  if (state() == city) return true;
  // The state changes before the write, so listeners see the new city even if storing it fails.
  // The list order, name then state, must match the indexes build reads.
  setState(city);
  return ref().read(sharedPreferencesProvider)->setStringList(kSelectedAirMapCityKey, {city.name, city.state});
}

const state::NotifierProvider<SelectedAirMapCity> selectedAirMapCityProvider{"selectedAirMapCityProvider"};

}  // namespace orvanta::weather
