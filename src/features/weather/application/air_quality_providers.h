#pragma once
// The air-quality questions in the provider scope. Each future provider
// fetches when first watched, shares one request among its watchers, keeps
// the answer while watched and is dropped when nothing watches it; a refresh
// invalidates it. The remembered air-map city lives for the run.
//
//   auto stations = scope.read(cityAirStationsProvider(AirCity{"تهران", "تهران"}));
//   scope.invalidateFamily(cityAirStationsProvider.id());   // every city
//   scope.read(selectedAirMapCityProvider.notifier()).select(city);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/state/notifier.h"
#include "core/state/providers.h"
#include "features/weather/data/air_quality_repository.h"
#include "features/weather/domain/air_quality.h"

namespace orvanta::weather {

// Built with the shared client and the backend address; a new client
// rebuilds every provider below.
extern const state::Provider<std::shared_ptr<StationAirQualityRepository>> stationAirQualityRepositoryProvider;

extern const state::FutureProvider<std::vector<AirCityEntry>> airCitiesProvider;
extern const state::FutureProviderFamily<StationList, AirCity> cityAirStationsProvider;
extern const state::FutureProviderFamily<CitySummary, AirCity> cityAirSummaryProvider;
extern const state::FutureProviderFamily<AirStatistics, std::pair<AirCity, std::int64_t>> cityAirStatisticsProvider;
extern const state::FutureProviderFamily<AirStatistics, std::pair<std::string, std::int64_t>>
    stationStatisticsProvider;

// The key-value list holding the remembered city: [name, state].
inline constexpr const char* kSelectedAirMapCityKey = "selected_air_map_city";

// The city the station map remembers across runs (and the home widgets
// read): nothing until one is chosen.
class SelectedAirMapCity : public state::Notifier<std::optional<AirCity>> {
 public:
  // The stored pair when the list has exactly two non-empty texts.
  std::optional<AirCity> build(state::Ref ref) override;
  // Makes the city the selection at once and stores it; nothing happens
  // when it is already selected. False when the write failed (the store has
  // reported it; the city stays selected).
  bool select(const AirCity& city);
};

extern const state::NotifierProvider<SelectedAirMapCity> selectedAirMapCityProvider;

}  // namespace orvanta::weather
