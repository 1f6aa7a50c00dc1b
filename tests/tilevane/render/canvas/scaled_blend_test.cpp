#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QPainter>

#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/canvas/scaled_blend.h"

using namespace tilevane;

namespace {

// Premultiplied pixels with transparent holes, opaque runs and every alpha
// in between, in either byte order.
QImage pattern(int width, int height, QImage::Format format) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int a = (x * 53 + y * 97 + x * y * 7) % 256;
      if ((x + 2 * y) % 9 == 0) a = 0;
      if ((x * 3 + y) % 11 == 0) a = 255;
      image.setPixel(x, y, qRgba((x * 29 + y * 3) % (a + 1), (y * 41) % (a + 1), (x * y) % (a + 1), a));
    }
  }
  return image.convertToFormat(format);
}

// Every pixel opaque, as a tile over an opaque background is.
QImage opaquePattern(int width, int height, QImage::Format format) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 29 + y * 3) % 256, (y * 41) % 256, (x * y) % 256));
  }
  return image.convertToFormat(format);
}

QImage background(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int a = (x * 11 + y * 5) % 256;
      image.setPixel(x, y, qRgba(a / 3, (x % (a + 1)), a / 2, a));
    }
  }
  return image;
}

// The largest channel difference and how many pixels differ.
std::pair<int, int> difference(const QImage& a, const QImage& b) {
  int largest = 0, pixels = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (p == q) continue;
      ++pixels;
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return {largest, pixels};
}

const char* nameOf(ScaledBlendPath path) {
  switch (path) {
    case ScaledBlendPath::avx2:
      return "avx2";
    case ScaledBlendPath::sse2:
      return "sse2";
    case ScaledBlendPath::plain:
      return "plain";
    case ScaledBlendPath::automatic:
      break;
  }
  return "automatic";
}

}  // namespace

// The exactness tests run once on every processor path this machine has, so
// that the paths other processors take are checked here too.
class ScaledBlendOnEveryPath : public testing::TestWithParam<ScaledBlendPath> {
 protected:
  ScopedScaledBlendPath forced_{GetParam()};
};

