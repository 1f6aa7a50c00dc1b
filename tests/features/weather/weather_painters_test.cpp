/*
 * Paints the weather charts into small in-memory images and reads pixels back to check colours and
 * positions. Expected positions come from the domain geometry (hourlyChartScale, slotCenter,
 * aqiDial) or from numbers worked out by hand, so a painter that drifts from them fails. Images
 * start out white, which makes an exact white pixel the sign that nothing was painted there.
 * Mirroring and window painting are checked by comparing two whole images instead.
 */
#include <cmath>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "features/weather/domain/air_quality_geometry.h"
#include "features/weather/domain/aqi_band.h"
#include "features/weather/domain/forecast_colors.h"
#include "features/weather/domain/weather_format.h"
#include "features/weather/presentation/weather_painters.h"

namespace orvanta::weather {
namespace {

// Text layout needs a GUI application (offscreen).
class WeatherPaintersTest : public ::testing::Test {
 protected:
  // A process may hold only one Qt application object, so an existing one is reused.
  // QGuiApplication keeps using argc and argv after construction, so they are static like the
  // application; locals would dangle once this function returns.
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) {
      static int argc = 1;
      static char name[] = "weather_painters_test";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }

  static QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
  }
};

// Coordinates are cut down to whole pixels (84.9 reads column 84) and alpha is forced to opaque,
// so results compare directly with opaque constants.
QRgb pixel(const QImage& image, double x, double y) { return image.pixel(int(x), int(y)) | 0xFF000000u; }

bool near(QRgb a, QRgb b, int tolerance = 12) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string hex(QRgb c) { return QColor(c).name().toStdString(); }

HourlyCurveStyle plainStyle() {
  HourlyCurveStyle style;
  QFont font;
  font.setPixelSize(14);
  style.labelFont = font;
  style.stripeColor = QColor(0, 0, 0, 0);  // stripes out of the way of the pixel checks
  style.feelsLikeColor = QColor(0xFF7D5260);
  return style;
}

// Three slots of 56 px fill the 168 px chart. Hour 1 is centred at 84 in both directions, while
// hour 0 moves from 28 to 140 when the chart is mirrored.
TEST_F(WeatherPaintersTest, HourlyCurveDotsSitOnTheirHoursAndMirror) {
  for (const bool rtl : {false, true}) {
    HourlyCurveData data;
    data.temperatures = {5.0, 30.0, 12.0};
    data.labels = {"5°", "30°", "12°"};
    data.rightToLeft = rtl;
    QImage image = canvas(168, 120);
    QPainter painter(&image);
    paintHourlyCurves(painter, image.size(), data, plainStyle());
    painter.end();
    const auto scale = *hourlyChartScale(data.temperatures, {}, 120, 14);
    // The dot of hour 1 (30°) is at the top of the scale in its own colour;
    // right to left, hour 0 is at the right edge.
    const double x1 = slotCenter(1, 56, 168, rtl);
    EXPECT_TRUE(near(pixel(image, x1, scale.y(30)), forecastColorForTemperature(30)))
        << (rtl ? "rtl " : "ltr ") << hex(pixel(image, x1, scale.y(30)));
    const double x0 = slotCenter(0, 56, 168, rtl);
    EXPECT_TRUE(near(pixel(image, x0, scale.y(5)), forecastColorForTemperature(5), 20))
        << (rtl ? "rtl " : "ltr ") << hex(pixel(image, x0, scale.y(5)));
    EXPECT_EQ(x0 > x1, rtl);
  }
}

