/*
 * Rules behind choosing a weather place: filtering regions and cities by typed text, the map's
 * first view and the name put in the field after a pick. The region and city filters both rest on
 * matchesFilter, so they treat blanks and case alike. Each function works from its arguments
 * alone.
 */
#include "features/weather/domain/city_picker_rules.h"

#include <algorithm>
#include <cmath>

#include "features/weather/domain/place_names.h"

namespace orvanta::weather {

namespace {

// Trims ASCII and Unicode blanks the way a text field's trim does for the
// scripts the picker meets (the no-break space and the zero-width
// characters of the Arabic script are kept inside names).
std::string_view trimmed(std::string_view text) {
  // Only ASCII bytes are compared, and no byte of a multi-byte UTF-8 character equals one, so
  // trimming cannot cut a letter in half.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool isCurrentPlace(const WeatherLocation& place, const WeatherLocation& current) {
  return place.cacheKey() == current.cacheKey();
}

std::string placeSubtitle(const WeatherLocation& place) {
  std::string subtitle;
  for (const auto& part : {place.admin1, place.countryCode}) {
    if (!part || part->empty()) continue;
    // The separator, an Arabic comma and a blank, goes in only once something precedes it, so a
    // missing province leaves the bare country code.
    if (!subtitle.empty()) subtitle += "\u060C ";
    subtitle += *part;
  }
  return subtitle;
}

bool matchesFilter(std::string_view text, std::string_view filter) {
  const std::string_view wanted = trimmed(filter);
  if (wanted.empty()) return true;
  return lowerCase(text).find(lowerCase(wanted)) != std::string::npos;
}

FilteredRegions filterRegions(const std::vector<LocationRegion>& regions, std::string_view filter) {
  FilteredRegions shown;
  for (const LocationRegion& region : regions) {
    if (!matchesFilter(region.name, filter) && !matchesFilter(region.countryCode, filter)) continue;
    // Taken before the push, the size is the index this region gets in the kept list: after two
    // kept provinces the first country is at 2. It stays unset when no country is kept.
    if (!region.isProvince && !shown.firstCountry) shown.firstCountry = shown.kept.size();
    shown.kept.push_back(region);
  }
  return shown;
}

std::vector<WeatherLocation> filterCities(const std::vector<WeatherLocation>& cities, std::string_view filter) {
  std::vector<WeatherLocation> kept;
  for (const WeatherLocation& city : cities) {
    if (matchesFilter(city.name, filter)) kept.push_back(city);
  }
  return kept;
}

bool insideIranBox(double latitude, double longitude) {
  return latitude >= 24.03947 && latitude <= 39.79045 && longitude >= 44.02303 && longitude <= 63.35413;
}

PickerCamera pickerInitialCamera(bool iranMapPage, const WeatherLocation& current) {
  // On the Iran map page a place outside the box would open the map away from the country, so the
  // view starts at Iran's centre, zoomed out.
  if (iranMapPage && !insideIranBox(current.latitude, current.longitude)) {
    return {kIranCentreLatitude, kIranCentreLongitude, 5};
  }
  return {current.latitude, current.longitude, 9};
}

std::optional<std::string> nameAfterPick(std::string_view fieldText, bool previousFromDevice, bool fromDevice,
                                         std::string_view myPlace, std::string_view selectedPlace) {
  const std::string_view previousDefault = previousFromDevice ? myPlace : selectedPlace;
  // Text that differs from the previous default was typed by the user and is kept, which the empty
  // result signals. A field still showing myPlace from a device pick is replaced by selectedPlace
  // after a pick on the map.
  if (!fieldText.empty() && fieldText != previousDefault) return std::nullopt;
  return std::string(fromDevice ? myPlace : selectedPlace);
}

}  // namespace orvanta::weather
