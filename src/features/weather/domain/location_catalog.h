#pragma once
// The offline place catalogue: Iran's provinces, other countries, and their
// cities with coordinates and IANA zones, read once from the bundled
// "locations.json". Lists come sorted in the user's language.
//
//   auto catalog = LocationCatalog::parse(bytes);      // throws on a broken asset
//   for (const auto& region : catalog.regions("fa")) ...  // provinces, then countries
//   auto cities = catalog.cities(region.code, "fa");   // none for unknown codes and "IR"
//   catalog.nearestTimeZone(35.7, 51.4);              // "Asia/Tehran"
//
// Asset: {"countries": [{"code","names"}], "regions": [{"code","names"}],
// "cities": [{"c","a1","lat","lon","tz","names"}]}, "names" mapping language
// codes to names. A broken asset (not an object, "cities" not a list, a city
// without numeric coordinates, a non-text code or zone, a non-object names)
// throws CatalogFormatError; items that are not objects are skipped.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

class CatalogFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An entry of the region list: a province of Iran or a country with cities.
struct LocationRegion {
  std::string code;  // passed back to LocationCatalog::cities
  bool isProvince = false;
  std::string name;
  std::string countryCode;  // "IR" for a province

  // The country's flag as its two regional-indicator symbols (UTF-8).
  std::string flag() const;

  friend bool operator==(const LocationRegion&, const LocationRegion&) = default;
};

class LocationCatalog {
 public:
  // Language code and name, in file order.
  using Names = std::vector<std::pair<std::string, std::string>>;

  struct NamedPlace {
    std::string code;
    Names names;
  };
  struct City {
    std::string c;  // upper-case country code
    std::optional<std::string> a1;
    double lat = 0;
    double lon = 0;
    std::string tz;
    Names names;
  };

  LocationCatalog() = default;
  static LocationCatalog parse(std::string_view json);

  // The provinces, then every country other than Iran that has cities; each
  // group sorted by name. `language` is any language tag.
  std::vector<LocationRegion> regions(std::string_view language) const;
  // A province's cities (with the province as admin1), or a country's; none
  // for an unknown code and for "IR" (Iran's cities are offered by province).
  std::optional<std::vector<WeatherLocation>> cities(std::string_view code, std::string_view language) const;
  // The zone of the nearest city; none without cities.
  std::optional<std::string> nearestTimeZone(double latitude, double longitude) const;

  std::size_t cityCount() const { return cities_.size(); }

 private:
  std::vector<NamedPlace> countries_;
  std::vector<NamedPlace> provinces_;
  std::vector<City> cities_;
  std::map<std::string, std::size_t, std::less<>> provinceByCode_;
  std::map<std::string, std::vector<std::size_t>, std::less<>> citiesByProvince_;
  std::map<std::string, std::vector<std::size_t>, std::less<>> citiesByCountry_;
};

}  // namespace orvanta::weather