// The four slots are sampled at their centres 28, 84, 140 and 196. At 50 % a bar takes up 60 of
// the 120 px and so ends at y = 60, which leaves row 50 white.
TEST_F(WeatherPaintersTest, RainBarsFillFromTheFootAndOnlyWithRain) {
  HourlyCurveData data;
  data.precipitation = {150.0, 0.0, std::nullopt, 50.0};
  QImage image = canvas(224, 120);
  QPainter painter(&image);
  paintHourlyCurves(painter, image.size(), data, plainStyle());
  painter.end();
  // 150 %: a full-height bar; its foot is the strongest blue.
  EXPECT_NE(pixel(image, 28, 110), qRgb(255, 255, 255));
  EXPECT_NE(pixel(image, 28, 12), qRgb(255, 255, 255));
  EXPECT_EQ(pixel(image, 84, 110), qRgb(255, 255, 255)) << "0 % draws nothing";
  EXPECT_EQ(pixel(image, 140, 110), qRgb(255, 255, 255)) << "absent draws nothing";
  EXPECT_NE(pixel(image, 196, 110), qRgb(255, 255, 255));
  EXPECT_EQ(pixel(image, 196, 50), qRgb(255, 255, 255)) << "a 50 % bar ends half way up";
  // The blue lies over white, so the fainter it is the more red shows through: more red at row 15
  // than at row 115 means a paler top.
  EXPECT_GT(qRed(pixel(image, 28, 15)), qRed(pixel(image, 28, 115))) << "the gradient fades upwards";
}

// With a gap on both sides the value has no neighbour to be joined to. Column 40 is level with the
// dot but in hour 0, where a curve running on to the left would show.
TEST_F(WeatherPaintersTest, AloneTemperatureDrawsADotAndNoCurve) {
  HourlyCurveData data;
  data.temperatures = {std::nullopt, 20.0, std::nullopt};
  data.labels = {"", "20°", ""};
  QImage image = canvas(168, 120);
  QPainter painter(&image);
  paintHourlyCurves(painter, image.size(), data, plainStyle());
  painter.end();
  const auto scale = *hourlyChartScale(data.temperatures, {}, 120, 14);
  EXPECT_TRUE(near(pixel(image, 84, scale.y(20)), forecastColorForTemperature(20)));
  // No area under the lone value.
  EXPECT_EQ(pixel(image, 84, 110), qRgb(255, 255, 255));
  EXPECT_EQ(pixel(image, 40, scale.y(20)), qRgb(255, 255, 255));
}

// Painting only a window of a long chart gives the same pixels as that part
// of the whole chart: curves run on across its edges, dashes keep their
// places and the scale stays that of every hour.
TEST_F(WeatherPaintersTest, HourlyWindowLooksLikeThatPartOfTheWholeChart) {
  HourlyCurveData data;
  // The data puts breaks inside the chart: a temperature gap at hour 20, a feels-like gap at hour
  // 30, and rain that climbs by 15 every four hours from 0 to 75 and starts again at hour 24.
  for (int h = 0; h < 48; ++h) {
    const double t = 14 + 7 * std::sin(h / 24.0 * 2 * 3.14159);
    data.temperatures.push_back(h == 20 ? std::nullopt : std::optional<double>(t));
    data.feelsLike.push_back(h == 30 ? std::nullopt : std::optional<double>(t - 1.8));
    data.precipitation.push_back((h / 4) % 6 * 15.0);
    data.labels.push_back(QString::number(std::lround(t)) + QChar(0xB0));
  }
  HourlyCurveStyle style = plainStyle();
  // Stripes are back on so that a shifted stripe is noticed: an alpha of 13 darkens white by about
  // 13 per channel, well over the tolerance of 2 used below.
  style.stripeColor = QColor(0, 0, 0, 13);
  const int chartWidth = 48 * 56;
  for (const bool rtl : {false, true}) {
    data.rightToLeft = rtl;
    QImage whole = canvas(chartWidth, 120);
    {
      QPainter painter(&whole);
      paintHourlyCurves(painter, whole.size(), data, style);
    }
    // Both ends of the chart and two cuts inside a slot: 1000 falls in slot 17 (952 to 1008), and
    // 2688 - 599 = 2089 sets the last window flush with the chart's end.
    for (const int left : {0, 1000, 1100, chartWidth - 599}) {
      QImage part = canvas(599, 120);
      {
        QPainter painter(&part);
        // The size stays that of the whole chart although the image is only 599 px wide; the
        // window's left edge lands on column 0 of the image.
        paintHourlyCurves(painter, QSizeF(chartWidth, 120), data, style, ChartWindow{double(left), 599});
      }
      const QImage expected = whole.copy(left, 0, 599, 120);
      int different = 0;
      for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 599; ++x) different += !near(part.pixel(x, y), expected.pixel(x, y), 2);
      }
      EXPECT_EQ(different, 0) << (rtl ? "rtl " : "ltr ") << "window at " << left;
    }
  }
}