// The blend gives the very pixels of one plain smooth QPainter draw (the
// tolerance is zero): whole and fractional factors, both source byte orders,
// opacities, clips cutting every edge, sources partly off the destination,
// odd sizes, fractional origins, a sub-rectangle of the source and rows
// longer than the engine's 2048-pixel pieces (where a step of a third
// drifts), shrinks down to half, and opaque images, which replace what is
// under them.
TEST_P(ScaledBlendOnEveryPath, GivesThePixelsOfOnePlainSmoothQtDraw) {
  struct Case {
    std::string name;
    QTransform transform;
    QSize destination;
    QSize image;
    QRectF source, target;  // target in the transform's coordinates
    double opacity;
    QRect clip;  // empty: the whole destination
    QImage::Format format = QImage::Format_RGBA8888_Premultiplied;
    bool opaque = false;
  };
  const QTransform ratio1 = QTransform::fromTranslate(40, 30);
  const QTransform ratio2 = QTransform::fromScale(2, 2) * QTransform::fromTranslate(3, 1);
  std::vector<Case> cases;
  for (const int factor : {2, 3, 4, 5, 7}) {
    const std::string f = std::to_string(factor);
    cases.push_back({"x" + f + " ratio 1", ratio1, {300, 200}, {37, 23}, {0, 0, 37, 23},
                     {-40, -30, 37.0 * factor, 23.0 * factor}, 0.8, {}});
    cases.push_back({"x" + f + " ratio 2 (device factor " + std::to_string(2 * factor) + ")", ratio2, {300, 200},
                     {37, 23}, {0, 0, 37, 23}, {-7, -3, 18.5 * factor, 11.5 * factor}, 1, {},
                     QImage::Format_ARGB32_Premultiplied});
  }
  cases.push_back({"x2.5, clipped on every side", ratio1, {300, 200}, {61, 41}, {0, 0, 61, 41},
                   {-50.25, -40.25, 152.5, 102.5}, 0.37, {13, 9, 211, 151}});
  cases.push_back({"x1.5 (shuffles cannot take it)", ratio1, {300, 200}, {61, 41}, {0, 0, 61, 41},
                   {-45.25, -35.25, 91.5, 61.5}, 0.5, {}});
  cases.push_back({"x4 past every edge of the destination", ratio1, {120, 90}, {50, 40}, {0, 0, 50, 40},
                   {-83, -61, 200, 160}, 0.8, {}});
  cases.push_back({"x4 at a fractional origin", ratio1, {200, 150}, {40, 30}, {0, 0, 40, 30},
                   {-37.3, -28.71, 160, 120}, 0.8, {}, QImage::Format_ARGB32_Premultiplied});
  cases.push_back({"x5 at a fractional origin, ratio 2", ratio2, {260, 190}, {27, 19}, {0, 0, 27, 19},
                   {0.37, 0.81, 67.5, 47.5}, 0.8, {}});
  cases.push_back({"x4 from a sub-rectangle", ratio1, {200, 150}, {40, 30}, {3, 5, 31, 21},
                   {-30, -20, 124, 84}, 0.65, {}});
  cases.push_back({"x3 over rows longer than a piece", QTransform(), {2200, 12}, {750, 5}, {0, 0, 750, 5},
                   {-40, -1, 2250, 15}, 0.8, {7, 0, 2190, 12}});
  cases.push_back({"x4 vertically only x2", ratio1, {200, 150}, {40, 30}, {0, 0, 40, 30},
                   {-40, -30, 160, 60}, 1, {}});
  // Shrinks to no less than half (an old level's tiles in a zoom-out frame).
  for (const double factor : {0.5, 0.6, 0.75, 0.9, 0.99}) {
    const std::string f = " x" + std::to_string(factor).substr(0, 4);
    cases.push_back({"shrunk" + f + " ratio 1, clipped", ratio1, {300, 200}, {97, 61}, {0, 0, 97, 61},
                     {-37.3, -28.71, 97 * factor, 61 * factor}, 0.8, {5, 3, 97, 57}});
    cases.push_back({"shrunk" + f + " ratio 2 (device)", ratio2, {300, 200}, {97, 61}, {0, 0, 97, 61},
                     {-1.2, 7.4, 48.5 * factor, 30.5 * factor}, 1, {}, QImage::Format_ARGB32_Premultiplied});
    cases.push_back({"opaque shrunk" + f + " ratio 2, translucent", ratio2, {300, 200}, {128, 128},
                     {0, 0, 128, 128}, {-10.3, 20.6, 64 * factor, 64 * factor}, 0.6, {},
                     QImage::Format_ARGB32_Premultiplied, true});
  }
  cases.push_back({"shrunk x0.75 from a sub-rectangle, vertically x1.5", ratio1, {200, 150}, {80, 60},
                   {7, 5, 61, 41}, {-30.4, -20.25, 45.75, 61.5}, 0.65, {}});
  // Longer than half a piece (the engine fetches it in two halves) and than
  // a whole piece.
  cases.push_back({"shrunk x0.7 over rows longer than a piece", QTransform(), {2200, 12}, {3100, 9},
                   {0, 0, 3100, 9}, {-40.4, -0.6, 2170, 6.3}, 0.8, {3, 0, 2190, 12}});
  cases.push_back({"opaque shrunk x0.9 over rows of 1500", QTransform(), {1600, 10}, {1700, 12},
                   {0, 0, 1700, 12}, {-20.2, -0.3, 1530, 10.7}, 1, {}, QImage::Format_RGBA8888_Premultiplied, true});
  for (const double opacity : {1.0, 0.6}) {
    const std::string o = opacity == 1 ? "" : ", translucent";
    cases.push_back({"opaque x1.3 ratio 2" + o, ratio2, {300, 200}, {64, 64}, {0, 0, 64, 64},
                     {-10.3, 20.6, 41.6, 41.6}, opacity, {}, QImage::Format_ARGB32_Premultiplied, true});
    cases.push_back({"opaque x2.6 ratio 2" + o, ratio2, {300, 200}, {32, 32}, {0, 0, 32, 32},
                     {-10.3, 20.6, 41.6, 41.6}, opacity, {}, QImage::Format_ARGB32_Premultiplied, true});
    cases.push_back({"opaque x3, bytes R, G, B, A" + o, ratio1, {300, 200}, {37, 23}, {0, 0, 37, 23},
                     {-30, -20, 111, 69}, opacity, {}, QImage::Format_RGBA8888_Premultiplied, true});
  }
  for (const Case& c : cases) {
    const QImage image = c.opaque ? opaquePattern(c.image.width(), c.image.height(), c.format)
                                  : pattern(c.image.width(), c.image.height(), c.format);
    QImage expected = background(c.destination.width(), c.destination.height());
    QImage blended = expected.copy();
    const QRect clip = c.clip.isEmpty() ? expected.rect() : c.clip;
    {
      QPainter p(&expected);
      p.setClipRect(clip);
      p.setTransform(c.transform);
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.setOpacity(c.opacity);
      p.drawImage(c.target, image, c.source);
    }
    ASSERT_TRUE(blendScaled(blended, clip, c.transform, c.target, image, c.source, c.opacity)) << c.name;
    const auto [largest, pixels] = difference(blended, expected);
    EXPECT_EQ(largest, 0) << c.name << ": " << pixels << " pixels differ";
  }
}

