// {"op": "weather.parse", "document": …, "receivedAt": "…Z"} → the document as
//   read (null when it holds nothing usable), or the error "format: …".
// {"op": "weather.cacheKey", "latitude": n, "longitude": n} → "35.69,51.42".
// {"op": "places.sortKey", "name": "…", "language": "fa"} → the sort key as
//   its UTF-16 code units.
#include "features/weather/domain/iso_timestamp.h"

#include <nlohmann/json.hpp>
#include "features/weather/domain/place_names.h"
#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_format_error.h"
#include "features/weather/domain/weather_location.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
namespace w = orvanta::weather;

// Tests whether a value is present, not whether it is true or nonzero: a temperature of 0 stays 0
// and an isDay of false stays false. Only an empty optional gives null.
template <class T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Separate from orNull because an instant must first be formatted as ISO text.
Json instantJson(const std::optional<orvanta::Instant>& instant) {
  return instant ? Json(w::formatIsoInstant(*instant)) : Json(nullptr);
}

// Each measurement is optional and its key is written even without a value, so a reader sees null
// where a reading is absent and the shape stays the same.
Json currentJson(const w::CurrentConditions& c) {
  return {{"condition", c.condition},         {"temperatureC", orNull(c.temperatureC)},
          {"feelsLikeC", orNull(c.feelsLikeC)}, {"humidityPct", orNull(c.humidityPct)},
          {"windSpeedMs", orNull(c.windSpeedMs)}, {"pressureHpa", orNull(c.pressureHpa)},
          {"uvIndex", orNull(c.uvIndex)},       {"isDay", orNull(c.isDay)}};
}

// localTime is passed on as the document's data holds it, whereas timeUtc is an optional instant
// and may be null beside it.
Json hourlyJson(const w::HourlyPoint& p) {
  return {{"localTime", p.localTime},
          {"timeUtc", instantJson(p.timeUtc)},
          {"condition", p.condition},
          {"temperatureC", orNull(p.temperatureC)},
          {"feelsLikeC", orNull(p.feelsLikeC)},
          {"precipitationProbabilityPct", orNull(p.precipitationProbabilityPct)},
          {"isDay", orNull(p.isDay)},
          {"localDate", orNull(p.localDate)}};
}

// The date is held as an instant and is always present, so it is formatted directly and comes out
// as a full date-time, not as a bare date.
Json dailyJson(const w::DailyPoint& p) {
  return {{"date", w::formatIsoInstant(p.date)},
          {"condition", p.condition},
          {"minC", orNull(p.minC)},
          {"maxC", orNull(p.maxC)},
          {"precipitationProbabilityMaxPct", orNull(p.precipitationProbabilityMaxPct)},
          {"windSpeedMaxMs", orNull(p.windSpeedMaxMs)},
          {"uvIndexMax", orNull(p.uvIndexMax)},
          {"feelsLikeMinC", orNull(p.feelsLikeMinC)},
          {"feelsLikeMaxC", orNull(p.feelsLikeMaxC)}};
}

// The measuring time is required, but the index, category, pollutants and station fields may each
// be null on their own.
Json airJson(const w::AirQualityInfo& a) {
  return {{"measured", a.measured},
          {"measuredAtUtc", w::formatIsoInstant(a.measuredAtUtc)},
          {"index", orNull(a.index)},
          {"category", orNull(a.category)},
          {"pm25", orNull(a.pm25)},
          {"pm10", orNull(a.pm10)},
          {"stationName", orNull(a.stationName)},
          {"stationDistanceKm", orNull(a.stationDistanceKm)}};
}

// Has three outcomes: a probe error for a bad time or a malformed document, null when the reader
// finds nothing usable, and otherwise an object with the weather and air quality parts.
Json weatherParse(const Json& request) {
  const Json& received = requireField(request, "receivedAt");
  // A value that is not a string takes the same path as text that cannot be parsed, so both end in
  // the one error below.
  const auto receivedAt = received.is_string() ? w::parseIsoInstant(received.get<std::string>()) : std::nullopt;
  if (!receivedAt) throw ProbeError("\"receivedAt\" must be an ISO 8601 date-time");
  std::optional<w::WeatherData> data;
  // A format error is given a prefix so that callers can tell a malformed document from other
  // probe errors and from the null answer.
  try {
    data = w::WeatherData::tryFromJson(requireField(request, "document"), *receivedAt);
  } catch (const w::WeatherFormatError& e) {
    throw ProbeError(std::string("format: ") + e.what());
  }
  if (!data) return nullptr;
  Json weather = nullptr;
  // Weather can be absent while the rest of the data is present. It then stays null, and air
  // quality, staleness and the receiving time are still reported.
  if (const auto& r = data->weather) {
    Json hourly = Json::array();
    for (const auto& p : r->hourly) hourly.push_back(hourlyJson(p));
    Json daily = Json::array();
    for (const auto& p : r->daily) daily.push_back(dailyJson(p));
    weather = {{"attribution", r->attribution},
               {"fetchedAtUtc", w::formatIsoInstant(r->fetchedAtUtc)},
               {"validUntilUtc", w::formatIsoInstant(r->validUntilUtc)},
               {"current", r->current ? currentJson(*r->current) : Json(nullptr)},
               {"hourly", std::move(hourly)},
               {"daily", std::move(daily)}};
  }
  // Unlike weather, this is a list in every case, so no readings give [] and not null.
  Json air = Json::array();
  for (const auto& a : data->airQuality) air.push_back(airJson(a));
  return {{"isStale", data->isStale},
          {"weather", std::move(weather)},
          {"airQuality", std::move(air)},
          {"receivedAt", w::formatIsoInstant(data->receivedAt)}};
}

// Only the two coordinates come from the request; the location's first and last fields are fixed
// texts. Whole numbers are accepted too, so 35 is read as 35.0.
Json cacheKey(const Json& request) {
  const Json& latitude = requireField(request, "latitude");
  const Json& longitude = requireField(request, "longitude");
  if (!latitude.is_number() || !longitude.is_number()) throw ProbeError("coordinates must be numbers");
  return w::WeatherLocation{"probe", latitude.get<double>(), longitude.get<double>(), "UTC"}.cacheKey();
}

// Returns the key as numbers because it is UTF-16, while JSON strings here are UTF-8. This shows
// the exact units and their order without a conversion in between.
Json sortKey(const Json& request) {
  const Json& name = requireField(request, "name");
  const Json& language = requireField(request, "language");
  if (!name.is_string() || !language.is_string()) throw ProbeError("\"name\" and \"language\" must be strings");
  Json units = Json::array();
  for (char16_t unit : w::placeNameKey(name.get<std::string>(), language.get<std::string>())) {
    // A code unit lies between 0 and 65535 and so fits an int; the letter A, for example, is
    // written as 65.
    units.push_back(static_cast<int>(unit));
  }
  return units;
}

// These are built during static initialization, each handing its op name and handler to the
// registry type.
const orvanta::probe::ProbeRegistrar parseReg("weather.parse", &weatherParse);
const orvanta::probe::ProbeRegistrar cacheKeyReg("weather.cacheKey", &cacheKey);
const orvanta::probe::ProbeRegistrar sortKeyReg("places.sortKey", &sortKey);

}  // namespace
