#include <QImage>
#include <QPainter>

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

TEST(HadithFramePainter, TheLayerIsRedrawnForAnotherPatternOrSize) {
  const auto red = square(0xFFFF0000u, std::nullopt, 0);
  const auto green = square(0xFF00FF00u, std::nullopt, 0);
  HadithPatternLayer layer;
  const auto paintWith = [&](const PreparedAdhanPattern* pattern, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintHadithFrame(painter, QSizeF(size), pattern, &layer);
    return image;
  };
  EXPECT_EQ(paintWith(red.get(), {200, 120}), paint({200, 120}, red.get()));
  EXPECT_EQ(paintWith(green.get(), {200, 120}).pixel(100, 60), 0xFF00FF00u);
  EXPECT_EQ(paintWith(green.get(), {300, 200}), paint({300, 200}, green.get()));
  EXPECT_NE(red->serial(), green->serial());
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