TEST(ScaledBlend, LeavesToQtWhatItDoesNotCover) {
  const QImage image = pattern(20, 10, QImage::Format_ARGB32_Premultiplied);
  const QRectF whole(0, 0, 20, 10);
  struct Case {
    const char* name;
    QTransform transform;
    QImage source;
    QRectF from, to;
    double opacity = 0.8;
  };
  const std::vector<Case> cases = {
      {"turned", QTransform().rotate(10), image, whole, {0, 0, 80, 40}},
      {"mirrored", QTransform::fromScale(-1, 1), image, whole, {-80, 0, 80, 40}},
      {"shrunk across to under half", QTransform(), image, whole, {0, 0, 9.5, 40}},
      {"one to one across", QTransform::fromScale(2, 2), image, whole, {0, 0, 10, 20}},
      {"a one-pixel source", QTransform(), image, {3, 3, 1, 1}, {0, 0, 8, 8}},
      {"a source off whole pixels", QTransform(), image, {0.5, 0, 19, 10}, {0, 0, 76, 40}},
      {"an edge on a half pixel", QTransform(), image, whole, {10.5, 0, 80, 40}},
      {"an unpremultiplied image", QTransform(), image.convertToFormat(QImage::Format_ARGB32), whole,
       {0, 0, 80, 40}},
      {"an opacity that is not a number", QTransform(), image, whole, {0, 0, 80, 40}, std::nan("")},
      {"an opacity above one", QTransform(), image, whole, {0, 0, 80, 40}, 1.5},
  };
  for (const Case& c : cases) {
    QImage destination = background(100, 60);
    const QImage before = destination.copy();
    EXPECT_FALSE(blendScaled(destination, destination.rect(), c.transform, c.to, c.source, c.from, c.opacity)) << c.name;
    EXPECT_EQ(destination, before) << c.name;
  }
}

// Through the canvas, inside a layer cut to the clip (so drawn at an offset
// into the layer's own image): the pixels of Qt drawing into a transparent
// image and putting that down.
TEST(ScaledBlend, ACanvasLayerGetsThePixelsOfQtsDraw) {
  const QImage image = pattern(45, 30, QImage::Format_RGBA8888_Premultiplied);
  const QRectF clip(17, 11, 150, 97);
  const QRectF target(-3.25, -2.5, 180, 120);
  QImage expected = background(200, 130);
  QImage drawn = expected.copy();
  {
    QImage layer(expected.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
      QPainter p(&layer);
      p.setClipRect(clip);
      p.scale(2, 2);
      p.translate(5, 4);
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.setOpacity(0.8);
      p.drawImage(QRectF(target.x(), target.y(), target.width() / 2, target.height() / 2), image,
                  QRectF(image.rect()));
    }
    QPainter(&expected).drawImage(0, 0, layer);
  }
  {
    RasterCanvas canvas(drawn);
    canvas.clipRect(clip);
    canvas.saveLayer(std::nullopt, Paint{});
    canvas.scale(2, 2);
    canvas.translate(5, 4);
    Paint paint;
    paint.antialias = false;
    paint.filterQuality = FilterQuality::low;
    paint.color.a = 0.8;
    canvas.drawImageRect(image, QRectF(image.rect()),
                         QRectF(target.x(), target.y(), target.width() / 2, target.height() / 2), paint);
    canvas.restore();
  }
  const auto [largest, pixels] = difference(drawn, expected);
  EXPECT_EQ(largest, 0) << pixels << " pixels differ";
}

// What lets a lone overlay be drawn straight into the frame: blending over
// transparent pixels and putting those down pixel for pixel gives the very
// pixels of blending over the frame itself.
TEST_P(ScaledBlendOnEveryPath, OverTransparentThenPutDownIsTheBlendItself) {
  const QImage image = pattern(45, 31, QImage::Format_RGBA8888_Premultiplied);
  for (const double opacity : {1.0, 0.8, 0.37}) {
    for (const double factor : {3.0, 4.0, 5.5, 0.7}) {
      const QRectF target(-7.25, -5.75, 45 * factor, 31 * factor);
      QImage direct = background(220, 150);
      QImage composed = direct.copy();
      ASSERT_TRUE(blendScaled(direct, direct.rect(), QTransform(), target, image, QRectF(image.rect()), opacity));
      QImage overlay(direct.size(), QImage::Format_ARGB32_Premultiplied);
      overlay.fill(Qt::transparent);
      ASSERT_TRUE(
          blendScaled(overlay, overlay.rect(), QTransform(), target, image, QRectF(image.rect()), opacity));
      QPainter(&composed).drawImage(0, 0, overlay);
      const auto [largest, pixels] = difference(direct, composed);
      EXPECT_EQ(largest, 0) << "opacity " << opacity << " factor " << factor << ": " << pixels << " pixels differ";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ScaledBlendOnEveryPath, testing::ValuesIn(availableScaledBlendPaths()),
                         [](const testing::TestParamInfo<ScaledBlendPath>& info) { return nameOf(info.param); });
