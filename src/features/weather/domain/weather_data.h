#pragma once
// The weather document of one place as the backend sends it, read by the
// same rules on the network path and from the cache.
//
//   auto data = WeatherData::tryFromJson(document, receivedAt);
//   if (!data) ...               // nothing usable: no forecast, no reading
//   data->staleAt(clock.now());  // out of date?
//
// Readers give none for missing or out-of-range required data. A strict
// field (text, boolean or list) holding another kind of value throws
// WeatherFormatError, which rejects the whole document. Number fields never
// fail: anything but a number reads as absent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/time/clock.h"

namespace orvanta::weather {

// Present conditions; a condition key of "unknown" when the document has none.
struct CurrentConditions {
  std::string condition = "unknown";
  std::optional<double> temperatureC;
  std::optional<double> feelsLikeC;
  std::optional<double> humidityPct;
  std::optional<double> windSpeedMs;
  std::optional<double> pressureHpa;
  std::optional<double> uvIndex;
  std::optional<bool> isDay;

  static CurrentConditions fromJson(const nlohmann::ordered_json& object);
  friend bool operator==(const CurrentConditions&, const CurrentConditions&) = default;
};

struct HourlyPoint {
  std::string localTime;  // "HH:MM" in the place's zone; "" when absent
  std::optional<Instant> timeUtc;
  std::string condition = "unknown";
  std::optional<double> temperatureC;
  std::optional<double> feelsLikeC;
  std::optional<double> precipitationProbabilityPct;
  std::optional<bool> isDay;
  std::optional<std::string> localDate;  // the place's calendar day

  static HourlyPoint fromJson(const nlohmann::ordered_json& object);
  friend bool operator==(const HourlyPoint&, const HourlyPoint&) = default;
};

struct DailyPoint {
  Instant date;  // UTC midnight
  std::string condition = "unknown";
  std::optional<double> minC;
  std::optional<double> maxC;
  std::optional<double> precipitationProbabilityMaxPct;
  std::optional<double> windSpeedMaxMs;
  std::optional<double> uvIndexMax;
  std::optional<double> feelsLikeMinC;
  std::optional<double> feelsLikeMaxC;

  // None unless "date" is three whole decimal numbers joined by "-"; month
  // and day roll over as in date arithmetic (2025-02-30 is 2 March). A
  // number beyond the 64-bit range, or a day beyond ±100,000,000 days of
  // 1970, gives none.
  static std::optional<DailyPoint> tryFromJson(const nlohmann::ordered_json& object);
  friend bool operator==(const DailyPoint&, const DailyPoint&) = default;
};

struct AirQualityInfo {
  bool measured = false;  // a station reading rather than a model estimate
  Instant measuredAtUtc;
  std::optional<std::int64_t> index;
  // "good", "moderate", "unhealthyForSensitive", "unhealthy",
  // "veryUnhealthy", "hazardous", or any other key passed on unchanged.
  std::optional<std::string> category;
  std::optional<double> pm25;
  std::optional<double> pm10;
  std::optional<std::string> stationName;
  std::optional<double> stationDistanceKm;

  // None without a readable "measuredAtUtc". An "index" is cut to an
  // integer; one beyond the 64-bit range reads as absent.
  static std::optional<AirQualityInfo> tryFromJson(const nlohmann::ordered_json& object);
  friend bool operator==(const AirQualityInfo&, const AirQualityInfo&) = default;
};

struct ForecastReport {
  std::string attribution;
  Instant fetchedAtUtc;
  Instant validUntilUtc;
  std::optional<CurrentConditions> current;
  std::vector<HourlyPoint> hourly;
  std::vector<DailyPoint> daily;

  // None unless the value is an object with both time stamps.
  static std::optional<ForecastReport> tryFromJson(const nlohmann::ordered_json& value);
  friend bool operator==(const ForecastReport&, const ForecastReport&) = default;
};

struct WeatherData {
  bool isStale = false;  // the backend marked the document out of date
  std::optional<ForecastReport> weather;
  std::vector<AirQualityInfo> airQuality;
  Instant receivedAt;

  // None when the value is not an object or holds neither a forecast nor
  // a valid air-quality reading.
  static std::optional<WeatherData> tryFromJson(const nlohmann::ordered_json& value, Instant receivedAt);

  // Marked stale, or a forecast whose validity ended before `now`. A
  // document with only air-quality readings never goes stale by time.
  bool staleAt(Instant now) const;

  friend bool operator==(const WeatherData&, const WeatherData&) = default;
};

}  // namespace orvanta::weather
