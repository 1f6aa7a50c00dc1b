#pragma once
// The air-quality station service's answers: the cities with readings, a
// city's stations with their latest readings, a city's current, today's and
// yesterday's index, and the statistics of a city or a station over a solar
// hijri year.
//
//   const auto json = parseAirQualityJson(bodyText);   // UTF-8 JSON or throws
//   std::vector<AirCityEntry> cities = readAirCities(json);
//
// The readers are strict: a required field missing or of another kind, an
// integer written with a decimal point ("5.0") or beyond the 64-bit range,
// or a time stamp that does not parse throws AirQualityFormatError and the
// whole answer is refused. Elements of a list that are not objects are
// skipped. "stale" is true only for the JSON literal true.

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/time/clock.h"

namespace orvanta::weather {

class AirQualityFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A city as the backend names it in requests (normally in Persian).
struct AirCity {
  std::string name;
  std::string state;  // the province
  friend auto operator<=>(const AirCity&, const AirCity&) = default;
};

struct AirCityEntry {
  std::string key;
  std::string name;
  Instant observedAt;
  std::string state;
  std::int64_t stations = 0;
  AirCity city() const { return {name, state}; }
  friend bool operator==(const AirCityEntry&, const AirCityEntry&) = default;
};

struct StationReading {
  std::int64_t aqi = 0;
  std::string id;
  double latitude = 0;
  double longitude = 0;
  std::string name;
  Instant observedAt;
  std::optional<std::string> pollutant;
  bool stale = false;
  friend bool operator==(const StationReading&, const StationReading&) = default;
};

struct StationList {
  std::string source;
  std::string sourceUrl;
  std::vector<StationReading> stations;  // in the order received
  friend bool operator==(const StationList&, const StationList&) = default;
};

struct SummaryReading {
  std::int64_t aqi = 0;
  Instant observedAt;
  friend bool operator==(const SummaryReading&, const SummaryReading&) = default;
};

struct CitySummary {
  std::optional<SummaryReading> current;
  std::optional<SummaryReading> today;
  std::optional<SummaryReading> yesterday;
  friend bool operator==(const CitySummary&, const CitySummary&) = default;
};

// A day bucket's period is an ISO day ("2024-03-20"), a week bucket's the
// ISO day of its first day, an hour bucket's the hour as two digits.
struct StatisticsBucket {
  double average = 0;
  std::string period;
  std::int64_t samples = 0;
  friend bool operator==(const StatisticsBucket&, const StatisticsBucket&) = default;
};

struct AirStatistics {
  // Solar hijri years with data, in the order received; none when not sent.
  std::optional<std::vector<std::int64_t>> availableYears;
  std::optional<double> average;
  std::vector<StatisticsBucket> days;
  std::vector<StatisticsBucket> hours;
  std::int64_t samples = 0;
  std::optional<std::vector<StatisticsBucket>> weeks;
  friend bool operator==(const AirStatistics&, const AirStatistics&) = default;
};

// The body of an answer as JSON: throws AirQualityFormatError when it is not
// UTF-8, not JSON, or nests deeper than any answer of ours.
nlohmann::ordered_json parseAirQualityJson(std::string_view body);

std::vector<AirCityEntry> readAirCities(const nlohmann::ordered_json& value);
StationList readStationList(const nlohmann::ordered_json& value);
CitySummary readCitySummary(const nlohmann::ordered_json& value);
AirStatistics readAirStatistics(const nlohmann::ordered_json& value);

// An "observedAtUtc" text: ISO 8601 with "Z" or an offset; a text without a
// zone is read as UTC (the backend always sends "Z").
std::optional<Instant> parseObservedAt(std::string_view text);

}  // namespace orvanta::weather
