/*
 * Paints the small forecast chart and computes the positions and inks that go with it. The painter
 * first gathers the plotted temperatures to fix a vertical scale, then walks the points once,
 * drawing each one's rain column, rain label and temperature mark. Daily points are independent
 * bars, while hourly ones also add to a path that is stroked after the loop. Horizontal positions
 * come from one function, which the caption placement uses too, so captions and points stay
 * aligned.
 */
#include "features/home_widgets/presentation/widget_forecast_chart.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orvanta {

namespace {

constexpr double kCaptionWidth = 36;
constexpr double kLabelPixelSize = 14;

// Turns one 0..255 sRGB channel into linear light. Values up to 10 fall on the straight segment
// (10 / 255 = 0.0392), the rest on the power curve.
double channel(std::uint32_t value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Draws one line of text centred on `centreX`, elided to `maxWidth`. It changes the painter's font
// and pen and leaves them changed, so callers set their own pen before drawing on.
void drawLabel(QPainter& painter, const QString& text, double centreX, double top, double maxWidth, bool keepInside,
               double drawingWidth, const QColor& ink, double scale) {
  QFont font = painter.font();
  // A tiny scale could round to 0, which is no valid pixel size, hence the floor of 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(kLabelPixelSize * scale))));
  font.setWeight(QFont::DemiBold);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, maxWidth));
  const double width = metrics.horizontalAdvance(shown);
  double left = centreX - width / 2;
  // The inner clamp keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds are reversed.
  if (keepInside) left = std::clamp(left, 0.0, std::clamp(drawingWidth - width, 0.0, std::max(0.0, drawingWidth)));
  painter.setPen(ink);
  painter.drawText(QRectF(left, top, width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   shown);
}

// How far the hourly points keep from the drawing's ends. The end captions
// are pinned inside the drawing; where the points stand closer than one and a
// half captions, the pinned caption would cover its neighbour's, so the
// points move in just enough (at most half a caption) for the captions to
// stand side by side. Wide charts keep their points on the ends.
double hourlyInset(int n, double width) {
  // With three points the middle one stays at half the width whatever the inset, and the divisor
  // below would be 0; with two it would be negative.
  if (n <= 3) return 0;
  // Solves inset + (width - 2 * inset) / (n - 1) = 1.5 captions for the inset. For 12 points on
  // 550 this is (54 - 50) / (1 - 2/11) = 4.9, which puts the second point at 54 and its caption at
  // 36, right where the first ends. From a width of 594 on the result is 0. At the cap of 18 the
  // end points sit at the centre of their pinned captions.
  const double needed = (1.5 * kCaptionWidth - width / (n - 1)) / (1 - 2.0 / (n - 1));
  return std::clamp(needed, 0.0, kCaptionWidth / 2);
}

}  // namespace

// The alpha byte is ignored.
double widgetRelativeLuminance(std::uint32_t argb) {
  return 0.2126 * channel((argb >> 16) & 0xFF) + 0.7152 * channel((argb >> 8) & 0xFF) + 0.0722 * channel(argb & 0xFF);
}

// `color` is the ink the chart is drawn in, not its background: a light one gets the pale inks, a
// dark one the deep inks. The rain column keeps one hue and differs only in alpha, 0.38 * 255
// rounding to 97 for daily and 0.55 * 255 to 140 for hourly.
WidgetForecastInks widgetForecastInks(std::uint32_t color, bool daily) {
  const double l = widgetRelativeLuminance(color);
  const bool light = !(l < 0.5);  // NaN counts as light
  return {light ? 0xFFFFCF68u : 0xFF996400u, light ? 0xFF9AD8FFu : 0xFF006C9Eu,
          (static_cast<std::uint32_t>(std::lround((daily ? 0.38 : 0.55) * 255)) << 24) | 0x69BDF1u};
}

double widgetForecastHeight(bool daily) { return daily ? 112 : 148; }

// Right to left only mirrors the index. Daily points sit in the middle of equal slots: with 7 days
// on 350, day 0 is at 25, or at 325 when mirrored.
double widgetForecastX(int i, int n, double width, bool daily, bool rightToLeft) {
  const int j = rightToLeft ? n - 1 - i : i;
  if (daily) return width / std::max(n, 1) * (j + 0.5);
  if (n <= 1) return width / 2;
  const double inset = hourlyInset(n, width);
  return inset + j * (width - 2 * inset) / (n - 1);
}

double widgetHourlyCaptionLeft(int i, int n, double width, bool rightToLeft) {
  const int leftmost = rightToLeft ? n - 1 : 0;
  const int rightmost = rightToLeft ? 0 : n - 1;
  if (i == leftmost) return 0;
  if (i == rightmost) return std::clamp(width - kCaptionWidth, 0.0, std::max(0.0, width));
  const double centre = widgetForecastX(i, n, width, false, rightToLeft);
  // A drawing narrower than a caption makes the upper bound 0, so the caption then starts at the
  // left edge.
  return std::clamp(centre - kCaptionWidth / 2, 0.0, std::clamp(width - kCaptionWidth, 0.0, std::max(0.0, width)));
}

