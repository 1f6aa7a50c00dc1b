/*
 * Supplies the city picker's two lists, regions by language and cities by region and language, by
 * handing the family key to the weather repository inside a coroutine.
 */
#include "features/weather/application/city_picker_providers.h"

#include "features/weather/application/weather_providers.h"

namespace orvanta::weather {

const state::FutureProviderFamily<std::vector<LocationRegion>, std::string> locationRegionsProvider{
    "locationRegionsProvider", [](state::Ref ref, std::string language) -> QCoro::Task<std::vector<LocationRegion>> {
      // Read rather than watched, so a repository rebuilt later does not recompute a list that is
      // already loaded.
      const auto repository = ref.read(weatherRepositoryProvider);
      co_return repository->regions(language);
    }};

const state::FutureProviderFamily<std::vector<WeatherLocation>, std::pair<std::string, std::string>>
    regionCitiesProvider{"regionCitiesProvider",
                         [](state::Ref ref,
                            std::pair<std::string, std::string> key) -> QCoro::Task<std::vector<WeatherLocation>> {
                           const auto repository = ref.read(weatherRepositoryProvider);
                           // Both halves of the key are strings, so a swapped pair still compiles:
                           // region first, then language.
                           co_return repository->cities(key.first, key.second);
                         }};

}  // namespace orvanta::weather
