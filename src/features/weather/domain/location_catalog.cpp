/*
 * Turns the JSON place list into in-memory lookup tables and answers questions from them. parse
 * fills the vectors of countries, provinces and cities, then builds maps whose values are
 * positions in those vectors, so the vectors must not be reordered or shortened afterwards. The
 * const queries regions, cities and nearestTimeZone only read this state. A caller normally takes
 * a code from regions and hands it to cities. Names are picked per request by nameIn and then
 * sorted by sortPlaceNames.
 */
#include "features/weather/domain/location_catalog.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "features/weather/domain/place_names.h"

namespace orvanta::weather {

namespace {

using Json = nlohmann::ordered_json;

// Text when present; absent (or null) gives `fallback`; another kind breaks
// the asset.
std::string textField(const Json& item, const char* key, std::string fallback) {
  // A missing key and an explicit null are treated alike, so an optional field may be written
  // either way. The kind is checked before the read so that a number, say, raises
  // CatalogFormatError and not the JSON library's own exception.
  const auto found = item.find(key);
  if (found == item.end() || found->is_null()) return fallback;
  if (!found->is_string()) throw CatalogFormatError(std::string("\"") + key + "\" must be text");
  return found->get<std::string>();
}

// Names keep the order of the file because Json is the ordered variant; nameIn relies on that when
// it falls back to the first one. An entry whose value is not text is skipped without an error.
LocationCatalog::Names namesOf(const Json& item) {
  LocationCatalog::Names names;
  const auto found = item.find("names");
  if (found == item.end() || found->is_null()) return names;
  if (!found->is_object()) throw CatalogFormatError("\"names\" must be an object");
  for (auto it = found->begin(); it != found->end(); ++it) {
    if (it.value().is_string()) names.emplace_back(it.key(), it.value().get<std::string>());
  }
  return names;
}

// Tries the requested language, then English, then the first name in file order; the code stands
// in only when there are no names at all. With names "de" and "fr" and a request for "fa", the
// "de" name is returned. The result refers into one of the arguments, so both must outlive its
// use.
const std::string& nameIn(const LocationCatalog::Names& names, const std::string& fallbackCode,
                          const std::string& language) {
  for (const auto& [lang, name] : names) {
    if (lang == language) return name;
  }
  for (const auto& [lang, name] : names) {
    if (lang == "en") return name;
  }
  if (names.empty()) return fallbackCode;
  return names.front().second;
}

// A missing list, or a value that is not a list, gives no places here, whereas parse throws for a
// "cities" value of the wrong kind. An entry without a code is kept with an empty one.
std::vector<LocationCatalog::NamedPlace> namedPlaces(const Json& document, const char* key) {
  std::vector<LocationCatalog::NamedPlace> places;
  const auto list = document.find(key);
  if (list == document.end() || !list->is_array()) return places;
  for (const Json& item : *list) {
    if (!item.is_object()) continue;
    places.push_back({textField(item, "code", ""), namesOf(item)});
  }
  return places;
}

// The blanks that trimming removes.
bool isBlank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Returns a view into the caller's buffer, so the original text must stay alive while the result
// is used.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isBlank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

// Writes each letter as one four-byte UTF-8 sequence. For "IR", 'I' is 8 letters after 'A', giving
// U+1F1EE and the bytes F0 9F 87 AE; 'R' gives U+1F1F7 and F0 9F 87 B7. Lower-case codes work too,
// because the code is upper-cased first.
std::string LocationRegion::flag() const {
  std::string out;
  for (unsigned char c : upperCase(countryCode)) {
    // Only ASCII letters map onto regional indicators; other bytes stay.
    if (c < 'A' || c > 'Z') {
      out += static_cast<char>(c);
      continue;
    }
    const char32_t symbol = 0x1F1E6 + (c - 'A');
    out += static_cast<char>(0xF0 | (symbol >> 18));
    out += static_cast<char>(0x80 | ((symbol >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((symbol >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (symbol & 0x3F));
  }
  return out;
}

// Works on a local catalogue, so an exception leaves the caller with no half-filled object.
LocationCatalog LocationCatalog::parse(std::string_view json) {
  Json document;
  try {
    document = Json::parse(json.begin(), json.end());
  } catch (const nlohmann::json::exception& e) {
    throw CatalogFormatError(std::string("the place catalogue is not JSON: ") + e.what());
  }
  if (!document.is_object()) throw CatalogFormatError("the place catalogue must be an object");

  LocationCatalog catalog;
  catalog.countries_ = namedPlaces(document, "countries");
  catalog.provinces_ = namedPlaces(document, "regions");
  for (std::size_t i = 0; i < catalog.provinces_.size(); ++i) {
    // When two provinces share a code, the later one wins the lookup, though both stay in the
    // vector and are listed by regions.
    catalog.provinceByCode_.insert_or_assign(catalog.provinces_[i].code, i);
  }

  const auto cities = document.find("cities");
  if (cities != document.end() && !cities->is_null()) {
    if (!cities->is_array()) throw CatalogFormatError("\"cities\" must be a list");
    catalog.cities_.reserve(cities->size());
    for (const Json& item : *cities) {
      if (!item.is_object()) continue;
      const auto lat = item.find("lat");
      const auto lon = item.find("lon");
      if (lat == item.end() || lon == item.end() || !lat->is_number() || !lon->is_number()) {
        throw CatalogFormatError("a city needs numbers in \"lat\" and \"lon\"");
      }
      City city;
      city.c = upperCase(textField(item, "c", ""));
      // a1 stays unset when the field is absent or null. Such a city is left out of the province
      // map but still counts for its country and for nearestTimeZone.
      if (const auto a1 = item.find("a1"); a1 != item.end() && !a1->is_null()) city.a1 = textField(item, "a1", "");
      city.lat = lat->get<double>();
      city.lon = lon->get<double>();
      city.tz = textField(item, "tz", "UTC");
      city.names = namesOf(item);
      // The index is the place the city is about to take. Both maps must be filled before the
      // push_back below, which moves the city and its strings away.
      const std::size_t index = catalog.cities_.size();
      if (city.a1 && !city.a1->empty()) catalog.citiesByProvince_[*city.a1].push_back(index);
      catalog.citiesByCountry_[city.c].push_back(index);
      catalog.cities_.push_back(std::move(city));
    }
  }
  return catalog;
}

std::vector<LocationRegion> LocationCatalog::regions(std::string_view language) const {
  const std::string lang = normalizePlaceLanguage(language);
  const auto byName = [](const LocationRegion& r) -> const std::string& { return r.name; };

  std::vector<LocationRegion> provinces;
  provinces.reserve(provinces_.size());
  for (const NamedPlace& p : provinces_) provinces.push_back({p.code, true, nameIn(p.names, p.code, lang), "IR"});
  sortPlaceNames(provinces, lang, byName);

  std::vector<LocationRegion> countries;
  for (const NamedPlace& c : countries_) {
    // Iran is already represented by its provinces. The lookup in citiesByCountry_ leaves out
    // countries for which cities would return none.
    if (c.code == "IR" || !citiesByCountry_.contains(c.code)) continue;
    countries.push_back({c.code, false, nameIn(c.names, c.code, lang), c.code});
  }
  sortPlaceNames(countries, lang, byName);

  // The groups are sorted separately and joined afterwards; sorting the joined list would mix
  // countries in among the provinces.
  provinces.insert(provinces.end(), std::make_move_iterator(countries.begin()),
                   std::make_move_iterator(countries.end()));
  return provinces;
}

std::optional<std::vector<WeatherLocation>> LocationCatalog::cities(std::string_view code,
                                                                    std::string_view language) const {
  const std::string lang = normalizePlaceLanguage(language);
  const std::string_view key = trimmed(code);

  const std::vector<std::size_t>* members = nullptr;
  std::optional<std::string> admin1;
  // Static so that the members pointer can refer to an empty list that outlives the branch below.
  static const std::vector<std::size_t> kNone;
  // Province codes are tried first and must match exactly after trimming, so a province wins over
  // a country with the same code. Country codes are matched in upper case: " de " finds "DE". A
  // known province without cities gives an empty list, not none.
  if (const auto province = provinceByCode_.find(key); province != provinceByCode_.end()) {
    const NamedPlace& p = provinces_[province->second];
    admin1 = nameIn(p.names, p.code, lang);
    const auto found = citiesByProvince_.find(key);
    members = found == citiesByProvince_.end() ? &kNone : &found->second;
  } else {
    const std::string country = upperCase(key);
    if (country == "IR") return std::nullopt;
    const auto found = citiesByCountry_.find(country);
    if (found == citiesByCountry_.end()) return std::nullopt;
    members = &found->second;
  }

  std::vector<WeatherLocation> places;
  places.reserve(members->size());
  // Taken from the first city and used for the whole list. The front() call needs a non-empty
  // list, hence the test.
  const std::optional<std::string> countryCode =
      members->empty() ? std::nullopt : std::optional<std::string>(cities_[members->front()].c);
  for (std::size_t index : *members) {
    const City& city = cities_[index];
    places.push_back(WeatherLocation{nameIn(city.names, city.c, lang), city.lat, city.lon, city.tz, admin1, countryCode});
  }
  sortPlaceNames(places, lang, [](const WeatherLocation& p) -> const std::string& { return p.name; });
  return places;
}

// Compares squared distances on a flat approximation, which is enough for ranking and needs no
// square root. Degrees of longitude shrink with the cosine of the latitude: at 60 degrees the
// factor is 0.5, so 10 degrees of longitude weigh as much as 5 of latitude.
std::optional<std::string> LocationCatalog::nearestTimeZone(double latitude, double longitude) const {
  const double k = std::cos(latitude * std::numbers::pi / 180);
  const City* best = nullptr;
  double bestMeasure = 0;
  for (const City& city : cities_) {
    const double dLat = city.lat - latitude;
    const double dLon = (city.lon - longitude) * k;
    const double measure = dLat * dLat + dLon * dLon;
    // A NaN compares false with everything; if it became the first best measure, no later city
    // could replace it. With NaN as input each city is skipped and the result is none.
    if (std::isnan(measure)) continue;
    // The strict comparison keeps the earlier city in file order when two are equally near.
    if (!best || measure < bestMeasure) {
      best = &city;
      bestMeasure = measure;
    }
  }
  if (!best) return std::nullopt;
  return best->tz;
}

}  // namespace orvanta::weather
