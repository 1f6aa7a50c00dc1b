#pragma once
// The small temperature chart of the weather widget previews, drawn on a
// QPainter: a daily chart (one bar from the day's low to its high per day) or
// an hourly chart (a line with dots), both over rain-probability columns. The
// painted item of the preview calls it; tests paint into a QImage.
//
//   WidgetForecastStyle style{.daily = true, .rightToLeft = true, .color = Qt::white, .scale = 1.2};
//   paintWidgetForecast(painter, QSizeF(320, 112), points, style);
#include <cstdint>
#include <vector>

#include <QColor>
#include <QSizeF>

#include "features/home_widgets/presentation/widget_preview_content.h"

class QPainter;

namespace orvanta {

struct WidgetForecastStyle {
  bool daily = false;
  bool rightToLeft = false;
  QColor color = Qt::white;  // the preview's foreground
  double scale = 1;          // texts only
};

// The WCAG relative luminance of an opaque colour (0..1).
double widgetRelativeLuminance(std::uint32_t argb);

// The inks that read on a chart drawn in `color`: temperature and rain label.
struct WidgetForecastInks {
  std::uint32_t temperature = 0;
  std::uint32_t rainLabel = 0;
  std::uint32_t rainColumn = 0;
  bool operator==(const WidgetForecastInks&) const = default;
};
WidgetForecastInks widgetForecastInks(std::uint32_t color, bool daily);

// The drawing's default height.
double widgetForecastHeight(bool daily);

// The centre of point i of n across `width`, in drawing order. Hourly points
// span the whole width unless their captions would cover each other there.
double widgetForecastX(int i, int n, double width, bool daily, bool rightToLeft);
// The left edge of the 36-wide caption of hourly point i.
double widgetHourlyCaptionLeft(int i, int n, double width, bool rightToLeft);

void paintWidgetForecast(QPainter& painter, QSizeF size, const std::vector<WidgetChartPoint>& points,
                         const WidgetForecastStyle& style);

}  // namespace orvanta
