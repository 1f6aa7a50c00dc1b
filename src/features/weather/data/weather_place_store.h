#pragma once
// The current place and the recently chosen places in the key-value store.
// Unreadable stored values read as absent (Tehran, an empty list) and are
// replaced by the next write.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/storage/key_value_store.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

class WeatherPlaceStore {
 public:
  static constexpr std::size_t kMaxRecentPlaces = 10;

  explicit WeatherPlaceStore(std::shared_ptr<KeyValueStore> store) : store_(std::move(store)) {}

  WeatherLocation loadLocation() const;
  // True once the place is on disk (it is in memory at once either way).
  bool saveLocation(const WeatherLocation& place);

  std::vector<WeatherLocation> loadRecent() const;
  // The place first, then the stored list without entries of the same
  // cacheKey, cut to kMaxRecentPlaces; stored and returned. The list is read
  // afresh and written at once, so overlapping changes never lose each other.
  std::vector<WeatherLocation> addRecent(const WeatherLocation& place);
  std::vector<WeatherLocation> removeRecent(const WeatherLocation& place);

 private:
  std::vector<WeatherLocation> storeRecent(const std::vector<WeatherLocation>& places);

  std::shared_ptr<KeyValueStore> store_;
};

}  // namespace orvanta::weather
