#pragma once

#include <optional>

#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_status.h"

namespace orvanta::weather {

// The weather of the current place and how its last fetch went.
struct WeatherState {
  // The last document shown for the place (fresh or from the cache).
  std::optional<WeatherData> data;
  WeatherStatus status = WeatherStatus::idle;

  WeatherState withStatus(WeatherStatus value) const { return WeatherState{data, value}; }
  friend bool operator==(const WeatherState&, const WeatherState&) = default;
};

}  // namespace orvanta::weather
