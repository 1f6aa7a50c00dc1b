#pragma once
// The fixed sample values and the band bars of the two air-quality widget
// previews. They show the configured city, palette, opacity and text size;
// no measurement is read.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QSizeF>

class QPainter;

namespace orvanta {

class CalendarDateFormatter;
class WidgetLabels;

// The daily chart's bars, oldest first; its header and the summary gauges.
inline constexpr std::array<int, 7> kAirWidgetSampleDays{43, 76, 121, 162, 112, 59, 88};
inline constexpr int kAirWidgetSampleNow = 103;
inline constexpr int kAirWidgetSampleToday = 88;
inline constexpr int kAirWidgetSampleYesterday = 59;

// One band of a bar: its height in logical pixels and its colour.
struct AirWidgetBarSegment {
  double height = 0;
  std::uint32_t color = 0;
  bool operator==(const AirWidgetBarSegment&) const = default;
};

// The bands a value reaches, from the bottom up, 0.22 pixels per index
// point; nothing for 0, and nothing beyond 500.
std::vector<AirWidgetBarSegment> airWidgetBarSegments(double value);
// The whole bar's height.
double airWidgetBarHeight(double value);

// The seven day labels under the daily bars: Tuesday to Sunday (short
// names), then the label "today". They do not follow the calendar.
std::vector<std::string> airWidgetDayLabels(const CalendarDateFormatter& formatter, const WidgetLabels& labels);

// The bar from the bottom of `size` up, its top corners rounded by 4.
void paintAirWidgetBar(QPainter& painter, QSizeF size, double value);

}  // namespace orvanta
