/*
 * Decides which air-quality readings count as recent, which city follows the weather place and
 * where stations fall on the map. Loose city matching goes through normalizeAirCity on both sides,
 * while labels and the lookup of an earlier choice compare the exact text. For the map, a camera
 * is first chosen from the points, and each point is then placed relative to that camera. Nothing
 * changes between calls, and the current time is passed in.
 */
#include "features/weather/domain/air_station_rules.h"

#include <algorithm>
#include <cmath>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace orvanta::weather {

namespace {

using namespace std::chrono;

// Goes by the Unicode White_Space property: a no-break space counts as a blank, while a zero-width
// non-joiner does not and stays in the name.
bool isSpace(UChar32 c) { return u_isUWhiteSpace(c); }

struct CityName {
  std::string_view persian;
  std::string_view english;
  std::string_view arabic;
  std::string_view latinKey;  // the lower-case Latin spelling of weather places
};

// latinKey has to be lower case, because it is compared with the result of trimmedLower.
constexpr CityName kCityNames[] = {
    {"تهران", "Tehran", "طهران", "tehran"},
    {"اصفهان", "Isfahan", "أصفهان", "isfahan"},
    {"مشهد", "Mashhad", "مشهد", "mashhad"},
};

std::string trimmedLower(std::string_view text) {
  std::string lower;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .trim()
      .toLower(icu::Locale::getRoot())
      .toUTF8String(lower);
  return lower;
}

}  // namespace

bool isRecentReading(Instant observedAt, Instant now) {
  return observedAt >= now - hours(24) && observedAt <= now;
}

std::optional<Instant> readingsExpiry(const std::vector<Instant>& shown) {
  if (shown.empty()) return std::nullopt;
  // A reading of exactly 24 hours still passes isRecentReading; the extra millisecond puts the
  // expiry just past that bound.
  return *std::min_element(shown.begin(), shown.end()) + hours(24) + milliseconds(1);
}

std::string normalizeAirCity(std::string_view text) {
  icu::UnicodeString in = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  in.trim().toLower(icu::Locale::getRoot());
  icu::UnicodeString out;
  bool inSpace = false;
  for (int32_t i = 0; i < in.length();) {
    UChar32 c = in.char32At(i);
    // A character outside the basic plane takes two UTF-16 units, so the step depends on the
    // character read.
    i += U16_LENGTH(c);
    if (isSpace(c)) {
      if (!inSpace) out.append(static_cast<UChar>(u' '));
      inSpace = true;
      continue;
    }
    inSpace = false;
    if (c == 0x064A) c = 0x06CC;
    if (c == 0x0643) c = 0x06A9;
    out.append(c);
  }
  std::string result;
  out.toUTF8String(result);
  return result;
}

std::string airCityLabel(std::string_view name, AppLanguage language) {
  for (const CityName& city : kCityNames) {
    if (name != city.persian) continue;
    switch (language) {
      case AppLanguage::english:
        return std::string(city.english);
      case AppLanguage::arabic:
        return std::string(city.arabic);
      case AppLanguage::persian:
        return std::string(city.persian);
    }
  }
  return std::string(name);
}

std::string airCityWithState(const AirCityEntry& city, AppLanguage language) {
  const std::string label = airCityLabel(city.name, language);
  // The untranslated name is compared, because the state is not translated either; a label such as
  // "Tehran" would never equal the Persian province name.
  return city.name == city.state ? label : label + " \u00B7 " + city.state;
}

bool airCityMatches(const AirCityEntry& city, std::string_view query, AppLanguage language) {
  if (query.empty()) return true;
  // Only the city's texts are normalised here, so a raw query with capitals or Arabic letter forms
  // would find nothing. In English "teh" finds Tehran through its label.
  for (const std::string& text :
       {normalizeAirCity(city.name), normalizeAirCity(city.state), normalizeAirCity(airCityLabel(city.name, language))}) {
    if (text.find(query) != std::string::npos) return true;
  }
  return false;
}

