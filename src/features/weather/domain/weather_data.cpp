/*
 * Reads a backend weather document into plain value types. WeatherData::tryFromJson is the entry
 * point: it hands the forecast to ForecastReport, which reads its current, hourly and daily parts,
 * and each reading to AirQualityInfo. An item that lacks required data is dropped alone, while an
 * exception from a strict field is not caught here and ends the whole read. Strict reads whose
 * result is cast to void store nothing; they are made so that a value of the wrong kind is still
 * rejected.
 */
#include "features/weather/domain/weather_data.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_json.h"

namespace orvanta::weather {

namespace {

using json_read::Json;

// Only an absent condition becomes "unknown"; a key this program doesn't know is passed on as it
// is, and a value of another kind throws.
std::string conditionOf(const Json& object) { return json_read::strictText(object, "condition").value_or("unknown"); }

// A whole decimal number with an optional sign; none when it does not fit.
std::optional<long long> wholeNumber(std::string_view text) {
  // from_chars accepts a leading minus but no plus, so the plus is removed by hand. The check
  // after it refuses "+-5", which would otherwise be read as -5.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow is reported through ec and trailing characters through ptr, so both are needed: "12a"
  // parses as 12 but stops before the end and gives none. Leading zeros are fine, so "07" is 7.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Has no required field: an empty object gives the condition "unknown" and leaves the rest unset,
// which keeps a missing value distinct from a real zero.
CurrentConditions CurrentConditions::fromJson(const Json& object) {
  CurrentConditions c;
  c.condition = conditionOf(object);
  c.temperatureC = json_read::number(object, "temperatureC");
  c.feelsLikeC = json_read::number(object, "feelsLikeC");
  c.humidityPct = json_read::number(object, "humidityPct");
  c.windSpeedMs = json_read::number(object, "windSpeedMs");
  c.pressureHpa = json_read::number(object, "pressureHpa");
  c.uvIndex = json_read::number(object, "uvIndex");
  c.isDay = json_read::strictBool(object, "isDay");
  return c;
}

// Each object yields a point, even one without a time; "localTime" is then empty and "timeUtc"
// unset. Code that uses the points must therefore check timeUtc before relying on it.
HourlyPoint HourlyPoint::fromJson(const Json& object) {
  HourlyPoint p;
  p.localTime = json_read::strictText(object, "localTime").value_or("");
  p.timeUtc = json_read::stamp(object, "timeUtc");
  p.condition = conditionOf(object);
  p.temperatureC = json_read::number(object, "temperatureC");
  p.feelsLikeC = json_read::number(object, "feelsLikeC");
  p.precipitationProbabilityPct = json_read::number(object, "precipitationProbabilityPct");
  p.isDay = json_read::strictBool(object, "isDay");
  p.localDate = json_read::strictText(object, "localDate");
  return p;
}

// Settles the date before reading anything else, so a day with an unusable date is dropped without
// its other strict fields being checked.
std::optional<DailyPoint> DailyPoint::tryFromJson(const Json& object) {
  const auto dateField = object.find("date");
  // Absent counts as empty text; another kind of value is no date either.
  if (dateField != object.end() && !dateField->is_string()) return std::nullopt;
  const std::string text = dateField == object.end() ? std::string() : dateField->get<std::string>();
  std::optional<long long> parts[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const auto dash = text.find('-', start);
    // The first two parts must end at a dash and the third must not be followed by one.
    // "2025-02-30" splits into 2025, 2 and 30; "2025-02" fails at the second part and
    // "2025-02-30-1" at the third. A leading dash leaves an empty first part, which wholeNumber
    // refuses.
    if ((i < 2) != (dash != std::string::npos)) return std::nullopt;
    const auto end = i < 2 ? dash : text.size();
    parts[i] = wholeNumber(std::string_view(text).substr(start, end - start));
    if (!parts[i]) return std::nullopt;
    start = end + 1;
  }
  // Rolling over is left to rolledUtcMidnight, which also gives none for a day out of range, so
  // month and day are not limited here.
  const auto date = rolledUtcMidnight(*parts[0], *parts[1], *parts[2]);
  if (!date) return std::nullopt;

  DailyPoint p;
  p.date = *date;
  p.condition = conditionOf(object);
  p.minC = json_read::number(object, "minC");
  p.maxC = json_read::number(object, "maxC");
  p.precipitationProbabilityMaxPct = json_read::number(object, "precipitationProbabilityMaxPct");
  p.windSpeedMaxMs = json_read::number(object, "windSpeedMaxMs");
  p.uvIndexMax = json_read::number(object, "uvIndexMax");
  p.feelsLikeMinC = json_read::number(object, "feelsLikeMinC");
  p.feelsLikeMaxC = json_read::number(object, "feelsLikeMaxC");
  (void)json_read::strictText(object, "sunriseLocal");
  (void)json_read::strictText(object, "sunsetLocal");
  return p;
}

std::optional<AirQualityInfo> AirQualityInfo::tryFromJson(const Json& object) {
  const auto measuredAt = json_read::stamp(object, "measuredAtUtc");
  if (!measuredAt) return std::nullopt;
  AirQualityInfo a;
  a.measuredAtUtc = *measuredAt;
  const auto kind = object.find("kind");
  // Read leniently, unlike the strict fields: a missing "kind", one that is not text, or any other
  // word simply means not measured.
  a.measured = kind != object.end() && kind->is_string() && kind->get_ref<const std::string&>() == "measured";
  a.index = json_read::truncatedInteger(object, "index");
  a.category = json_read::strictText(object, "category");
  a.pm25 = json_read::number(object, "pm25");
  a.pm10 = json_read::number(object, "pm10");
  a.stationName = json_read::strictText(object, "stationName");
  a.stationDistanceKm = json_read::number(object, "stationDistanceKm");
  (void)json_read::strictText(object, "provider");
  (void)json_read::strictText(object, "attribution");
  return a;
}

// Accepts any JSON value, so WeatherData can pass "weather" on unchecked; null or a list gives
// none. Both stamps are read before the check, and without either of them the rest is not looked
// at.
std::optional<ForecastReport> ForecastReport::tryFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto fetchedAt = json_read::stamp(value, "fetchedAtUtc");
  const auto validUntil = json_read::stamp(value, "validUntilUtc");
  if (!fetchedAt || !validUntil) return std::nullopt;
  ForecastReport r;
  r.fetchedAtUtc = *fetchedAt;
  r.validUntilUtc = *validUntil;
  r.attribution = json_read::strictText(value, "attribution").value_or("");
  (void)json_read::strictText(value, "provider");
  // A "current" of the wrong kind is treated as absent and doesn't spoil the report, in contrast
  // to the lists below, which are read strictly.
  if (const auto current = value.find("current"); current != value.end() && current->is_object()) {
    r.current = CurrentConditions::fromJson(*current);
  }
  if (const Json* hourly = json_read::strictList(value, "hourly")) {
    r.hourly.reserve(hourly->size());
    for (const Json& item : *hourly) {
      if (item.is_object()) r.hourly.push_back(HourlyPoint::fromJson(item));
    }
  }
  if (const Json* daily = json_read::strictList(value, "daily")) {
    // Reserves for the full list although some items may be skipped, so this is an upper limit and
    // not the final size.
    r.daily.reserve(daily->size());
    for (const Json& item : *daily) {
      if (!item.is_object()) continue;
      if (auto point = DailyPoint::tryFromJson(item)) r.daily.push_back(std::move(*point));
    }
  }
  return r;
}

// receivedAt comes from the caller and is stored unchanged, which lets a cached document keep the
// time it first arrived.
std::optional<WeatherData> WeatherData::tryFromJson(const Json& value, Instant receivedAt) {
  if (!value.is_object()) return std::nullopt;
  WeatherData data;
  if (const auto weather = value.find("weather"); weather != value.end()) {
    data.weather = ForecastReport::tryFromJson(*weather);
  }
  if (const Json* items = json_read::strictList(value, "airQuality")) {
    for (const Json& item : *items) {
      if (!item.is_object()) continue;
      if (auto info = AirQualityInfo::tryFromJson(item)) data.airQuality.push_back(std::move(*info));
    }
  }
  // Must come after both reads, since either one alone makes the document usable. An unusable
  // document returns here, before "providers" is checked.
  if (!data.weather && data.airQuality.empty()) return std::nullopt;

  // A missing flag or one that is not a boolean counts as not stale, and doesn't throw.
  const auto stale = value.find("isStale");
  data.isStale = stale != value.end() && stale->is_boolean() && stale->get<bool>();
  if (const Json* providers = json_read::strictList(value, "providers")) {
    for (const Json& item : *providers) {
      if (!item.is_object()) continue;
      (void)json_read::strictText(item, "provider");
      (void)json_read::strictText(item, "kind");
      (void)json_read::strictText(item, "status");
    }
  }
  data.receivedAt = receivedAt;
  return data;
}

bool WeatherData::staleAt(Instant now) const {
  if (isStale) return true;
  if (!weather) return false;
  // The end of validity still counts as valid: with validUntilUtc at 12:00:00, a call at exactly
  // that instant gives false.
  return now > weather->validUntilUtc;
}

}  // namespace orvanta::weather
