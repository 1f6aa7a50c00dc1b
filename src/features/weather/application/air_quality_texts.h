#pragma once
// The texts of the air-quality pages, in the interface language and its
// digits: the gauges' captions and band labels, the guide's ranges, and the
// details page's station card, year, data lines and chart columns. Times are
// Tehran's and dates solar hijri, whatever the device's zone and calendar.
//
//   AirQualityTexts texts(AppLanguage::english, converter);
//   texts.tehranClock(instant);                // "07:00"
//   AirHistoryView view = texts.history(stats, /*hours=*/false);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/app_language.h"
#include "core/time/clock.h"
#include "features/weather/domain/air_quality.h"
#include "features/weather/domain/aqi_band.h"
#include "features/weather/domain/weather_format.h"

namespace orvanta::weather {

inline constexpr const char* kAirQualityZone = "Asia/Tehran";

// One column of the history chart.
struct AirHistoryPoint {
  std::string label;
  std::optional<std::string> caption;
  std::string description;
  std::optional<double> value;
  friend bool operator==(const AirHistoryPoint&, const AirHistoryPoint&) = default;
};

// The data view of one year and view: empty when there are no buckets.
struct AirHistoryView {
  bool empty = true;
  std::string averageLine;      // "" without an average
  std::string observationsLine;
  std::string rangeLine;        // "" without days
  std::string lowestLine;
  std::string highestLine;
  std::int64_t scaleTop = 50;
  std::vector<std::string> scaleLabels;  // top, half, 0
  std::vector<AirHistoryPoint> points;
};

class AirQualityTexts {
 public:
  AirQualityTexts(AppLanguage language, CalendarConverter converter);

  const WeatherFormat& format() const { return format_; }
  std::string text(std::string_view key) const;

  // "HH:MM" in Tehran, two digits each in the language's digits.
  std::string tehranClock(Instant instant) const;
  // The band's label, or "No data" without an index.
  std::string bandLabel(std::optional<std::int64_t> aqi) const;
  std::string bandLabel(AqiBand band) const;
  std::string bandAdvice(AqiBand band) const;
  // "0–50" in the language's digits (shown left to right).
  std::string bandRange(AqiBand band) const;
  // The index or "–".
  std::string index(std::optional<std::int64_t> aqi) const;

  // A station's card: "AQI 87", "Last observation · 20 Dey 1402 · 07:00 ·
  // Stale data", "Online station index", "Dominant pollutant · PM2.5".
  std::string stationTitle(const StationReading& station) const;
  std::string stationSubtitle(const StationReading& station) const;
  std::optional<std::string> pollutantLine(const StationReading& station) const;

  // A solar hijri year in Extended Arabic-Indic digits, whatever the language.
  std::string year(std::int64_t year) const;
  // The solar hijri year of an ISO day.
  std::optional<int> solarYearOf(IsoDay day) const;

  // Labels of bucket periods; none when the period is not in its form.
  std::optional<std::string> dayLabel(std::string_view period) const;
  std::optional<std::string> weekLabel(std::string_view period) const;
  std::optional<std::string> hourLabel(std::string_view period) const;

  AirHistoryView history(const AirStatistics& stats, bool hoursView) const;

 private:
  std::optional<CalendarDate> solarDate(std::string_view period) const;

  AppLanguage language_;
  CalendarConverter converter_;
  WeatherFormat format_;
  CalendarDateFormatter dates_;
};

}  // namespace orvanta::weather
