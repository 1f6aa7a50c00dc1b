#pragma once
// The station map's rules apart from the screen: which readings are recent,
// when the earliest shown reading expires, how city names are matched and
// shown, which city follows the weather place, and the camera of the
// stand-in station map (no tiles: a background, markers placed by Web
// Mercator, bounds fitting, drag and wheel zoom).
//
//   if (isRecentReading(city.observedAt, now)) …
//   auto entry = initialAirCity(recentCities, weatherPlace, AppLanguage::english);

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/l10n/app_language.h"
#include "core/time/clock.h"
#include "features/map/domain/web_mercator.h"
#include "features/weather/domain/air_quality.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

// Neither older than 24 hours nor in the future.
bool isRecentReading(Instant observedAt, Instant now);
// The earliest instant plus 24 hours and 1 ms: when it drops out.
std::optional<Instant> readingsExpiry(const std::vector<Instant>& shown);

// Trimmed, lower case, Arabic yeh and kaf as the Persian letters, each run
// of white space one blank.
std::string normalizeAirCity(std::string_view text);
// The three big cities by their names in the interface language; any other
// name as it is.
std::string airCityLabel(std::string_view name, AppLanguage language);
// The label, then " · " and the province unless it is the city's own name.
std::string airCityWithState(const AirCityEntry& city, AppLanguage language);
// Whether the picker's query (already normalised) finds the city.
bool airCityMatches(const AirCityEntry& city, std::string_view normalizedQuery, AppLanguage language);

// The recent city of the weather place: none outside Iran; a place named
// Tehran, Mashhad or Isfahan in Latin letters is looked up by its Persian
// name; between cities of one name the province decides (its leading
// "استان" dropped).
std::optional<AirCityEntry> initialAirCity(const std::vector<AirCityEntry>& recent, const WeatherLocation& place,
                                           AppLanguage language);

// The entry shown for a city chosen earlier: the recent one of that name and
// province, or one made up without readings ("state|name", no stations).
AirCityEntry airCityEntryFor(const AirCity& city, const std::vector<AirCityEntry>& recent);

// The station map's camera.
inline constexpr GeoPoint kIranCentre{32.4279, 53.688};
inline constexpr double kStationMapMinZoom = 4;
inline constexpr double kStationMapMaxZoom = 18;
inline constexpr double kStationMapFitMaxZoom = 13.5;
inline constexpr double kStationMapFitInset = 36;

// The positions in order, each once.
std::vector<GeoPoint> distinctPositions(const std::vector<GeoPoint>& positions);
// Iran at zoom 4.5 without points; the one point at zoom 11.3; two or more
// fitted inside a 36-pixel inset, up to zoom 13.5.
MapCameraState stationMapCamera(const std::vector<GeoPoint>& points, double width, double height);
// Where a point shows on a north-up viewport of width × height.
WorldPoint stationMapScreenPoint(const MapCameraState& camera, GeoPoint point, double width, double height);

}  // namespace orvanta::weather
