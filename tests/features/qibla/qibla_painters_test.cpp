// The qibla drawings painted into images: where the dial's north, the qibla
// arrow and the needle are for a heading, the Kaaba symbol's gold band, and
// the cross with its arrow head.
#include "features/qibla/presentation/painting/qibla_painters.h"

#include <cmath>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace orvanta::qibla {
namespace {

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "qibla_painters_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication instance(argc, argv);
  return instance;
}

QImage dial(std::optional<double> heading, std::optional<double> bearing) {
  app();
  QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintCompassDial(painter, QPointF(150, 150), 120, heading, bearing, {"N", "E", "S", "W", QString()});
  return image;
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

// A point at `radius` from the centre, `angle` degrees clockwise from up.
QPoint at(double radius, double angle) {
  const double a = (angle - 90) * 3.141592653589793 / 180;
  return QPoint(int(std::lround(150 + radius * std::cos(a))), int(std::lround(150 + radius * std::sin(a))));
}

TEST(QiblaPainters, TheDialTurnsWithTheHeading) {
  const QColor blue(0xFF1D4ED8), red(0xFFE11D2E), ink(0xFF1C1C1C);
  // No heading: the needle's blue half points up, the red half down.
  QImage image = dial(std::nullopt, std::nullopt);
  EXPECT_TRUE(near(image.pixelColor(at(40, 0)), blue));
  EXPECT_TRUE(near(image.pixelColor(at(40, 180)), red));
  // Facing east (heading 90): north is at the left of the screen, and a
  // qibla of 90° points straight up.
  image = dial(90, 90);
  EXPECT_TRUE(near(image.pixelColor(at(40, 270)), blue));
  EXPECT_TRUE(near(image.pixelColor(at(0.5 * 120, 0)), ink)) << "the arrow's shaft points up";
  // The arrow along the bearing without a heading.
  image = dial(std::nullopt, 218.4753);
  EXPECT_TRUE(near(image.pixelColor(at(0.4 * 120, 218.4753)), ink));
  // No bearing (at the Kaaba): no arrow along the way it would go.
  image = dial(std::nullopt, std::nullopt);
  EXPECT_FALSE(near(image.pixelColor(at(0.4 * 120, 218.4753)), ink));
}

TEST(QiblaPainters, TheKaabaMarkAndTheCross) {
  app();
  QImage kaaba(100, 100, QImage::Format_ARGB32_Premultiplied);
  kaaba.fill(Qt::transparent);
  {
    QPainter painter(&kaaba);
    paintKaabaMark(painter, QRectF(0, 0, 100, 100));
  }
  EXPECT_TRUE(near(kaaba.pixelColor(50, 51), QColor(0xFFE0B33A)));   // the gold band
  EXPECT_TRUE(near(kaaba.pixelColor(20, 80), QColor(0xFF161616)));   // the body
  EXPECT_EQ(kaaba.pixelColor(5, 5).alpha(), 0);

  QImage overlay(200, 100, QImage::Format_ARGB32_Premultiplied);
  overlay.fill(Qt::transparent);
  {
    QPainter painter(&overlay);
    paintQiblaOverlay(painter, overlay.size(), QPointF(60, 40), QPointF(150, 70), QPointF(1, 0), QColor(0xFF174D59));
  }
  EXPECT_TRUE(near(overlay.pixelColor(10, 40), QColor(0xFF174D59)));   // the horizontal axis
  EXPECT_TRUE(near(overlay.pixelColor(60, 90), QColor(0xFF174D59)));   // the vertical axis
  EXPECT_TRUE(near(overlay.pixelColor(10, 43), QColor(0xE6FFFFFF)));   // its white edge
  EXPECT_TRUE(near(overlay.pixelColor(158, 70), QColor(0xFFFF1A1A)));  // the arrow head
  EXPECT_EQ(overlay.pixelColor(120, 20).alpha(), 0);
  // Without a pin nothing is drawn.
  QImage empty(50, 50, QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  {
    QPainter painter(&empty);
    paintQiblaOverlay(painter, empty.size(), std::nullopt, std::nullopt, std::nullopt, Qt::black);
  }
  EXPECT_EQ(empty.pixelColor(25, 25).alpha(), 0);
}

}  // namespace
}  // namespace orvanta::qibla
