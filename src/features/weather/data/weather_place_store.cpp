/*
 * Keeps the current place and the recent list as text under two separate keys of the store. A
 * change to the recent list loads it, builds a new one and hands that to storeRecent, which writes
 * it whole.
 */
#include "features/weather/data/weather_place_store.h"

#include <nlohmann/json.hpp>

#include "features/weather/data/weather_keys.h"
#include "features/weather/domain/weather_records.h"

namespace orvanta::weather {

WeatherLocation WeatherPlaceStore::loadLocation() const {
  const auto text = store_->getString(keys::location);
  const auto place = text ? readStoredPlace(*text) : std::nullopt;
  return place.value_or(WeatherLocation::defaultPlace());
}

bool WeatherPlaceStore::saveLocation(const WeatherLocation& place) {
  return store_->setString(keys::location, place.toJson().dump());
}

std::vector<WeatherLocation> WeatherPlaceStore::loadRecent() const {
  const auto text = store_->getString(keys::recentLocations);
  return text ? readStoredPlaces(*text) : std::vector<WeatherLocation>{};
}

// The result of the write is ignored: the caller gets the new list even when it could not be
// stored.
std::vector<WeatherLocation> WeatherPlaceStore::storeRecent(const std::vector<WeatherLocation>& places) {
  (void)store_->setString(keys::recentLocations, placeListText(places));
  return places;
}

std::vector<WeatherLocation> WeatherPlaceStore::addRecent(const WeatherLocation& place) {
  const std::string key = place.cacheKey();
  std::vector<WeatherLocation> places{place};
  for (WeatherLocation& stored : loadRecent()) {
    // The new place already fills one slot. With ten other places stored, nine are kept and the
    // last falls off; if the place was itself among the ten, its old entry is skipped and the
    // other nine stay.
    if (places.size() == kMaxRecentPlaces) break;
    if (stored.cacheKey() != key) places.push_back(std::move(stored));
  }
  return storeRecent(places);
}

std::vector<WeatherLocation> WeatherPlaceStore::removeRecent(const WeatherLocation& place) {
  const std::string key = place.cacheKey();
  std::vector<WeatherLocation> places;
  for (WeatherLocation& stored : loadRecent()) {
    if (stored.cacheKey() != key) places.push_back(std::move(stored));
  }
  return storeRecent(places);
}

}  // namespace orvanta::weather
