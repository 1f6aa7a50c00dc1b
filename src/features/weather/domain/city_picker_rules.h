#pragma once
// The city picker's rules that need no screen: which places count as the
// current one, a place's subtitle, the region tab's filter with its two
// headings, the map tab's first camera and the default name of a picked
// point.
//
//   auto shown = filterRegions(catalogRegions, "ir");   // kept rows and the first country's row
//   if (shown.firstCountry == 0) ...                    // "Countries" above the first row
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/weather/domain/location_catalog.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

// Places within the same two-decimal cell are marked alike.
bool isCurrentPlace(const WeatherLocation& place, const WeatherLocation& current);

// The non-empty ones of admin1 and the country code, joined by "، " (in
// every language); empty when there are none.
std::string placeSubtitle(const WeatherLocation& place);

// True when the trimmed filter is empty or the text contains it, both in
// lower case.
bool matchesFilter(std::string_view text, std::string_view filter);

struct FilteredRegions {
  std::vector<LocationRegion> kept;
  // The row that carries "Countries"; none when no country is kept. The
  // "Provinces of Iran" heading stands above row 0 when it is a province.
  std::optional<std::size_t> firstCountry;
};
// Regions whose name or country code matches, in the given order.
FilteredRegions filterRegions(const std::vector<LocationRegion>& regions, std::string_view filter);
std::vector<WeatherLocation> filterCities(const std::vector<WeatherLocation>& cities, std::string_view filter);

// The Iran box of the picker's map and the managed map, bounds included; a
// point with a coordinate that is not a number lies outside.
bool insideIranBox(double latitude, double longitude);
inline constexpr double kIranCentreLatitude = 32.4279;
inline constexpr double kIranCentreLongitude = 53.688;

struct PickerCamera {
  double latitude = 0, longitude = 0, zoom = 0;
  friend bool operator==(const PickerCamera&, const PickerCamera&) = default;
};
// The map tab's first camera: the current place at zoom 9, except on the
// Iran map page (`iranMapPage`) for a place outside the Iran box: the
// centre of Iran at zoom 5.
PickerCamera pickerInitialCamera(bool iranMapPage, const WeatherLocation& current);

// What the name field holds after a pick: none to leave it (the user typed
// a name other than the previous pick's default), else the new default:
// `myPlace` for a device position, `selectedPlace` for a tap. An empty field
// holds no name of the user's. Before the first pick the previous default is
// `selectedPlace`.
std::optional<std::string> nameAfterPick(std::string_view fieldText, bool previousFromDevice, bool fromDevice,
                                         std::string_view myPlace, std::string_view selectedPlace);

}  // namespace orvanta::weather