// Without labels (the only part kept left to right) a right-to-left chart is
// the mirror image of the left-to-right one: the area under the curve too,
// which once closed across itself.
TEST_F(WeatherPaintersTest, RightToLeftCurvesAreTheMirrorImage) {
  HourlyCurveData data;
  data.temperatures = {10.0, 24.0, 30.0, std::nullopt, 18.0, 12.0};
  data.feelsLike = {9.0, 22.0, 28.0, 20.0, 16.0, 11.0};
  data.precipitation = {0.0, 60.0, 0.0, 100.0, 0.0, 30.0};
  HourlyCurveStyle style = plainStyle();
  style.stripeColor = QColor(0, 0, 0, 13);
  QImage ltr = canvas(336, 120);
  {
    QPainter painter(&ltr);
    paintHourlyCurves(painter, ltr.size(), data, style);
  }
  data.rightToLeft = true;
  QImage rtl = canvas(336, 120);
  {
    QPainter painter(&rtl);
    paintHourlyCurves(painter, rtl.size(), data, style);
  }
  const QImage mirrored = ltr.mirrored(true, false);
  // Counts pixels off by more than 6 in some channel. Up to 49 of 336 x 120 = 40,320 may be, about
  // 0.1 %.
  int different = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 336; ++x) different += !near(rtl.pixel(x, y), mirrored.pixel(x, y), 6);
  }
  // A few antialiased edge pixels round the other way.
  EXPECT_LT(different, 50) << different;
}

TEST_F(WeatherPaintersTest, HourlyWindowPaintsNothingBeyondTheChart) {
  HourlyCurveData data;
  data.temperatures = {5.0, 30.0, 12.0};
  data.precipitation = {100.0, 100.0, 100.0};
  QImage part = canvas(200, 120);
  {
    QPainter painter(&part);
    paintHourlyCurves(painter, QSizeF(168, 120), data, plainStyle(), ChartWindow{400, 200});
  }
  QImage blank = canvas(200, 120);
  EXPECT_EQ(part, blank);
}

TEST_F(WeatherPaintersTest, DialSegmentsFillByIndex) {
  const QColor track(0xE0, 0xE0, 0xE0);
  const QRgb good = WeatherFormat::aqiColor(std::string("good"));
  const QRgb moderate = WeatherFormat::aqiColor(std::string("moderate"));
  auto paintDial = [&](std::optional<std::int64_t> aqi) {
    QImage image = canvas(86, 86);
    QPainter painter(&image);
    paintAqiDial(painter, image.size(), aqi, track, false);
    return image;
  };
  // Asking for the geometry at the painted size tells where to sample: 43 is the centre and half
  // the arc's width the radius. Angles are in radians and grow clockwise, as y points down.
  const auto dial = aqiDial(75, 86, 86, false);
  const double radius = dial.arc.width / 2;
  auto at = [&](const QImage& image, double angle) {
    return pixel(image, 43 + radius * std::cos(angle), 43 + radius * std::sin(angle));
  };
  const double goodStart = dial.segments[0].startAngle;
  const double moderateStart = dial.segments[1].startAngle;

  const QImage seventyFive = paintDial(75);
  EXPECT_TRUE(near(at(seventyFive, goodStart + 0.7), good)) << hex(at(seventyFive, goodStart + 0.7));
  EXPECT_TRUE(near(at(seventyFive, moderateStart + 0.2), moderate));
  EXPECT_FALSE(near(at(seventyFive, moderateStart + 0.6), moderate)) << "the moderate band is half filled";
  EXPECT_FALSE(near(at(seventyFive, moderateStart + 0.6), track.rgb(), 2)) << "a tinted track";

  const QImage none = paintDial(std::nullopt);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(near(at(none, dial.segments[i].startAngle + 0.3), track.rgb(), 2)) << i;
  }
  const QImage all = paintDial(700);
  const QRgb hazardous = WeatherFormat::aqiColor(std::string("hazardous"));
  EXPECT_TRUE(near(at(all, dial.segments[5].startAngle + 0.7), hazardous));
}

