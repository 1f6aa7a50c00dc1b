#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "features/prayer/presentation/painting/hadith_frame_painter.h"

namespace orvanta {
namespace {

QImage paint(QSize size, const PreparedAdhanPattern* pattern) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintHadithFrame(painter, QSizeF(size), pattern);
  return image;
}

// A pattern of one square covering the whole viewport in the given colours.
std::shared_ptr<const PreparedAdhanPattern> square(std::optional<std::uint32_t> fill,
                                                   std::optional<std::uint32_t> stroke, double width) {
  WindowsAdhanPattern pattern{10, 10, {}};
  pattern.paths.push_back({*parseVectorPathData("M0 0H10V10H0Z"), fill, stroke, width});
  return PreparedAdhanPattern::make(pattern);
}

TEST(HadithFramePainter, DrawsTheCardAndBothGoldFramesWithoutAPattern) {
  const QImage image = paint({200, 120}, nullptr);
  EXPECT_EQ(qAlpha(image.pixel(100, 60)), 0x8C);  // the translucent fill
  const QColor outer = QColor::fromRgba(image.pixel(100, 1));  // the 2-wide gold outline at y 0..2
  EXPECT_GT(outer.red(), 180);
  EXPECT_GT(outer.green(), 150);
  const QColor inner = QColor::fromRgba(image.pixel(100, 7));  // the faded inner frame around y 7
  EXPECT_GT(inner.red(), QColor::fromRgba(image.pixel(100, 60)).red() + 40);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // outside the rounded corner
}

TEST(HadithFramePainter, APatternIsStretchedOverTheInnerAreaAndClipped) {
  const auto pattern = square(0xFFFF0000u, std::nullopt, 0);
  const QImage image = paint({200, 120}, pattern.get());
  EXPECT_EQ(image.pixel(100, 60), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(12, 60), 0xFFFF0000u);   // the inner area starts at 8 (the frame at 7)
  EXPECT_NE(image.pixel(4, 60), 0xFFFF0000u);    // outside the inset
  EXPECT_NE(image.pixel(10, 10), 0xFFFF0000u);   // clipped by the inner corner radius
}

// The largest difference of one channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return most;
}

QImage paintWith(const PreparedAdhanPattern* pattern, QSize size, HadithPatternLayer& layer, bool drawMissing = true,
                 bool* complete = nullptr) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const bool done = paintHadithFrame(painter, QSizeF(size), pattern, &layer, drawMissing);
  if (complete) *complete = done;
  return image;
}

TEST(HadithFramePainter, TheLayerIsRedrawnForAnotherPatternOrSize) {
  const auto red = square(0xFFFF0000u, std::nullopt, 0);
  const auto green = square(0xFF00FF00u, std::nullopt, 0);
  HadithPatternLayer layer;
  // The layer scales a raster of the pattern: the same picture as vectors,
  // up to the antialiasing of the clipped corners.
  EXPECT_LE(largestDifference(paintWith(red.get(), {200, 120}, layer), paint({200, 120}, red.get())), 48);
  EXPECT_EQ(paintWith(green.get(), {200, 120}, layer).pixel(100, 60), 0xFF00FF00u);
  const QImage larger = paintWith(green.get(), {300, 200}, layer);
  EXPECT_LE(largestDifference(larger, paint({300, 200}, green.get())), 48);
  EXPECT_EQ(larger.pixel(12, 100), 0xFF00FF00u);  // the inner area starts at 8
  EXPECT_NE(larger.pixel(4, 100), 0xFF00FF00u);
  EXPECT_NE(red->serial(), green->serial());
}

TEST(HadithFramePainter, AFrameWhosePatternRasterIsMissingWaitsForItWhenAsked) {
  const auto red = square(0xFFFF0000u, std::nullopt, 0);
  HadithPatternLayer layer;
  bool complete = true;
  const QImage without = paintWith(red.get(), {200, 120}, layer, false, &complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(without, paint({200, 120}, nullptr));  // the frame alone

  // Drawn elsewhere (the item's worker thread), then used.
  const QSize sizeClass = hadithPatternSizeClass(QSizeF(200, 120), 1);
  EXPECT_EQ(red->rasterIfReady(sizeClass), nullptr);
  EXPECT_NE(red->raster(sizeClass), nullptr);
  EXPECT_EQ(red->rasterIfReady(sizeClass), red->raster(sizeClass));  // drawn once, kept
  EXPECT_EQ(paintWith(red.get(), {200, 120}, layer, false, &complete).pixel(100, 60), 0xFFFF0000u);
  EXPECT_TRUE(complete);
}

TEST(HadithFramePainter, SizeClassesStepBySquareRootOfTwoFrom64) {
  EXPECT_EQ(PreparedAdhanPattern::sizeClassFor(QSizeF(1, 64)), QSize(64, 64));
  EXPECT_EQ(PreparedAdhanPattern::sizeClassFor(QSizeF(65, 90)), QSize(91, 91));
  EXPECT_EQ(PreparedAdhanPattern::sizeClassFor(QSizeF(92, 1000)), QSize(128, 1024));
  // Every area gets a raster at most √2 times its size in each direction.
  for (double side : {100.0, 599.0, 1008.0, 1920.0}) {
    const QSize c = PreparedAdhanPattern::sizeClassFor(QSizeF(side, side));
    EXPECT_GE(c.width(), side);
    EXPECT_LE(c.width(), side * 1.415);
  }
  // A frame of 1024 logical pixels on a display of ratio 2 asks for twice the pixels.
  EXPECT_EQ(hadithPatternSizeClass(QSizeF(1024, 540), 2), PreparedAdhanPattern::sizeClassFor(QSizeF(2016, 1048)));
}

TEST(HadithFramePainter, InvisibleFillsAndStrokesAreNotDrawn) {
  const QImage none = paint({200, 120}, nullptr);
  for (const auto& pattern : {square(0x00FF0000u, std::nullopt, 0), square(std::nullopt, 0xFF00FF00u, 0),
                              square(std::nullopt, 0x0000FF00u, 3)}) {
    EXPECT_EQ(paint({200, 120}, pattern.get()), none);
  }
  const QImage stroked = paint({200, 120}, square(std::nullopt, 0xFF00FF00u, 1).get());
  EXPECT_NE(stroked, none);
}

TEST(HadithFramePainter, CardsUnder24PixelsDrawNothing) {
  for (QSize size : {QSize(23, 100), QSize(100, 23)}) {
    const QImage image = paint(size, square(0xFFFF0000u, std::nullopt, 0).get());
    QImage empty(size, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_EQ(image, empty);
  }
  EXPECT_EQ(qAlpha(paint({24, 24}, nullptr).pixel(12, 12)), 0x8C);
}

TEST(HadithFramePainter, SourceDigitsBecomePersianDigits) {
  EXPECT_EQ(persianDigits(QStringLiteral("Book 1, no. 23")), QStringLiteral("Book ۱, no. ۲۳"));
  EXPECT_EQ(persianDigits(QStringLiteral("باب ٤٥ - 0789")), QStringLiteral("باب ٤٥ - ۰۷۸۹"));
}

}  // namespace
}  // namespace orvanta
