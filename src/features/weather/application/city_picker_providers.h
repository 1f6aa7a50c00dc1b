#pragma once
// The city picker's catalogue lists in the provider scope, per language
// (and region): computed once and kept for the whole run; a failed load
// stays failed until the screen's retry invalidates it.
//
//   scope.read(locationRegionsProvider("fa"));                 // AsyncValue<std::vector<LocationRegion>>
//   scope.read(regionCitiesProvider({"IR-THR", "fa"}));        // AsyncValue<std::vector<WeatherLocation>>
#include <string>
#include <utility>
#include <vector>

#include "core/state/providers.h"
#include "features/weather/domain/location_catalog.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

extern const state::FutureProviderFamily<std::vector<LocationRegion>, std::string> locationRegionsProvider;
// Keyed by (region code, language code).
extern const state::FutureProviderFamily<std::vector<WeatherLocation>, std::pair<std::string, std::string>>
    regionCitiesProvider;

}  // namespace orvanta::weather
