#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tilevane/render/canvas/pixel_filters.h"

using namespace tilevane;

namespace {

QImage squareImage(int size, int inset, QRgb color) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  for (int y = inset; y < size - inset; ++y) {
    for (int x = inset; x < size - inset; ++x) image.setPixel(x, y, color);
  }
  return image;
}

double alphaSum(const QImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
  }
  return sum;
}

constexpr ColorMatrix kIdentity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

}  // namespace

TEST(CanvasPixelFilters, GaussianBlurKeepsTheCoverageAndSoftensTheEdge) {
  // Exact kernel (sigma 2) and box passes (sigma 30) alike.
  for (double sigma : {2.0, 30.0}) {
    const int inset = static_cast<int>(std::ceil(3 * sigma)) + 4;
    QImage image = squareImage(2 * inset + 40, inset, qRgba(0, 0, 255, 255));
    const double before = alphaSum(image);
    gaussianBlur(image, sigma);
    EXPECT_NEAR(alphaSum(image), before, before * 0.01) << sigma;
    // The first pixel inside the left edge, halfway down: the Gaussian's
    // share of the 40-pixel square seen from its centre.
    const int mid = image.width() / 2;
    auto phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    const double expected = 255 * (phi(39.5 / sigma) - phi(-0.5 / sigma)) * (phi(20.5 / sigma) - phi(-19.5 / sigma));
    EXPECT_NEAR(qAlpha(image.pixel(inset, mid)), expected, sigma > 10 ? expected * 0.08 : 3) << sigma;
    EXPECT_LE(qAlpha(image.pixel(1, mid)), 3) << sigma;
    EXPECT_LE(qBlue(image.pixel(inset, mid)), qAlpha(image.pixel(inset, mid)));
    EXPECT_EQ(qRed(image.pixel(inset, mid)), 0);
  }
}

TEST(CanvasPixelFilters, ColourMatricesComposeAndApplyToStraightColours) {
  // Brightness then saturation -1: applied to a half-transparent red.
  ColorMatrix grey{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) grey[static_cast<std::size_t>(i * 5 + j)] = 1.0 / 3;
  }
  grey[18] = 1;
  ColorMatrix lift = kIdentity;
  lift[4] = lift[9] = lift[14] = 30;  // +30 on each colour channel
  const ColorMatrix both = multiplyColorMatrix(grey, lift);
  const Color c = applyColorMatrix(both, Color{1, 0, 0, 0.5});
  EXPECT_NEAR(c.r * 255, (255 + 30 + 30 + 30) / 3.0, 1e-9);
  EXPECT_NEAR(c.g, c.r, 1e-12);
  EXPECT_NEAR(c.a, 0.5, 1e-12);
  EXPECT_EQ(multiplyColorMatrix(kIdentity, lift), lift);

  QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  image.setPixel(0, 0, qRgba(100, 0, 0, 128));  // straight red 199
  const QImage out = applyColorMatrix(grey, image);
  EXPECT_EQ(qAlpha(out.pixel(0, 0)), 128);
  EXPECT_NEAR(qRed(out.pixel(0, 0)), std::lround(199.2 / 3 * 128 / 255), 1);
  EXPECT_EQ(qRed(out.pixel(0, 0)), qGreen(out.pixel(0, 0)));
  EXPECT_EQ(applyColorMatrix(kIdentity, image).pixel(0, 0), image.pixel(0, 0));
}

TEST(CanvasPixelFilters, MultiplyingGivesEachPixelWhatItGivesAlone) {
  // Rows of clear pixels, runs of one value and single values, as glyph
  // masks and tinted sheets have them; a row starts on a run of the row above.
  const QRgb half = qRgba(64, 64, 64, 128), full = qRgba(255, 255, 255, 255), odd = qRgba(10, 200, 30, 201);
  const std::vector<std::vector<QRgb>> rows = {
      {0, 0, half, half, half, full, full, 0, odd, 0},
      {full, full, 0, half, 0, 0, odd, odd, half, full},
      {odd, half, full, half, odd, 0, full, 0, 0, 0},
  };
  QImage image(10, 3, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 10; ++x) image.setPixel(x, y, rows[y][x]);
  }
  for (const Color& color : {Color{0.4, 0.2, 1, 0.5}, Color{0.2, 0.2, 0.2, 1}, Color{1, 0, 0, 0}}) {
    QImage out = image;
    multiplyPixels(out, color);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 10; ++x) {
        QImage alone(1, 1, QImage::Format_ARGB32_Premultiplied);
        alone.setPixel(0, 0, rows[y][x]);
        multiplyPixels(alone, color);
        EXPECT_EQ(out.pixel(x, y), alone.pixel(0, 0)) << x << "," << y << " alpha " << color.a;
      }
    }
  }
  // Clear stays clear; opaque white takes the premultiplied colour.
  QImage white(1, 1, QImage::Format_ARGB32_Premultiplied);
  white.setPixel(0, 0, full);
  multiplyPixels(white, Color{0.4, 0.2, 1, 0.5});
  EXPECT_EQ(white.pixel(0, 0), qRgba(51, 26, 128, 128));
}
