// The layer's frame in pixels: tiles where the camera puts them, the old
// image under a fading one, a turned map, tiles drawn at the device pixel
// ratio, and images put down without Qt's thread pool looking as Qt's own
// smooth draw does.
#include <gtest/gtest.h>

#include "tilevane/layer/image_drawing.h"
#include "tilevane/layer/layer_test_support.h"

namespace tilevane {
namespace {

using namespace layer_testing;

// Data tiles whose left half the fill covers.
void seedLeftHalves(LayerHarness& h, std::int64_t z) {
  const std::int64_t n = std::int64_t{1} << z;
  for (std::int64_t x = 0; x < n; ++x) {
    for (std::int64_t y = 0; y < n; ++y) {
      h.store().memoryCache().put(TileKey(z, x, y), testing::tileOf(TileKey(z, x, y), {testing::square(0, 0, 128, 256)}));
    }
  }
}

void runFades(LayerHarness& h) {
  for (int i = 0; i < 3; ++i) {
    h.frame();
    h.advance(160ms);
  }
}

const QColor kRed(255, 0, 0);
const QColor kBackground(0x10, 0x20, 0x30);

bool near(QColor a, QColor b, int tolerance = 2) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

TEST(VectorLayerPainting, TilesLandWhereTheCameraPutsThem) {
  LayerHarness h;
  auto& layer = h.make();
  seedLeftHalves(h, 1);
  layer.build(centreCamera());
  runFades(h);
  const QImage image = h.paint();
  // The view spans world pixels 384..640 at zoom 2: display column 1 (the
  // right half of data column 0) on its left, display column 2 (the left half
  // of data column 1) on its right.
  EXPECT_TRUE(near(image.pixelColor(64, 64), kBackground)) << image.pixelColor(64, 64).name().toStdString();
  EXPECT_TRUE(near(image.pixelColor(192, 64), kRed));
  EXPECT_TRUE(near(image.pixelColor(192, 200), kRed));

  // Turned half way round, the two sides swap.
  layer.build({0, 0, 2, 180, 256, 256});
  const QImage turned = h.paint();
  EXPECT_TRUE(near(turned.pixelColor(64, 64), kRed));
  EXPECT_TRUE(near(turned.pixelColor(192, 64), kBackground));
}

TEST(VectorLayerPainting, AFadingTileShowsItsNewImageOverTheOldOneAtFullOpacity) {
  LayerHarness h;
  auto& layer = h.make();
  seedLeftHalves(h, 1);
  layer.build(centreCamera());
  runFades(h);
  DisplayTile* tile = h.current(TileKey(2, 1, 1));
  ASSERT_TRUE(tile);
  QImage blue(256, 256, QImage::Format_ARGB32_Premultiplied);
  blue.fill(QColor(0, 0, 255));
  tile->setImage(true, blue, QImage(), false, false);
  EXPECT_FALSE(tile->fadeFromImage().isNull());
  h.advance(75ms);
  const QImage half = h.paint();
  // Display tile 2/1/1 fills view pixels 0..128 × 0..128.
  EXPECT_TRUE(near(half.pixelColor(64, 64), QColor(8, 16, 0x30 / 2 + 128), 3))
      << half.pixelColor(64, 64).name().toStdString();
  h.advance(75ms);
  EXPECT_TRUE(near(h.paint().pixelColor(64, 64), QColor(0, 0, 255)));
}

TEST(VectorLayerPainting, TilesAreDrawnAtTheDevicePixelRatio) {
  LayerHarness h;
  auto& layer = h.make();
  layer.setDevicePixelRatio(2.0);
  seedLeftHalves(h, 1);
  layer.build(centreCamera());
  runFades(h);
  DisplayTile* tile = h.current(TileKey(2, 2, 1));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->image().width(), 512);
  QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    layer.paint(painter);
  }
  EXPECT_TRUE(near(image.pixelColor(300, 100), kRed));
  EXPECT_TRUE(near(image.pixelColor(200, 100), kBackground));
  EXPECT_NE(layer.resultSignature().find("|2.0|"), std::string::npos);
}

// Translucent, with detail in every pixel, so that a resampled, misplaced,
// doubled or missing row shows.
QImage patterned(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int a = 96 + (x * 7 + y * 13) % 160;
      image.setPixel(x, y, qPremultiply(qRgba((x * 37) % 256, (y * 53) % 256, ((x ^ y) * 11) % 256, a)));
    }
  }
  return image;
}

int differingPixels(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return differing;
}

QImage canvasAt(double ratio) {
  QImage image(int(300 * ratio), int(300 * ratio), QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0x30, 0x60, 0x90, 0xC0));
  image.setDevicePixelRatio(ratio);
  return image;
}

TEST(VectorLayerImageDrawing, PutsDownThePixelsOfQtsSmoothDraw) {
  struct Case {
    const char* name;
    double ratio;
    QRectF target;
    // Where Qt's smooth draw puts the same pixels: the target with its corner
    // on a device pixel when drawn pixel for pixel, else the target itself.
    QRectF reference;
    QPointF translation;
  };
  const Case cases[] = {
      {"own size, corner between pixels", 1, {10.3, 20.6, 128, 128}, {10, 21, 128, 128}, {}},
      {"own size at ratio 2", 2, {10.3, 20.6, 128, 128}, {10.5, 20.5, 128, 128}, {}},
      {"own size under a translation", 2, {10, 20, 128, 128}, {10.25, 20.25, 128, 128}, {0.25, 0.75}},
      {"enlarged", 1, {-7.25, 3.5, 351.4, 300.2}, {-7.25, 3.5, 351.4, 300.2}, {}},
      {"reduced at ratio 2", 2, {5.3, -2.1, 101.7, 180.9}, {5.3, -2.1, 101.7, 180.9}, {}},
      {"enlarged at ratio 2 under a translation", 2, {1, 2, 190.5, 201.3}, {1, 2, 190.5, 201.3}, {0.3, 0.6}},
      // A zoom frame's tile: enlarged by less than two, partly off the view.
      {"enlarged at ratio 2 past the edges", 2, {-20.4, 133.7, 157.4, 157.4}, {-20.4, 133.7, 157.4, 157.4}, {}},
      // A zoom-out frame's tiles: shrunk, by as much as a half.
      {"shrunk past the left edge", 1, {-30.2, 150.3, 80.1, 80.1}, {-30.2, 150.3, 80.1, 80.1}, {}},
      {"shrunk to just over half at ratio 2 under a translation", 2, {200.1, 7.3, 64.5, 70.2},
       {200.1, 7.3, 64.5, 70.2}, {0.3, 0.6}},
  };
  for (const double opacity : {0.7, 1.0}) {
    for (const Case& c : cases) {
      const QImage image = patterned(int(c.ratio * 128));
      QImage drawn = canvasAt(c.ratio);
      QImage expected = canvasAt(c.ratio);
      {
        QPainter painter(&drawn);
        painter.translate(c.translation);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity);
        drawLayerImage(painter, image, c.target);
        // The painter is left as it was found: no clip, the smooth hint on.
        EXPECT_FALSE(painter.hasClipping()) << c.name;
        EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform)) << c.name;
      }
      {
        QPainter painter(&expected);
        painter.translate(c.translation);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity);
        painter.drawImage(c.reference, image);
      }
      EXPECT_EQ(differingPixels(drawn, expected), 0) << c.name << " at opacity " << opacity;
    }
  }
}

}  // namespace
}  // namespace tilevane
