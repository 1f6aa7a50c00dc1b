// Gouraud-shaded triangle lists on the raster canvas: coverage by pixel
// centres without seams or double blending on shared edges, colour
// interpolation, the canvas's transform, clip and layers, and bad input.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/canvas/raster_canvas.h"

using namespace tilevane;

namespace {

QImage blankImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

VerticesPtr verticesOf(std::vector<float> positions, std::vector<std::uint32_t> colors,
                       std::vector<std::uint16_t> indices) {
  auto v = std::make_shared<Vertices>();
  v->positions = std::move(positions);
  v->colors = std::move(colors);
  v->indices = std::move(indices);
  return v;
}

// A square from (x0, y0) to (x1, y1) as two triangles on its diagonal.
VerticesPtr square(float x0, float y0, float x1, float y1, QRgb colour) {
  return verticesOf({x0, y0, x1, y0, x1, y1, x0, y1}, {colour, colour, colour, colour}, {0, 1, 2, 0, 2, 3});
}

int count(const QImage& image, QRgb value) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == value;
  }
  return n;
}

}  // namespace

TEST(Vertices, TrianglesSharingAnEdgeCoverEachPixelCentreOnce) {
  QImage image = blankImage(16);
  {
    RasterCanvas canvas(image);
    // Half-transparent, so a pixel blended twice would show; the diagonal
    // runs through pixel centres.
    canvas.drawVertices(square(2, 2, 12, 12, qRgba(0, 0, 255, 128)));
  }
  const QRgb once = qRgba(0, 0, 128, 128);
  EXPECT_EQ(count(image, once), 100);
  EXPECT_EQ(count(image, 0), 256 - 100);
  // A fan of triangles around a centre point, edges through pixel centres.
  QImage fan = blankImage(16);
  {
    RasterCanvas canvas(fan);
    const QRgb c = qRgba(255, 0, 0, 100);
    canvas.drawVertices(verticesOf({8.5f, 8.5f, 2.5f, 2.5f, 14.5f, 2.5f, 14.5f, 14.5f, 2.5f, 14.5f},
                                   {c, c, c, c, c}, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
  }
  EXPECT_EQ(count(fan, qPremultiply(qRgba(255, 0, 0, 100))), 144);
  // Long slanted slivers, like walls seen from above: every centre inside
  // the parallelogram is drawn, and only once.
  QImage sliver = blankImage(64);
  const float ax = 1.3f, ay = 2.1f, bx = 61.7f, by = 9.4f, thickness = 2.6f;
  {
    RasterCanvas canvas(sliver);
    const QRgb c = qRgba(0, 0, 255, 128);
    canvas.drawVertices(verticesOf({ax, ay, bx, by, bx, by + thickness, ax, ay + thickness}, {c, c, c, c},
                                   {0, 1, 2, 0, 2, 3}));
  }
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double along = (px - ax) / (bx - ax);
      const double lineY = ay + along * (by - ay);
      const bool inside = along > 1e-6 && along < 1 - 1e-6 && py > lineY + 1e-6 && py < lineY + thickness - 1e-6;
      const QRgb pixel = sliver.pixel(x, y);
      EXPECT_TRUE(pixel == 0 || pixel == once) << x << "," << y;
      if (inside) {
        EXPECT_EQ(pixel, once) << x << "," << y;
      }
    }
  }
}

