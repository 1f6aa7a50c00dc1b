#pragma once
// A place: the application-wide current place (prayer times, qibla, the
// inbox presence report, backups) and the place whose weather is shown.
//
//   auto place = WeatherLocation::tryFromJson(json);   // none when invalid
//   store.setString(kLocationKey, place->toJson().dump());
//   place->cacheKey();                                 // "35.69,51.42"

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace orvanta::weather {

struct WeatherLocation {
  std::string name;  // non-empty
  double latitude = 0;   // -90..90
  double longitude = 0;  // -180..180
  std::string timeZone;  // IANA id
  std::optional<std::string> admin1 = std::nullopt;       // province or region
  std::optional<std::string> countryCode = std::nullopt;  // ISO 3166-1 alpha-2, upper case

  // Tehran: the place used whenever no valid place is stored.
  static WeatherLocation defaultPlace();

  // None when the value is not an object, "name" is not non-empty text or
  // the coordinates are not numbers in range; a missing or empty "timeZone"
  // becomes "Asia/Tehran". Throws WeatherFormatError when "admin1" or
  // "countryCode" holds anything but text or null.
  static std::optional<WeatherLocation> tryFromJson(const nlohmann::ordered_json& value);
  // All six keys, null for a missing admin1 or countryCode.
  nlohmann::ordered_json toJson() const;

  // Both coordinates to two decimals (ties away from zero on the exact
  // binary value), joined by ",". Places with the same key share a weather
  // cache record and one entry in the recent places.
  std::string cacheKey() const;

  WeatherLocation withName(std::string value) const {
    WeatherLocation copy = *this;
    copy.name = std::move(value);
    return copy;
  }

  // admin1 and countryCode take no part: they only describe the place.
  friend bool operator==(const WeatherLocation& a, const WeatherLocation& b) {
    return a.name == b.name && a.latitude == b.latitude && a.longitude == b.longitude && a.timeZone == b.timeZone;
  }
};

}  // namespace orvanta::weather

template <>
struct std::hash<orvanta::weather::WeatherLocation> {
  std::size_t operator()(const orvanta::weather::WeatherLocation& place) const noexcept;
};