void paintWidgetForecast(QPainter& painter, QSizeF size, const std::vector<WidgetChartPoint>& points,
                         const WidgetForecastStyle& style) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return;
  std::vector<double> values;
  for (const WidgetChartPoint& p : points) {
    // A daily point with only one of its two values still widens the scale, although its bar is
    // not drawn.
    const std::optional<double> plotted[] = {style.daily ? p.min : p.value, style.daily ? p.max : std::nullopt};
    for (const std::optional<double>& v : plotted) {
      if (v) values.push_back(*v);
    }
  }
  // Without a single temperature nothing is painted, not even rain.
  if (values.empty()) return;
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  // The margin of 3 on both sides keeps hi - lo at 6 or more, so equal temperatures never divide
  // by zero below.
  const double lo = *lowest - 3;
  const double hi = *highest + 3;
  const double w = size.width();
  const double h = size.height();
  const double slot = w / n;
  // Daily charts keep a strip at the bottom for the rain labels, growing with the text scale:
  // height 112 at scale 1.2 gives a base of 88.
  const double base = style.daily ? h - style.scale * 20 : h;

  const WidgetForecastInks inks = widgetForecastInks(style.color.rgba(), style.daily);
  const QColor temperatureInk = QColor::fromRgba(inks.temperature);
  const QColor rainInk = QColor::fromRgba(inks.rainLabel);
  const QColor rainColumn = QColor::fromRgba(inks.rainColumn);
  QPen pen(temperatureInk, 4);
  pen.setCapStyle(Qt::RoundCap);

  const auto x = [&](int i) { return widgetForecastX(i, n, w, style.daily, style.rightToLeft); };
  // Higher temperatures get smaller y. Daily values map to 4..base - 32; hourly ones to 0.08..0.58
  // of the height, with rain columns between 0.54 and 0.66 and rain labels from 0.7.
  const auto y = [&](double v) {
    return style.daily ? (hi - v) / (hi - lo) * (base - 36) + 4 : 0.08 * h + (hi - v) / (hi - lo) * 0.5 * h;
  };
  const double labelWidth = style.daily ? slot : w;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath line;
  bool previousPresent = false;
  for (int i = 0; i < n; ++i) {
    const WidgetChartPoint& p = points[static_cast<std::size_t>(i)];
    // Zero or unknown rain draws no column, but its label is still written.
    if (p.rain && *p.rain > 0) {
      // With base 88, 30 percent gives 0.3 * 84 = 25.2, so the column's top is at 62.8.
      const double f = std::clamp(*p.rain / 100, 0.0, 1.0);
      const double bottom = style.daily ? base : 0.66 * h;
      const double top = style.daily ? base - f * (base - 4) : 0.66 * h - f * 0.12 * h;
      painter.setPen(Qt::NoPen);
      painter.setBrush(rainColumn);
      painter.drawRoundedRect(QRectF(x(i) - 0.3 * slot, top, 0.6 * slot, bottom - top), 6, 6);
    }
    drawLabel(painter, QString::fromStdString(p.rainLabel.empty() ? std::string("—") : p.rainLabel), x(i),
              style.daily ? base : 0.7 * h, labelWidth, !style.daily, w, rainInk, style.scale);
    if (style.daily) {
      if (p.min && p.max) {
        // Set anew for each bar, because the rain label just drawn left its own pen behind.
        painter.setPen(pen);
        painter.drawLine(QPointF(x(i), y(*p.min)), QPointF(x(i), y(*p.max)));
        drawLabel(painter, QString::fromStdString(p.maxLabel), x(i), y(*p.max) - 19, labelWidth, false, w,
                  style.color, style.scale);
        drawLabel(painter, QString::fromStdString(p.minLabel), x(i), y(*p.min) + 4, labelWidth, false, w, style.color,
                  style.scale);
      }
    } else if (p.value) {
      const QPointF at(x(i), y(*p.value));
      // A missing value breaks the line: for 14, none, 12, 11 the path restarts at 12, and 14
      // remains a lone dot.
      if (previousPresent) {
        line.lineTo(at);
      } else {
        line.moveTo(at);
      }
      painter.setPen(Qt::NoPen);
      painter.setBrush(temperatureInk);
      painter.drawEllipse(at, 3, 3);
      drawLabel(painter, QString::fromStdString(p.valueLabel), at.x(), at.y() - 16, labelWidth, true, w, style.color,
                style.scale);
    }
    previousPresent = !style.daily && p.value.has_value();
  }
  if (!style.daily) {
    pen.setWidthF(2.5);
    painter.setPen(pen);
    // The last dot left its brush set, which would fill the area under the open path.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
  }
  painter.restore();
}

}  // namespace orvanta
