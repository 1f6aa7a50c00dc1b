/*
 * Turns air quality answers into plain structs in two steps: parseAirQualityJson makes a JSON
 * value of the body, and the read function for that kind of answer checks and copies its fields.
 * The helpers at the top test presence and type, and report a fault by throwing
 * AirQualityFormatError through refuse. Readers therefore return a complete result or throw, never
 * a half-filled one. List items that are not objects are skipped, but an object with a bad
 * required field refuses the whole answer.
 */
#include "features/weather/domain/air_quality.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_records.h"

namespace orvanta::weather {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void refuse(const std::string& message) { throw AirQualityFormatError(message); }

// The reference points into the given object and is valid only as long as that is. On a value that
// is not an object, find gives end(), so it is refused as a missing key.
const Json& required(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) refuse(std::string("missing \"") + key + "\"");
  return *found;
}

std::string text(const Json& object, const char* key) {
  const Json& value = required(object, key);
  if (!value.is_string()) refuse(std::string("\"") + key + "\" must be text");
  return value.get<std::string>();
}

// Only integers as written: 5.0 is a real number here, and a value past the
// 64-bit range is refused rather than wrapped.
std::optional<std::int64_t> integerValue(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  // The parser keeps non-negative integers as unsigned, so both kinds pass the test above.
  // 9223372036854775807 is accepted, while 9223372036854775808 would turn negative in the signed
  // conversion and is refused here.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  return value.get<std::int64_t>();
}

std::int64_t integer(const Json& object, const char* key) {
  const auto value = integerValue(required(object, key));
  if (!value) refuse(std::string("\"") + key + "\" must be an integer");
  return *value;
}

double number(const Json& object, const char* key) {
  const Json& value = required(object, key);
  if (!value.is_number()) refuse(std::string("\"") + key + "\" must be a number");
  const double result = value.get<double>();
  if (!std::isfinite(result)) refuse(std::string("\"") + key + "\" is out of range");
  return result;
}

Instant observedAt(const Json& object) {
  const auto instant = parseObservedAt(text(object, "observedAtUtc"));
  if (!instant) refuse("\"observedAtUtc\" is not a date-time");
  return *instant;
}

const Json& array(const Json& object, const char* key) {
  const Json& value = required(object, key);
  if (!value.is_array()) refuse(std::string("\"") + key + "\" must be a list");
  return value;
}

void requireObject(const Json& value, const char* what) {
  if (!value.is_object()) refuse(std::string(what) + " must be an object");
}

StationReading readStation(const Json& object) {
  StationReading station;
  station.id = text(object, "stationId");
  station.name = text(object, "stationName");
  station.latitude = number(object, "latitude");
  station.longitude = number(object, "longitude");
  station.aqi = integer(object, "aqi");
  // Absent and null both leave the pollutant at its default, but any other type than text refuses
  // the station and with it the whole list.
  const auto pollutant = object.find("pollutant");
  if (pollutant != object.end() && !pollutant->is_null()) {
    if (!pollutant->is_string()) refuse("\"pollutant\" must be text or null");
    station.pollutant = pollutant->get<std::string>();
  }
  station.observedAt = observedAt(object);
  // Read leniently, unlike the other fields: anything but a JSON true counts as not stale, and a
  // wrong type is no error.
  const auto stale = object.find("stale");
  station.stale = stale != object.end() && stale->is_boolean() && stale->get<bool>();
  return station;
}

// Separates no reading from a broken one: an absent or null entry gives nullopt, while an entry
// that is present but malformed throws.
std::optional<SummaryReading> readSummaryReading(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  requireObject(*found, key);
  return SummaryReading{integer(*found, "aqi"), observedAt(*found)};
}

std::vector<StatisticsBucket> readBuckets(const Json& list) {
  std::vector<StatisticsBucket> buckets;
  for (const Json& item : list) {
    if (!item.is_object()) continue;
    // Here the average is required: a null refuses the answer, whereas the overall average in
    // readAirStatistics may be null.
    buckets.push_back(StatisticsBucket{number(item, "average"), text(item, "period"), integer(item, "samples")});
  }
  return buckets;
}

}  // namespace

std::optional<Instant> parseObservedAt(std::string_view text) {
  // The text is tried as it stands first, so one with its own offset keeps it. If that fails it is
  // tried again as UTC: a time ending in 12:00:00 is read as 12:00:00Z.
  if (auto zoned = parseIsoInstant(text)) return zoned;
  std::string utc(text);
  utc += 'Z';
  return parseIsoInstant(utc);
}

Json parseAirQualityJson(std::string_view body) {
  auto json = parseOutsideJson(body);
  if (!json) refuse("the answer is not JSON");
  return std::move(*json);
}

std::vector<AirCityEntry> readAirCities(const Json& value) {
  if (!value.is_array()) refuse("the cities must be a list");
  std::vector<AirCityEntry> cities;
  for (const Json& item : value) {
    if (!item.is_object()) continue;
    AirCityEntry entry;
    entry.key = text(item, "key");
    entry.name = text(item, "name");
    entry.state = text(item, "state");
    entry.stations = integer(item, "stations");
    entry.observedAt = observedAt(item);
    cities.push_back(std::move(entry));
  }
  return cities;
}

StationList readStationList(const Json& value) {
  requireObject(value, "the station list");
  StationList list;
  list.source = text(value, "source");
  list.sourceUrl = text(value, "sourceUrl");
  for (const Json& item : array(value, "stations")) {
    if (item.is_object()) list.stations.push_back(readStation(item));
  }
  return list;
}

CitySummary readCitySummary(const Json& value) {
  requireObject(value, "the summary");
  return CitySummary{readSummaryReading(value, "current"), readSummaryReading(value, "today"),
                     readSummaryReading(value, "yesterday")};
}

// persianYear must be present and an integer, or the answer is refused, although its value is not
// kept. The lists of days and hours are required too; the average, weeks and years may be missing.
AirStatistics readAirStatistics(const Json& value) {
  requireObject(value, "the statistics");
  (void)integer(value, "persianYear");
  AirStatistics stats;
  stats.samples = integer(value, "samples");
  const auto average = value.find("average");
  if (average != value.end() && !average->is_null()) stats.average = number(value, "average");
  stats.days = readBuckets(array(value, "days"));
  stats.hours = readBuckets(array(value, "hours"));
  // A value of the wrong type is treated like an absent one here, so it does not refuse the
  // answer.
  const auto weeks = value.find("weeks");
  if (weeks != value.end() && weeks->is_array()) stats.weeks = readBuckets(*weeks);
  // Absent or null leaves availableYears unset, which stays distinct from an empty list in the
  // answer.
  const auto years = value.find("availableYears");
  if (years != value.end() && !years->is_null()) {
    if (!years->is_array()) refuse("\"availableYears\" must be a list or null");
    std::vector<std::int64_t> kept;
    for (const Json& year : *years) {
      // Entries that are not written as integers are skipped, so [1402, "x", 1403.5] keeps just
      // 1402. An integer beyond the signed 64-bit range is not skipped but refuses the answer
      // below.
      if (!year.is_number_integer()) continue;
      const auto inRange = integerValue(year);
      if (!inRange) refuse("a year in \"availableYears\" is out of range");
      kept.push_back(*inRange);
    }
    stats.availableYears = std::move(kept);
  }
  return stats;
}

}  // namespace orvanta::weather
