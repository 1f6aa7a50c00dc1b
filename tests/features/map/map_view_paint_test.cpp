// What the map view paints into its image: tiles and lines turned with the
// map, lines with their border, copies of a line across the antimeridian,
// and a far line cut before it reaches the painter.
#include "features/map/presentation/map_view.h"

#include <cmath>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "features/map/domain/polyline_clip.h"
#include "map_test_support.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

// Every tile is the left half red, the right half blue, at once.
class HalfTiles final : public MapTileLayer {
 public:
  int maxNativeZoom() const override { return 19; }

 protected:
  QCoro::Task<QImage> load(MapTileId, std::shared_ptr<MapCancel>) override {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, 128, 256, Qt::red);
    co_return image;
  }
};

QImage paintedImage(MapView& view) {
  QImage image(int(view.width()), int(view.height()), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  view.paint(&painter);
  return image;
}

QVariantMap line(QVariantList points, const char* color, double width, const char* border = "transparent",
                 double borderWidth = 0) {
  return QVariantMap{{"points", points},
                     {"color", color},
                     {"width", width},
                     {"borderColor", border},
                     {"borderWidth", borderWidth}};
}

QVariantList pair(double latitude, double longitude) { return {latitude, longitude}; }

struct ViewFixture : ::testing::Test {
  void SetUp() override { map_testing::guiApp(); }
};
using MapViewPaint = ViewFixture;

TEST_F(MapViewPaint, TilesTurnWithTheMap) {
  HalfTiles layer;
  MapView view;
  view.setSize(QSizeF(256, 256));
  view.setTileLayer(&layer);
  // Zoom 0 at the centre of the world: one tile fills the view.
  view.setMinZoom(0);
  ASSERT_TRUE(view.move(0, 0, 0));
  testing::processEventsUntil([&] { return layer.pendingCount() == 0 && layer.image({0, 0, 0}); });
  QImage image = paintedImage(view);
  EXPECT_EQ(image.pixelColor(64, 128), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(192, 128), QColor(Qt::blue));
  // Turned a quarter clockwise: the red west half is now on top.
  ASSERT_TRUE(view.rotateTo(90));
  image = paintedImage(view);
  EXPECT_EQ(image.pixelColor(128, 64), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(128, 192), QColor(Qt::blue));
  // A turned view wants the tiles of its turned box: more at 45°.
  view.setSize(QSizeF(600, 300));
  ASSERT_TRUE(view.move(20, 20, 5));
  ASSERT_TRUE(view.rotateTo(0));
  const auto upright = view.visibleTileIds().size();
  ASSERT_TRUE(view.rotateTo(45));
  EXPECT_GT(view.visibleTileIds().size(), upright);
}

TEST_F(MapViewPaint, RotationStaysWithinAFullTurnAndKeepsPointsUnderThePointer) {
  MapView view;
  view.setSize(QSizeF(400, 300));
  ASSERT_TRUE(view.move(35.7, 51.4, 8));
  ASSERT_TRUE(view.rotateTo(359.5));
  ASSERT_TRUE(view.rotateTo(view.mapRotation() + 1));
  EXPECT_NEAR(view.mapRotation(), 0.5, 1e-9);
  ASSERT_TRUE(view.rotateTo(-90));
  EXPECT_DOUBLE_EQ(view.mapRotation(), 270);
  EXPECT_FALSE(view.rotateTo(NAN));
  EXPECT_DOUBLE_EQ(view.mapRotation(), 270);

  // Turned 90° clockwise, a point north of the centre shows to its right.
  ASSERT_TRUE(view.rotateTo(90));
  const QPointF north = view.toScreen(35.8, 51.4);
  EXPECT_GT(north.x(), 200 + 10);
  EXPECT_NEAR(north.y(), 150, 1e-6);
  // toCoordinate undoes toScreen.
  const QPointF back = view.toCoordinate(north.x(), north.y());
  EXPECT_NEAR(back.x(), 35.8, 1e-9);
  EXPECT_NEAR(back.y(), 51.4, 1e-9);
  // Panning and zooming about a point keep what is under it.
  const QPointF under = view.toCoordinate(100, 80);
  view.panBy(30, -20);
  const QPointF moved = view.toCoordinate(70, 100);
  EXPECT_NEAR(moved.x(), under.x(), 1e-9);
  EXPECT_NEAR(moved.y(), under.y(), 1e-9);
  view.zoomAbout(1.5, 70, 100);
  const QPointF zoomed = view.toCoordinate(70, 100);
  EXPECT_NEAR(zoomed.x(), under.x(), 1e-9);
  EXPECT_NEAR(zoomed.y(), under.y(), 1e-9);
  EXPECT_DOUBLE_EQ(view.mapRotation(), 90);
}

TEST_F(MapViewPaint, ALineIsPaintedOverItsBorderAndTurnsWithTheMap) {
  MapView view;
  view.setSize(QSizeF(200, 200));
  view.setBackgroundColor(QColor("#E0E0E0"));
  ASSERT_TRUE(view.move(0, 0, 10));
  // A line along the equator through the centre.
  view.setPolylines({line({pair(0, -1), pair(0, 1)}, "#FF1A1A", 6, "#FFF176", 4)});
  ASSERT_EQ(view.polylineData().size(), 1u);
  QImage image = paintedImage(view);
  EXPECT_EQ(image.pixelColor(100, 100), QColor("#FF1A1A"));
  EXPECT_EQ(image.pixelColor(150, 100), QColor("#FF1A1A"));
  // 2 px of border on each side of the 6 px line.
  EXPECT_EQ(image.pixelColor(150, 104), QColor("#FFF176"));
  EXPECT_EQ(image.pixelColor(150, 110), QColor("#E0E0E0"));
  EXPECT_EQ(image.pixelColor(100, 150), QColor("#E0E0E0"));
  // Turned a quarter: the line runs up and down.
  ASSERT_TRUE(view.rotateTo(90));
  image = paintedImage(view);
  EXPECT_EQ(image.pixelColor(100, 150), QColor("#FF1A1A"));
  EXPECT_EQ(image.pixelColor(150, 100), QColor("#E0E0E0"));
}

TEST_F(MapViewPaint, AnUnwrappedLineIsDrawnWhereverTheCameraLooksAtIt) {
  MapView view;
  view.setSize(QSizeF(200, 200));
  view.setBackgroundColor(Qt::white);
  // From 170° east on to 190° (170° west), as the qibla line from Samoa
  // westwards is drawn, the other way round.
  view.setPolylines({line({pair(0, 170), pair(0, 190)}, "#000000", 4)});
  for (double longitude : {179.0, -179.0, -175.0, 175.0}) {
    ASSERT_TRUE(view.move(0, longitude, 6));
    const QImage image = paintedImage(view);
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::black)) << longitude;
  }
  // Away from it, nothing is drawn.
  ASSERT_TRUE(view.move(0, 0, 6));
  EXPECT_EQ(paintedImage(view).pixelColor(100, 100), QColor(Qt::white));
}