// Index 120 on 120 px makes one pixel one index point. The first band ends at row 120 - 50 = 70
// and the second at 120 - 100 = 20, so rows 71/69 and 21/19 straddle the borders.
TEST_F(WeatherPaintersTest, HistoryBarStacksBandsFromTheBottom) {
  QImage image = canvas(20, 120);
  QPainter painter(&image);
  paintAqiBar(painter, image.size(), 120);
  painter.end();
  EXPECT_EQ(pixel(image, 10, 119), aqiBarColor(AqiBand::good) | 0xFF000000u);
  EXPECT_EQ(pixel(image, 10, 71), aqiBarColor(AqiBand::good) | 0xFF000000u);
  EXPECT_EQ(pixel(image, 10, 69), 0xFFF2C62Fu);
  EXPECT_EQ(pixel(image, 10, 21), 0xFFF2C62Fu);
  EXPECT_EQ(pixel(image, 10, 19), 0xFFF28B35u);
  EXPECT_EQ(pixel(image, 10, 0), 0xFFF28B35u);

  // Here a pixel is worth 10 points, so 500 sits at row 50: row 40 lies above it, and row 60, at
  // about 400, is painted.
  QImage above = canvas(20, 100);
  QPainter p2(&above);
  paintAqiBar(p2, above.size(), 1000);
  p2.end();
  EXPECT_EQ(pixel(above, 10, 40), qRgb(255, 255, 255)) << "above 500 stays unpainted";
  EXPECT_EQ(pixel(above, 10, 60), 0xFF781B37u);
}

TEST_F(WeatherPaintersTest, DashedLegendLeavesGaps) {
  QImage image = canvas(28, 8);
  QPainter painter(&image);
  paintLegendStroke(painter, image.size(), Qt::black, true);
  painter.end();
  EXPECT_LT(qRed(pixel(image, 3, 4)), 80);
  // Pixel 8 spans 8 to 9 and the next cap starts at 8.75, so up to a quarter of it may be black:
  // about 255 x 0.75 = 191, hence a limit of 150 and not pure white.
  EXPECT_GT(qRed(pixel(image, 8, 4)), 150) << "the gap from 6 to 10 (caps reach 7.25 and 8.75)";
  EXPECT_LT(qRed(pixel(image, 13, 4)), 80);
}

TEST_F(WeatherPaintersTest, DailyFeelsMirror) {
  // Three days of 64 px are centred at 32, 96 and 160 in either direction. Flat series keep the
  // line at one height, so only its horizontal extent matters: 33 or 157 is just inside the first
  // day's centre, 6 or 186 well outside.
  for (const bool rtl : {false, true}) {
    QImage image = canvas(192, 150);
    QPainter painter(&image);
    paintDailyFeels(painter, image.size(), {10.0, 10.0, 10.0}, {20.0, 20.0, 20.0}, {10, 20}, 64, rtl, Qt::black);
    painter.end();
    // The highs run along y = 22 from the first centre to the last.
    EXPECT_LT(qRed(pixel(image, rtl ? 190 - 33 : 33, 22)), 128) << rtl;
    EXPECT_EQ(pixel(image, rtl ? 186 : 6, 22), qRgb(255, 255, 255)) << "nothing before the first day's centre";
  }
}

}  // namespace
}  // namespace orvanta::weather
