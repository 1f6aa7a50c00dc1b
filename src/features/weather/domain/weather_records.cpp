/*
 * Writes and reads the stored weather texts. Reading goes through one parser that limits the
 * nesting and reports bad text as none; the result is then handed to the readers of weather data
 * or places. Their WeatherFormatError is caught here, so a wrong field ends as none for a caller
 * instead of an exception.
 */
#include "features/weather/domain/weather_records.h"

#include <nlohmann/json.hpp>

#include "core/json/json_nesting.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_format_error.h"
#include "features/weather/domain/weather_json.h"

namespace orvanta::weather {

namespace {

using Json = nlohmann::ordered_json;

// Weather documents nest five levels; this leaves room and keeps writing
// them back out far from deep recursion.
constexpr int kMaxJsonNesting = 64;

// Catching per place keeps one bad item, such as a numeric "admin1", from losing the rest of a
// list.
std::optional<WeatherLocation> readPlace(const Json& item) {
  try {
    return WeatherLocation::tryFromJson(item);
  } catch (const WeatherFormatError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<Json> parseOutsideJson(std::string_view text) {
  // Measured on the raw text, so a document that is too deep never becomes a tree.
  if (!jsonNestingWithin(text, kMaxJsonNesting)) return std::nullopt;
  // With exceptions off, a syntax error comes back as a discarded value, which is not the same as
  // a JSON null.
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::string cacheRecordText(Instant receivedAt, const Json& body) {
  Json record = Json::object();
  record["receivedAt"] = formatIsoInstant(receivedAt);
  record["body"] = body;
  // dump throws on strings that are not UTF-8; a body that came from parseOutsideJson has already
  // passed the parser's check.
  return record.dump();
}

std::optional<WeatherData> readCacheRecord(std::string_view text) {
  const auto record = parseOutsideJson(text);
  if (!record || !record->is_object()) return std::nullopt;
  const auto receivedAt = record->find("receivedAt");
  if (receivedAt == record->end() || !receivedAt->is_string()) return std::nullopt;
  const auto instant = parseIsoInstant(receivedAt->get_ref<const std::string&>());
  const auto body = record->find("body");
  if (!instant || body == record->end()) return std::nullopt;
  try {
    return WeatherData::tryFromJson(*body, *instant);
  } catch (const WeatherFormatError&) {
    return std::nullopt;
  }
}

std::optional<WeatherLocation> readStoredPlace(std::string_view text) {
  const auto json = parseOutsideJson(text);
  if (!json) return std::nullopt;
  return readPlace(*json);
}

std::vector<WeatherLocation> readPlaceList(const Json& list) {
  std::vector<WeatherLocation> places;
  // Without this test, looping over an object would walk its member values as if they were list
  // items.
  if (!list.is_array()) return places;
  for (const Json& item : list) {
    if (auto place = readPlace(item)) places.push_back(std::move(*place));
  }
  return places;
}

std::vector<WeatherLocation> readStoredPlaces(std::string_view text) {
  const auto json = parseOutsideJson(text);
  if (!json) return {};
  return readPlaceList(*json);
}

std::string placeListText(const std::vector<WeatherLocation>& places) {
  Json list = Json::array();
  for (const WeatherLocation& place : places) list.push_back(place.toJson());
  return list.dump();
}

}  // namespace orvanta::weather
