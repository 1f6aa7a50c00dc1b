#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QPainter>

#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/canvas/raster_canvas.h"

using namespace tilevane;

namespace {

QImage blank(int size = 64) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

Paint fill(Color c) {
  Paint p;
  p.color = c;
  p.antialias = false;
  return p;
}

Paint stroke(Color c, double width) {
  Paint p;
  p.color = c;
  p.style = PaintStyle::stroke;
  p.strokeWidth = width;
  return p;
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A corner whose miter, measured across the whole join, is `ratio` times the
// stroke width: the two legs meet at angle 2·asin(1 / ratio).
QPainterPath corner(QPointF tip, double ratio, double leg) {
  const double half = std::asin(1 / ratio);
  QPainterPath path;
  path.moveTo(tip.x() - leg * std::sin(half), tip.y() + leg * std::cos(half));
  path.lineTo(tip);
  path.lineTo(tip.x() + leg * std::sin(half), tip.y() + leg * std::cos(half));
  return path;
}

}  // namespace

TEST(CanvasRaster, MiterLimitIsTheRatioAcrossTheJoin) {
  // The miter reaches ratio·width/2 beyond the tip; with width 10 and ratio
  // 3 that is 15 pixels above it. Limits just above and below decide.
  for (const auto& [limit, mitred] : std::vector<std::pair<double, bool>>{{3.2, true}, {2.8, false}}) {
    QImage image = blank(100);
    {
      RasterCanvas canvas(image);
      Paint p = stroke(kRed, 10);
      p.miterLimit = limit;
      canvas.drawPath(corner(QPointF(50, 40), 3, 40), p);
    }
    // 12 pixels above the tip lies inside the miter only.
    EXPECT_EQ(qAlpha(image.pixel(50, 28)) > 128, mitred) << limit;
    EXPECT_EQ(qAlpha(image.pixel(50, 39)), 255);
  }
}

TEST(CanvasRaster, GroupOpacityBlendsOverlapsOnce) {
  QImage image = blank();
  {
    RasterCanvas canvas(image);
    Paint layer;
    layer.color = Color{0, 0, 0, 0.5};
    canvas.saveLayer(std::nullopt, layer);
    canvas.drawRect(QRectF(0, 0, 40, 40), fill(kBlue));
    canvas.drawRect(QRectF(20, 20, 40, 40), fill(kBlue));
    canvas.restore();
  }
  EXPECT_NEAR(qAlpha(image.pixel(10, 10)), 128, 1);
  EXPECT_NEAR(qAlpha(image.pixel(30, 30)), 128, 1);
  EXPECT_EQ(qAlpha(image.pixel(62, 2)), 0);
}

TEST(CanvasRaster, ClearInsideALayerCutsACasing) {
  QImage image = blank();
  {
    RasterCanvas canvas(image);
    QPainterPath line;
    line.moveTo(0, 32);
    line.lineTo(64, 32);
    canvas.saveLayer(line.boundingRect().adjusted(-8, -8, 8, 8), Paint{});
    canvas.drawPath(line, stroke(kRed, 8));
    Paint inner = stroke(kRed, 4);
    inner.blendMode = BlendMode::clear;
    canvas.drawPath(line, inner);
    canvas.restore();
  }
  EXPECT_EQ(qAlpha(image.pixel(20, 32)), 0);
  EXPECT_EQ(qAlpha(image.pixel(20, 29)), 255);
  EXPECT_EQ(qAlpha(image.pixel(20, 35)), 255);
  EXPECT_EQ(qAlpha(image.pixel(20, 37)), 0);
}

TEST(CanvasRaster, OffscreenImagesStayWithinTheClip) {
  QImage image = blank(64);
  RasterCanvas canvas(image);
  canvas.clipRect(QRectF(0, 0, 32, 32));
  // A layer asking for a huge area and a blur with a huge sigma.
  canvas.saveLayer(QRectF(-1e7, -1e7, 2e7, 2e7), Paint{});
  Paint blurred = fill(kRed);
  blurred.blurSigma = 5000;
  canvas.drawRect(QRectF(-1e6, -1e6, 2e6, 2e6), blurred);
  canvas.restore();
  EXPECT_LE(canvas.largestOffscreenPixels(), (32 + 2 * 64) * (32 + 2 * 64));
}

// The mask of a blurred shape is made from beyond the clip too (so that it
// does not fade at the edge), but only the clip is drawn.
TEST(CanvasRaster, ABlurredShapeStopsAtTheClip) {
  QImage image = blank(64);
  {
    RasterCanvas canvas(image);
    canvas.clipRect(QRectF(0, 0, 32, 64));
    Paint p = fill(kBlue);
    p.blurSigma = 2;
    canvas.drawRect(QRectF(10, 10, 40, 40), p);
  }
  EXPECT_EQ(qAlpha(image.pixel(31, 30)), 255) << "no fading at the clip's edge";
  for (int x = 32; x < 64; ++x) EXPECT_EQ(qAlpha(image.pixel(x, 30)), 0) << x;
}

TEST(CanvasRaster, BlurMaskSoftensTheEdgeInDevicePixels) {
  QImage image = blank(80);
  {
    RasterCanvas canvas(image);
    canvas.scale(2, 2);  // sigma 2 local units = 4 pixels
    Paint p = fill(kBlue);
    p.blurSigma = 2;
    canvas.drawRect(QRectF(10, 10, 20, 20), p);
  }
  EXPECT_NEAR(qAlpha(image.pixel(40, 20)), 128, 12);
  EXPECT_GT(qAlpha(image.pixel(40, 16)), 20);
  EXPECT_EQ(qAlpha(image.pixel(40, 40)), 255);
  EXPECT_LE(qAlpha(image.pixel(40, 6)), 1);
}

TEST(CanvasRaster, AtlasCopiesAreModulatedByWhiteAlpha) {
  QImage stamp(4, 2, QImage::Format_ARGB32_Premultiplied);
  stamp.fill(qRgba(0, 255, 0, 255));
  QImage image = blank(32);
  {
    RasterCanvas canvas(image);
    canvas.drawAtlas(stamp, {RSTransform{1, 0, 2, 2}, RSTransform{0, 1, 20, 10}}, {QRectF(0, 0, 4, 2), QRectF(0, 0, 4, 2)},
                     {Color{1, 1, 1, 0.5}, Color{1, 1, 1, 1}}, BlendMode::modulate, Paint{});
  }
  EXPECT_NEAR(qAlpha(image.pixel(3, 2)), 128, 1);
  // The second copy is turned a quarter: 2 wide and 4 high, left of x 20.
  EXPECT_EQ(qAlpha(image.pixel(19, 12)), 255);
  EXPECT_EQ(qAlpha(image.pixel(21, 12)), 0);
}

TEST(CanvasRaster, ARecordedPictureReplaysLikeDirectDrawing) {
  auto draw = [](Canvas& canvas) {
    canvas.clipRect(QRectF(0, 0, 48, 48));
    canvas.scale(1.5, 1.5);
    canvas.drawCircle(QPointF(20, 20), 12, fill(kRed));
    Paint shaded;
    QImage tile(2, 2, QImage::Format_ARGB32_Premultiplied);
    tile.fill(qRgba(0, 0, 255, 255));
    tile.setPixel(0, 0, qRgba(0, 0, 0, 0));
    shaded.shader = ImageShader{tile, QTransform::fromTranslate(1, 0), FilterQuality::none};
    shaded.color = Color{1, 1, 1, 0.75};
    canvas.drawRect(QRectF(0, 0, 16, 16), shaded);
  };
  QImage direct = blank();
  {
    RasterCanvas canvas(direct);
    draw(canvas);
  }
  PictureRecorder recorder;
  draw(recorder);
  EXPECT_EQ(recorder.commands().size(), 4u);
  EXPECT_TRUE(recorder.drewAnything());
  const PicturePtr picture = recorder.finish();
  QImage replayed = blank();
  {
    RasterCanvas canvas(replayed);
    canvas.drawPicture(picture);
  }
  EXPECT_EQ(direct, replayed);
  EXPECT_EQ(qAlpha(direct.pixel(55, 30)), 0);  // clipped at 48
}

TEST(CanvasRaster, TintedAtlasCopiesArePremultipliedPixelsTimesTheColour) {
  // A sheet of two cells: the first holds an opaque, a half and a clear
  // white pixel; the second is opaque green and must never show.
  QImage sheet(6, 1, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(qRgba(0, 255, 0, 255));
  sheet.setPixel(0, 0, qRgba(255, 255, 255, 255));
  sheet.setPixel(1, 0, qRgba(128, 128, 128, 128));
  sheet.setPixel(2, 0, qRgba(0, 0, 0, 0));
  QImage image = blank(8);
  {
    RasterCanvas canvas(image);
    canvas.drawAtlas(sheet, {RSTransform{1, 0, 2, 3}}, {QRectF(0, 0, 3, 1)}, {Color{1, 0, 0, 1}}, BlendMode::modulate,
                     Paint{});
  }
  EXPECT_EQ(image.pixel(2, 3), qRgba(255, 0, 0, 255));
  const QRgb half = image.pixel(3, 3);
  EXPECT_NEAR(qAlpha(half), 128, 1);
  EXPECT_NEAR(qRed(half), 128, 1);
  EXPECT_EQ(qGreen(half), 0);
  // The clear pixel stays clear (Qt's multiply made it red: a filled box).
  EXPECT_EQ(image.pixel(4, 3), 0u);
  EXPECT_EQ(image.pixel(5, 3), 0u);
  // A translucent colour scales the product by its alpha.
  QImage faded = blank(8);
  {
    RasterCanvas canvas(faded);
    canvas.drawAtlas(sheet, {RSTransform{1, 0, 0, 0}}, {QRectF(0, 0, 1, 1)}, {Color{0, 0, 1, 0.5}},
                     BlendMode::modulate, Paint{});
  }
  EXPECT_NEAR(qAlpha(faded.pixel(0, 0)), 128, 1);
  EXPECT_NEAR(qBlue(faded.pixel(0, 0)), 128, 1);
  EXPECT_EQ(qRed(faded.pixel(0, 0)), 0);
}

TEST(CanvasRaster, ModulateMultipliesWhatLiesBelowWhereTheShapeCovers) {
  QImage image = blank(32);
  image.fill(Qt::transparent);
  {
    RasterCanvas canvas(image);
    canvas.drawRect(QRectF(0, 0, 16, 32), fill(Color{1, 1, 1, 1}));
    Paint tint = fill(Color{1, 0.5, 0, 1});
    tint.blendMode = BlendMode::modulate;
    canvas.drawRect(QRectF(8, 0, 24, 16), tint);
  }
  EXPECT_EQ(image.pixel(4, 4), qRgba(255, 255, 255, 255));  // not covered
  const QRgb tinted = image.pixel(12, 4);
  EXPECT_EQ(qRed(tinted), 255);
  EXPECT_NEAR(qGreen(tinted), 128, 1);
  EXPECT_EQ(qBlue(tinted), 0);
  EXPECT_EQ(qAlpha(tinted), 255);
  EXPECT_EQ(image.pixel(24, 4), 0u);  // nothing below: nothing comes of it
  EXPECT_EQ(image.pixel(12, 24), qRgba(255, 255, 255, 255));
}

TEST(CanvasRaster, AModulateLayerMultipliesItsRectangleAndItsClearPixelsClear) {
  QImage image = blank(32);
  {
    RasterCanvas canvas(image);
    canvas.drawRect(QRectF(0, 0, 32, 32), fill(Color{1, 1, 1, 1}));
    Paint layer;
    layer.blendMode = BlendMode::modulate;
    canvas.saveLayer(QRectF(0, 0, 16, 32), layer);
    canvas.drawRect(QRectF(0, 0, 16, 16), fill(Color{0, 0, 1, 1}));
    canvas.restore();
  }
  EXPECT_EQ(image.pixel(4, 4), qRgba(0, 0, 255, 255));
  EXPECT_EQ(image.pixel(4, 24), 0u);                          // clear layer pixel
  EXPECT_EQ(image.pixel(24, 24), qRgba(255, 255, 255, 255));  // outside the layer
}

TEST(CanvasRaster, RotationTurnsClockwiseAndReplaysFromAPicture) {
  auto draw = [](Canvas& canvas) {
    canvas.translate(16, 16);
    canvas.rotate(M_PI / 2);
    canvas.rotate(std::nan(""));  // ignored
    canvas.drawRect(QRectF(0, -2, 12, 4), fill(kRed));
  };
  QImage direct = blank(32);
  {
    RasterCanvas canvas(direct);
    draw(canvas);
  }
  // A bar to the right of the centre turns to point down.
  EXPECT_EQ(qAlpha(direct.pixel(16, 24)), 255);
  EXPECT_EQ(qAlpha(direct.pixel(24, 16)), 0);
  PictureRecorder recorder;
  draw(recorder);
  QImage replayed = blank(32);
  {
    RasterCanvas canvas(replayed);
    canvas.drawPicture(recorder.finish());
  }
  EXPECT_EQ(direct, replayed);
}

// Image copies go through Qt's fastest path that gives the same pixels: one
// to one onto whole pixels without filtering, turned aliased copies in bands
// of rows. Each case is drawn by the canvas and by one plain QPainter draw
// over a noisy translucent image with a clear border.
TEST(CanvasRaster, ImageCopiesLookAsOnePlainQtDraw) {
  QImage source(60, 200, QImage::Format_ARGB32_Premultiplied);
  source.fill(Qt::transparent);
  for (int y = 2; y < source.height() - 2; ++y) {
    for (int x = 2; x < source.width() - 2; ++x) {
      const int a = 40 + (x * 37 + y * 91) % 216;
      source.setPixel(x, y, qRgba((x * 13) % (a + 1), (y * 7) % (a + 1), a / 2, a));
    }
  }
  struct Case {
    const char* name;
    QTransform transform;  // the canvas's
    QRectF from, to;
    bool smooth, antialias, atlas;
    double opacity = 1;
  };
  const std::vector<Case> cases = {
      {"whole pixels, smooth", QTransform::fromTranslate(7, 5), {3, 2, 40, 150}, {0, 0, 40, 150}, true, true, false},
      {"half size at ratio 2", QTransform::fromScale(2, 2), {0, 0, 60, 200}, {3.5, 2, 30, 100}, true, true, false},
      {"turned, aliased", QTransform().translate(150, 40).rotateRadians(0.4), {0, 0, 60, 200}, {0, 0, 60, 200},
       true, false, false},
      {"turned atlas copy, aliased", QTransform().translate(120, 20).rotateRadians(-2.3).scale(1.2, 1.2),
       {0, 0, 60, 200}, {0, 0, 60, 200}, true, false, true},
      // A quarter-resolution overlay scaled up 4 times at an opacity, over
      // more rows than one band, at ratio 1 and 2.
      {"upscaled 4x, aliased", QTransform::fromTranslate(-6, 3), {0, 0, 60, 75}, {0, 0, 240, 300}, true, false,
       false, 0.6},
      {"upscaled 4x at ratio 2, aliased", QTransform::fromScale(2, 2), {10, 20, 40, 40}, {-3, 1, 160, 160}, true,
       false, false, 0.6},
  };
  for (const Case& c : cases) {
    QImage expected(320, 320, QImage::Format_ARGB32_Premultiplied);
    expected.fill(qRgba(0, 40, 0, 255));
    QImage drawn = expected;
    {
      QPainter p(&expected);
      p.setRenderHint(QPainter::SmoothPixmapTransform, c.smooth);
      p.setRenderHint(QPainter::Antialiasing, c.antialias);
      p.setTransform(c.transform);
      p.setOpacity(c.opacity);
      p.drawImage(c.to, source, c.from);
    }
    {
      RasterCanvas canvas(drawn);
      canvas.translate(c.transform.dx(), c.transform.dy());
      const QTransform linear(c.transform.m11(), c.transform.m12(), c.transform.m21(), c.transform.m22(), 0, 0);
      Paint paint;
      paint.filterQuality = c.smooth ? FilterQuality::low : FilterQuality::none;
      paint.antialias = c.antialias;
      paint.color.a = c.opacity;
      // The linear part as scale and rotation (the cases have no shear).
      const double sx = std::hypot(linear.m11(), linear.m12());
      const double sy = std::hypot(linear.m21(), linear.m22());
      canvas.rotate(std::atan2(linear.m12(), linear.m11()));
      canvas.scale(sx, sy);
      if (c.atlas) {
        canvas.drawAtlas(source, {RSTransform{1, 0, c.to.x(), c.to.y()}}, {c.from}, {}, BlendMode::srcOver, paint);
      } else {
        canvas.drawImageRect(source, c.from, c.to, paint);
      }
    }
    EXPECT_EQ(drawn, expected) << c.name;
  }
}

// A lone image copy at an opacity gives the pixels of the same copy put down
// through a layer at that opacity, so a label drawn in one copy can fade
// without a layer.
TEST(CanvasRaster, AnImageCopyAtAnOpacityLooksLikeItThroughALayer) {
  QImage source(40, 16, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const int a = (x * 7 + y * 13) % 256;
      source.setPixel(x, y, qRgba(a * (x % 3) / 3, a / 2, a, a));
    }
  }
  for (const double ratio : {1.0, 2.0}) {
    for (const double angle : {0.0, 0.3}) {
      for (const double opacity : {0.125, 0.5, 0.875}) {
        QImage direct(static_cast<int>(100 * ratio), static_cast<int>(60 * ratio), QImage::Format_ARGB32_Premultiplied);
        direct.fill(qRgba(30, 90, 30, 255));
        QImage layered = direct;
        const auto draw = [&](QImage& image, bool layer) {
          RasterCanvas canvas(image);
          canvas.scale(ratio, ratio);
          Paint paint;
          paint.filterQuality = FilterQuality::low;
          paint.antialias = false;
          paint.color.a = layer ? 1 : opacity;
          if (layer) {
            Paint faded;
            faded.color.a = opacity;
            canvas.saveLayer(QRectF(0, 0, 100, 60), faded);
          }
          canvas.translate(30.5, 20.25);
          canvas.rotate(angle);
          canvas.drawImageRect(source, QRectF(0, 0, 40, 16), QRectF(-10, -4, 20, 8), paint);
          if (layer) canvas.restore();
        };
        draw(direct, false);
        draw(layered, true);
        EXPECT_EQ(direct, layered) << "ratio " << ratio << " angle " << angle << " opacity " << opacity;
      }
    }
  }
}

// A translucent image leaves its opacity on the surface's painter; a blurred
// shape drawn next is put down through the same painter and must still be
// opaque.
TEST(CanvasRaster, ABlurredShapeAfterATranslucentImageKeepsItsOwnOpacity) {
  QImage image = blank(64);
  {
    RasterCanvas canvas(image);
    QImage stamp(8, 8, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(qRgba(0, 255, 0, 255));
    Paint half;
    half.color.a = 0.5;
    canvas.drawImageRect(stamp, QRectF(0, 0, 8, 8), QRectF(0, 0, 8, 8), half);
    Paint blurred = fill(kRed);
    blurred.blurSigma = 1;
    canvas.drawRect(QRectF(20, 20, 30, 30), blurred);
  }
  EXPECT_NEAR(qAlpha(image.pixel(2, 2)), 128, 1);
  EXPECT_EQ(image.pixel(35, 35), qRgba(255, 0, 0, 255));
}
