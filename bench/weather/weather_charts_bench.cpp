// Painting the weather pictures offscreen: the hourly chart of a week
// (168 hours of curves, dashes, bars, dots and labels) whole, and the part of
// it a screen shows (what the weather tab paints, anew at each scroll step),
// and a year's history chart by week (53 stacked bars with their grid lines).
// Aims: 8 ms and 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "features/weather/domain/air_quality_geometry.h"
#include "features/weather/presentation/weather_painters.h"

namespace {

namespace w = orvanta::weather;

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "weather_charts_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  return application;
}

w::HourlyCurveData weekOfHours() {
  w::HourlyCurveData data;
  for (int h = 0; h < 168; ++h) {
    const double t = 14 + 7 * std::sin(h / 24.0 * 2 * 3.14159);
    data.temperatures.push_back(h == 40 ? std::nullopt : std::optional<double>(t));
    data.feelsLike.push_back(t - 1.8);
    data.precipitation.push_back((h / 4) % 6 * 15.0);
    data.labels.push_back(QString::number(std::lround(t)) + QChar(0xB0));
  }
  return data;
}

w::HourlyCurveStyle labelStyle() {
  w::HourlyCurveStyle style;
  QFont font;
  font.setPixelSize(14);
  style.labelFont = font;
  return style;
}

void BM_PaintHourlyChartOfAWeek(benchmark::State& state) {
  app();
  const w::HourlyCurveData data = weekOfHours();
  const w::HourlyCurveStyle style = labelStyle();
  QImage image(168 * 56, 120, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    w::paintHourlyCurves(painter, image.size(), data, style);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintHourlyChartOfAWeek)->Unit(benchmark::kMillisecond);

// The window of the week that the tab shows (the strip of an 840 px card),
// from the start, the middle (across the gap at hour 40) and the end; right
// to left too.
void BM_PaintHourlyWindowOfAWeek(benchmark::State& state) {
  app();
  w::HourlyCurveData data = weekOfHours();
  data.rightToLeft = state.range(1) != 0;
  const w::HourlyCurveStyle style = labelStyle();
  const double chartWidth = 168 * 56;
  const double windowWidth = 808;
  const double left = static_cast<double>(state.range(0)) / 100 * (chartWidth - windowWidth);
  QImage image(static_cast<int>(windowWidth), 120, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    w::paintHourlyCurves(painter, QSizeF(chartWidth, 120), data, style, w::ChartWindow{left, windowWidth});
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintHourlyWindowOfAWeek)
    ->ArgNames({"percent_scrolled", "rtl"})
    ->ArgsProduct({{0, 25, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_PaintHistoryChartOfAYearByWeek(benchmark::State& state) {
  app();
  std::vector<double> values;
  for (int i = 0; i < 53; ++i) values.push_back(60 + 55 * std::sin(i / 4.0) + (i % 7) * 6);
  const double column = w::historyColumnWidth(1);
  const double plot = w::kHistoryPlotHeight;
  QImage image(static_cast<int>(53 * column), static_cast<int>(plot), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < 53; ++i) {
      for (double at : {0.0, 69.0, 137.0}) painter.fillRect(QRectF(i * column, plot - 1 - at, column, 1), Qt::lightGray);
      const double height = w::historyBarHeight(values[i], 200);
      const double width = 0.46 * column;
      painter.save();
      painter.translate(i * column + (column - width) / 2, plot - height);
      w::paintAqiBar(painter, QSizeF(width, height), values[i], 4);
      painter.restore();
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintHistoryChartOfAYearByWeek)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
