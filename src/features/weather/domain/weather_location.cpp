/*
 * Turns a place into JSON and back, and derives its cache key and hash. Reading checks the name
 * and the coordinates first and gives none when they are unusable, so a place is only filled in
 * from values that passed. The hash follows the struct's equality, so the two have to change
 * together.
 */
#include "features/weather/domain/weather_location.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "features/weather/domain/fixed_point.h"
#include "features/weather/domain/weather_json.h"

namespace orvanta::weather {

WeatherLocation WeatherLocation::defaultPlace() {
  return WeatherLocation{"\u062A\u0647\u0631\u0627\u0646", 35.6944, 51.4215, "Asia/Tehran", std::nullopt, "IR"};
}

std::optional<WeatherLocation> WeatherLocation::tryFromJson(const nlohmann::ordered_json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto name = value.find("name");
  // The kind is tested before get_ref, which throws the JSON library's own exception on anything
  // but a string; callers that catch WeatherFormatError would not catch that one.
  if (name == value.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) return std::nullopt;
  const auto latitude = json_read::number(value, "latitude");
  const auto longitude = json_read::number(value, "longitude");
  if (!latitude || !longitude) return std::nullopt;
  // The limits themselves are valid: latitude 90 passes, 90.5 gives none.
  if (!(*latitude >= -90 && *latitude <= 90) || !(*longitude >= -180 && *longitude <= 180)) return std::nullopt;

  WeatherLocation place;
  place.name = name->get<std::string>();
  place.latitude = *latitude;
  place.longitude = *longitude;
  const auto zone = value.find("timeZone");
  place.timeZone = zone != value.end() && zone->is_string() && !zone->get_ref<const std::string&>().empty()
                       ? zone->get<std::string>()
                       : std::string("Asia/Tehran");
  place.admin1 = json_read::strictText(value, "admin1");
  place.countryCode = json_read::strictText(value, "countryCode");
  return place;
}

nlohmann::ordered_json WeatherLocation::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["name"] = name;
  json["latitude"] = latitude;
  json["longitude"] = longitude;
  json["timeZone"] = timeZone;
  // An explicit null keeps the key in the text, and strictText reads it back as absent.
  json["admin1"] = admin1 ? nlohmann::ordered_json(*admin1) : nlohmann::ordered_json(nullptr);
  json["countryCode"] = countryCode ? nlohmann::ordered_json(*countryCode) : nlohmann::ordered_json(nullptr);
  return json;
}

// Nearby places fall together: latitudes 35.6944 and 35.6912 both become "35.69".
std::string WeatherLocation::cacheKey() const { return toFixed(latitude, 2) + "," + toFixed(longitude, 2); }

}  // namespace orvanta::weather

std::size_t std::hash<orvanta::weather::WeatherLocation>::operator()(
    const orvanta::weather::WeatherLocation& place) const noexcept {
  std::size_t seed = std::hash<std::string>{}(place.name);
  // Each step mixes in the seed so far, so the order of the fields counts. admin1 and countryCode
  // stay out: places that differ only there are equal and must hash alike.
  const auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  mix(std::hash<double>{}(place.latitude));
  mix(std::hash<double>{}(place.longitude));
  mix(std::hash<std::string>{}(place.timeZone));
  return seed;
}