TEST(Vertices, SmallAndNarrowTrianglesCoverExactlyThePixelCentresInsideThem) {
  // Triangles of a few pixels, the size of a city's walls and roof pieces
  // far off, at quarter-pixel corners so that edges often run through pixel
  // centres. With these coordinates the edge values below are exact: a
  // centre strictly inside must be drawn, one strictly outside never; one
  // on an edge may go either way (the shared-edge test decides those).
  std::mt19937 random(45);
  const auto coordinate = [&](int spread) { return static_cast<float>(random() % (4 * spread)) / 4 + 4; };
  for (int t = 0; t < 400; ++t) {
    const int spread = 2 + t % 7;
    const float x0 = coordinate(spread), y0 = coordinate(spread);
    const float x1 = x0 + coordinate(spread) - 4 - spread / 2.0f, y1 = y0 + coordinate(spread) - 4 - spread / 2.0f;
    const float x2 = x0 + coordinate(spread) - 4 - spread / 2.0f, y2 = y0 + coordinate(spread) - 4 - spread / 2.0f;
    const QRgb colour = t % 2 ? qRgba(200, 40, 40, 255) : qRgba(40, 40, 200, 128);
    QImage image = blankImage(24);
    {
      RasterCanvas canvas(image);
      canvas.drawVertices(verticesOf({x0, y0, x1, y1, x2, y2}, {colour, colour, colour}, {0, 1, 2}));
    }
    const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
      return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const double area = side(x0, y0, x1, y1, x2, y2);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double a = side(x1, y1, x2, y2, px, py) * area, b = side(x2, y2, x0, y0, px, py) * area,
                     c = side(x0, y0, x1, y1, px, py) * area;
        const bool drawn = image.pixel(x, y) != 0;
        if (a > 0 && b > 0 && c > 0) {
          EXPECT_TRUE(drawn) << "triangle " << t << " at " << x << "," << y;
        }
        if (a < 0 || b < 0 || c < 0) {
          EXPECT_FALSE(drawn) << "triangle " << t << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(Vertices, ColoursAreInterpolatedAcrossEachTriangle) {
  QImage image = blankImage(64);
  {
    RasterCanvas canvas(image);
    canvas.drawVertices(verticesOf({0, 0, 64, 0, 0, 64}, {0xffff0000, 0xff00ff00, 0xff0000ff}, {0, 1, 2}));
  }
  const QRgb corner = image.pixel(0, 0);
  EXPECT_GE(qRed(corner), 245);
  EXPECT_LE(qGreen(corner), 5);
  const QRgb middle = image.pixel(21, 21);  // about a third of each
  EXPECT_NEAR(qRed(middle), 85, 6);
  EXPECT_NEAR(qGreen(middle), 85, 6);
  EXPECT_NEAR(qBlue(middle), 85, 6);
  EXPECT_EQ(qAlpha(middle), 255);
  EXPECT_EQ(image.pixel(63, 63), 0u);
}

TEST(Vertices, TheCanvasTransformClipAndLayersApply) {
  QImage image = blankImage(32);
  {
    RasterCanvas canvas(image);
    canvas.translate(4, 4);
    canvas.scale(2, 2);
    canvas.clipRect(QRectF(0, 0, 5, 20));  // pixels 4..13 across
    // Two overlapping squares in one layer at half opacity: composited once,
    // so the overlap is no darker than the rest.
    Paint half;
    half.color = Color{0, 0, 0, 0.5};
    canvas.saveLayer(std::nullopt, half);
    canvas.drawVertices(square(0, 0, 8, 8, 0xff000000));
    canvas.drawVertices(square(2, 2, 10, 10, 0xff000000));
    canvas.restore();
  }
  EXPECT_EQ(qAlpha(image.pixel(3, 10)), 0);    // left of the translation
  EXPECT_NEAR(qAlpha(image.pixel(5, 5)), 128, 1);
  EXPECT_EQ(qAlpha(image.pixel(10, 10)), qAlpha(image.pixel(5, 5)));  // in the overlap
  EXPECT_EQ(qAlpha(image.pixel(14, 10)), 0);    // right of the clip
  EXPECT_EQ(qAlpha(image.pixel(10, 22)), qAlpha(image.pixel(5, 5)));
  EXPECT_EQ(qAlpha(image.pixel(10, 25)), 0);    // below both squares
}

TEST(Vertices, BadTrianglesArePassedOverAndPicturesReplayThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  QImage image = blankImage(16);
  {
    RasterCanvas canvas(image);
    canvas.drawVertices(verticesOf({0, 0, 16, 0, nan, 16, 1e30f, 1e30f}, {0xff000000, 0xff000000, 0xff000000},
                                   {0, 1, 2, 0, 1, 9, 0, 1, 3, 0, 1}));
    canvas.drawVertices(nullptr);
  }
  EXPECT_EQ(count(image, 0), 256);

  PictureRecorder recorder;
  recorder.drawVertices(square(0, 0, 4, 4, 0xffffffff));
  EXPECT_TRUE(recorder.drewAnything());
  const auto picture = recorder.finish();
  QImage replayed = blankImage(8);
  {
    RasterCanvas canvas(replayed);
    canvas.drawPicture(picture);
  }
  EXPECT_EQ(count(replayed, 0xffffffff), 16);
}
