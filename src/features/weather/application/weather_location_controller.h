#pragma once
// The current place of the whole application (prayer times, qibla, the
// inbox presence report and the weather read it; the city picker and a
// backup restore change it) and the recently chosen places.
//
//   scope.read(weatherLocationProvider.notifier()).select(place);  // stored, added to the recent places
//   scope.read(weatherProvider.notifier()).refresh();              // then fetch its weather

#include <memory>
#include <vector>

#include "core/state/notifier.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/weather/data/weather_place_store.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

// The current and recent places in the key-value store.
inline const state::Provider<std::shared_ptr<WeatherPlaceStore>> weatherPlaceStoreProvider{
    "weatherPlaceStoreProvider",
    [](state::Ref ref) { return std::make_shared<WeatherPlaceStore>(ref.watch(sharedPreferencesProvider)); }};

class WeatherLocationController : public state::Notifier<WeatherLocation> {
 public:
  // The stored place, or Tehran.
  WeatherLocation build(state::Ref ref) override;
  // Every reader sees the place at once; then it is stored and put first
  // among the recent places. False when the place did not reach the disk
  // (the store has reported it; the place stays chosen).
  bool select(const WeatherLocation& place);
};

class RecentLocationsController : public state::Notifier<std::vector<WeatherLocation>> {
 public:
  std::vector<WeatherLocation> build(state::Ref ref) override;
  // The new list, newest first; stored before it becomes the state.
  std::vector<WeatherLocation> add(const WeatherLocation& place);
  std::vector<WeatherLocation> remove(const WeatherLocation& place);
};

inline const state::NotifierProvider<WeatherLocationController> weatherLocationProvider{"weatherLocationProvider"};
inline const state::NotifierProvider<RecentLocationsController> recentLocationsProvider{"recentLocationsProvider"};

}  // namespace orvanta::weather
