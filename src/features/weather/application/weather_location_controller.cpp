/*
 * Keeps the current place and the recent places as two notifiers over one store. select() links
 * them: it publishes and saves the place, then passes it to add().
 */
#include "features/weather/application/weather_location_controller.h"


namespace orvanta::weather {

WeatherLocation WeatherLocationController::build(state::Ref ref) {
  return ref.watch(weatherPlaceStoreProvider)->loadLocation();
}

bool WeatherLocationController::select(const WeatherLocation& place) {
  setState(place);
  // The result is held until the end, so a place that failed to save still joins the recent list.
  const bool saved = ref().read(weatherPlaceStoreProvider)->saveLocation(place);
  ref().read(recentLocationsProvider.notifier()).add(place);
  return saved;
}

std::vector<WeatherLocation> RecentLocationsController::build(state::Ref ref) {
  return ref.watch(weatherPlaceStoreProvider)->loadRecent();
}

std::vector<WeatherLocation> RecentLocationsController::add(const WeatherLocation& place) {
  // The store's answer becomes the state, so the list on show follows the store's own rules.
  auto places = ref().read(weatherPlaceStoreProvider)->addRecent(place);
  setState(places);
  return places;
}

std::vector<WeatherLocation> RecentLocationsController::remove(const WeatherLocation& place) {
  auto places = ref().read(weatherPlaceStoreProvider)->removeRecent(place);
  setState(places);
  return places;
}

}  // namespace orvanta::weather