std::optional<AirCityEntry> initialAirCity(const std::vector<AirCityEntry>& recent, const WeatherLocation& place,
                                           AppLanguage language) {
  // A place without a country code is not ruled out and is still looked up by name.
  if (place.countryCode && *place.countryCode != "IR") return std::nullopt;
  std::string name = place.name;
  const std::string latin = trimmedLower(name);
  for (const CityName& city : kCityNames) {
    if (latin == city.latinKey) name = std::string(city.persian);
  }
  const std::string target = normalizeAirCity(name);
  std::vector<AirCityEntry> candidates;
  for (const AirCityEntry& city : recent) {
    if (normalizeAirCity(city.name) == target || normalizeAirCity(airCityLabel(city.name, language)) == target) {
      candidates.push_back(city);
    }
  }
  // A single match is taken whatever its province; only several of one name need the province to
  // choose.
  if (candidates.size() > 1) {
    std::string province = normalizeAirCity(place.admin1.value_or(""));
    // "استان" and the blank after it.
    static const std::string kProvinceWord = "استان ";
    if (province.rfind(kProvinceWord, 0) == 0) province.erase(0, kProvinceWord.size());
    // Without an admin1 the province is empty, so candidates with a named state all drop out and
    // no city is returned rather than an arbitrary one.
    std::erase_if(candidates, [&](const AirCityEntry& c) { return normalizeAirCity(c.state) != province; });
  }
  if (candidates.empty()) return std::nullopt;
  return candidates.front();
}

AirCityEntry airCityEntryFor(const AirCity& city, const std::vector<AirCityEntry>& recent) {
  for (const AirCityEntry& entry : recent) {
    if (entry.name == city.name && entry.state == city.state) return entry;
  }
  return AirCityEntry{city.state + "|" + city.name, city.name, Instant{}, city.state, 0};
}

std::vector<GeoPoint> distinctPositions(const std::vector<GeoPoint>& positions) {
  std::vector<GeoPoint> result;
  for (const GeoPoint& p : positions) {
    // The linear search needs nothing but equality of points and keeps the first of equal ones in
    // place; its cost grows with the square of the count.
    if (std::find(result.begin(), result.end(), p) == result.end()) result.push_back(p);
  }
  return result;
}

MapCameraState stationMapCamera(const std::vector<GeoPoint>& points, double width, double height) {
  const auto at = [](GeoPoint p, double zoom) {
    // When no camera can be made from the values, the view falls back to the whole of Iran.
    return MapCameraState::make(p.latitude, p.longitude, zoom, kStationMapMinZoom, kStationMapMaxZoom)
        .value_or(MapCameraState{kIranCentre, 4.5});
  };
  if (points.empty()) return at(kIranCentre, 4.5);
  if (points.size() >= 2) {
    GeoBounds bounds{points[0].latitude, points[0].longitude, points[0].latitude, points[0].longitude};
    for (const GeoPoint& p : points) {
      bounds.south = std::min(bounds.south, p.latitude);
      bounds.north = std::max(bounds.north, p.latitude);
      bounds.west = std::min(bounds.west, p.longitude);
      bounds.east = std::max(bounds.east, p.longitude);
    }
    // If fitting gives no camera, control falls through to the first point at zoom 11.3, as for a
    // single point.
    if (auto fitted = cameraFitting(bounds, width, height, kStationMapFitInset, kStationMapMinZoom,
                                    kStationMapFitMaxZoom)) {
      return *fitted;
    }
  }
  return at(points.front(), 11.3);
}

WorldPoint stationMapScreenPoint(const MapCameraState& camera, GeoPoint point, double width, double height) {
  // Both points are projected at the same zoom, so their difference is in screen pixels: a point
  // 100 right of the centre shows at x = 300 on a viewport 400 wide.
  const WorldPoint p = projectToWorld(point, camera.zoom);
  const WorldPoint c = projectToWorld(camera.center, camera.zoom);
  return {p.x - c.x + width / 2, p.y - c.y + height / 2};
}

}  // namespace orvanta::weather
