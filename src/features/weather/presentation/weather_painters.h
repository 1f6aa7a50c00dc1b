#pragma once
// The drawing of the weather and air-quality pictures on a QPainter, over the
// geometry of forecast_chart_geometry.h and air_quality_geometry.h. The
// painted items of the screens call these; tests paint into a QImage.
//
//   QImage image(560, 120, QImage::Format_ARGB32_Premultiplied);
//   QPainter painter(&image);
//   paintHourlyCurves(painter, image.size(), data, style);

#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include "features/weather/domain/forecast_chart_geometry.h"

class QPainter;

namespace orvanta::weather {

using OptionalValues = std::vector<std::optional<double>>;

struct HourlyCurveData {
  OptionalValues temperatures;
  OptionalValues feelsLike;
  OptionalValues precipitation;  // percent
  std::vector<QString> labels;   // one per hour, drawn over each temperature dot
  double slotWidth = kHourlySlotWidth;
  bool rightToLeft = false;
};

struct HourlyCurveStyle {
  QFont labelFont;  // its pixel size is before the text scale
  QColor labelColor = Qt::black;
  QColor stripeColor = QColor(0, 0, 0, 13);
  QColor feelsLikeColor = QColor(0xFF7D5260);
  double textScale = 1;
};

// A stretch of a chart wider than the screen: the part from `left` to
// `left + width` of the whole chart, painted at the painter's origin.
struct ChartWindow {
  double left = 0;
  double width = 0;
};

// Stripes, precipitation bars, the temperature area and line, the dashed
// feels-like line, the dots and the temperature labels (always left to right)
// of a chart `size` large. With a window only the hours that show in it are
// painted, looking exactly as they do in the whole chart: a week is 9,400 px
// wide, of which a screen shows a few hundred.
void paintHourlyCurves(QPainter& painter, QSizeF size, const HourlyCurveData& data, const HourlyCurveStyle& style,
                       std::optional<ChartWindow> window = std::nullopt);

// The dashed feels-like highs and lows over the daily strip.
void paintDailyFeels(QPainter& painter, QSizeF size, const OptionalValues& lows, const OptionalValues& highs,
                     const DailyScale& scale, double slotWidth, bool rightToLeft, const QColor& color);

// A legend sample: one line through the middle, dashed or solid.
void paintLegendStroke(QPainter& painter, QSizeF size, const QColor& color, bool dashed);

// One AQI dial: six band segments over the track colour.
void paintAqiDial(QPainter& painter, QSizeF size, std::optional<std::int64_t> aqi, const QColor& trackColor, bool wide);

// One history bar stacked in the band colours, its two top corners rounded
// by `topRadius` (held within half the bar).
void paintAqiBar(QPainter& painter, QSizeF size, double value, double topRadius = 0);

}  // namespace orvanta::weather