TEST_F(MapViewPaint, FarPointsAreCutBeforeTheyReachThePainter) {
  // Zoomed in at Tehran with the line's other end at the Kaaba, some
  // twenty million pixels away.
  MapView view;
  view.setSize(QSizeF(300, 300));
  view.setMaxZoom(18);
  ASSERT_TRUE(view.move(35.6944, 51.4215, 18));
  view.setBackgroundColor(Qt::white);
  view.setPolylines({line({pair(35.6944, 51.4215), pair(21.4225, 39.8262)}, "#000000", 6)});
  const QImage image = paintedImage(view);
  EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::black));
  // The line leaves the centre towards its far end.
  const QPointF far = view.toScreen(21.4225, 39.8262);
  const double length = std::hypot(far.x() - 150, far.y() - 150);
  ASSERT_GT(length, 1e6);
  const QPoint along(int(std::lround(150 + 100 * (far.x() - 150) / length)),
                     int(std::lround(150 + 100 * (far.y() - 150) / length)));
  EXPECT_EQ(image.pixelColor(along), QColor(Qt::black));
}

TEST(PolylineClip, RunsInsideTheBox) {
  const PixelBox box{0, 0, 10, 10};
  // In, out, in again: two runs; the cut points lie on the box.
  const auto runs = clipPolylineToBox({{5, 5}, {15, 5}, {15, 8}, {5, 8}}, box);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_DOUBLE_EQ(runs[0].back().x, 10);
  EXPECT_DOUBLE_EQ(runs[1].front().x, 10);
  EXPECT_DOUBLE_EQ(runs[1].back().x, 5);
  // A segment that crosses the box from far away keeps its direction.
  const auto across = clipPolylineToBox({{-1e8, 5}, {1e8, 5}}, box);
  ASSERT_EQ(across.size(), 1u);
  EXPECT_DOUBLE_EQ(across[0].front().x, 0);
  EXPECT_DOUBLE_EQ(across[0].back().x, 10);
  // Misses, non-finite points and single points give nothing.
  EXPECT_TRUE(clipPolylineToBox({{20, 20}, {30, 30}}, box).empty());
  EXPECT_TRUE(clipPolylineToBox({{5, 5}, {NAN, 5}}, box).empty());
  EXPECT_TRUE(clipPolylineToBox({{5, 5}}, box).empty());
}

}  // namespace
}  // namespace orvanta
