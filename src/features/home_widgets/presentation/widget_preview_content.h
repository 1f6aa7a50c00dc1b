#pragma once
// Every value a home-widget preview shows, derived once from its
// configuration, the snapshot (already given its sample weather by
// WidgetDemoData), the label language and the moment of drawing. The QML card
// only lays these out; nothing here depends on the screen.
//
//   auto shown = WidgetDemoData::snapshot(&snapshot, language, now, primary, converter);
//   auto content = WidgetPreviewContent::derive(config, shown, WidgetLabels(language), now);
//   content.prayerRow;   // today's prayers, the next one marked
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/prayer/instant.h"
#include "features/home_widgets/domain/home_widget_config.h"

namespace orvanta {

class WidgetLabels;

// The colours of a palette, ARGB.
struct WidgetPreviewColors {
  // The palette's three stops with the configuration's opacity as alpha.
  std::array<std::uint32_t, 3> gradient{};
  std::uint32_t foreground = 0;
  std::uint32_t muted = 0;  // the foreground at alpha 0.78
  std::uint32_t accent = 0;
  std::uint32_t countdown = 0;
  std::uint32_t chipBackground = 0;
  std::uint32_t toolDisc = 0;
  std::uint32_t border = 0;  // the foreground at alpha 0.12
  std::uint32_t shadow = 0;  // the last stop at alpha 0.15 × opacity

  static WidgetPreviewColors of(const HomeWidgetConfig& config);
  bool operator==(const WidgetPreviewColors&) const = default;
};

// The factor of every preview text besides fontScale.
double widgetKindScale(HomeWidgetKind kind);

// One point of a forecast chart, read from an hour or daily entry. Values
// that are not numbers are absent; texts that are not texts are empty.
struct WidgetChartPoint {
  std::optional<double> min;    // daily
  std::optional<double> max;    // daily
  std::optional<double> value;  // hourly: the temperature or the feels-like
  std::optional<double> rain;
  std::string minLabel;
  std::string maxLabel;
  std::string valueLabel;
  std::string rainLabel;  // "—" when absent
  std::string caption;    // the short weekday or the hour
  std::string dayNumber;
  std::string icon;  // the Material ligature of the condition

  bool operator==(const WidgetChartPoint&) const = default;
};

// The first `limit` entries of a snapshot list as chart points.
std::vector<WidgetChartPoint> widgetChartPoints(const nlohmann::ordered_json& entries, bool daily, bool feelsLike,
                                                std::size_t limit);

struct WidgetPreviewPrayer {
  std::string name;  // the short name, else the full one
  std::string time;
  bool next = false;  // today's next prayer

  bool operator==(const WidgetPreviewPrayer&) const = default;
};

struct WidgetPreviewMetric {
  std::string label;
  std::string value;
  std::string icon;

  bool operator==(const WidgetPreviewMetric&) const = default;
};

struct WidgetPreviewContent {
  std::string clock;  // "HH:MM" of the zone in the language's digits
  std::string title;  // the label "empty" without a snapshot
  std::string shortTitle;
  std::string location;
  std::string temperature;  // actual, or feels-like when configured
  std::string weatherIcon;
  std::string weatherLabel;
  std::string datesLine;  // prayers: hijri and Gregorian as configured
  std::vector<std::string> occasionLines;
  bool moon = false;

  // The countdown to the next prayer (prayers chip and glance).
  bool hasNextPrayer = false;
  std::string chipText;  // "2:05 until Maghrib · Tehran"
  double chipProgress = 0;
  std::string remaining = "—";
  std::string caption;  // "until Maghrib"
  double glanceProgress = 0;
  std::vector<WidgetPreviewPrayer> prayerRow;

  // The month grid: ⌈(offset + days) / 7⌉ rows of seven cells.
  std::string otherDates;
  std::vector<std::string> weekdays;
  std::vector<std::string> monthCells;  // empty texts outside the month
  int todayCell = -1;

  std::vector<WidgetPreviewMetric> outlook;  // today, tomorrow
  std::vector<WidgetChartPoint> chart;       // hourly, daily and week kinds

  static WidgetPreviewContent derive(const HomeWidgetConfig& config, const nlohmann::ordered_json& data,
                                     const WidgetLabels& labels, Instant now);
};

// Rows of a month grid whose first day sits in column `offset`.
int widgetMonthRows(int offset, int days);

}  // namespace orvanta
