#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "rasterizer_test_support.h"
#include "tilevane/render/rasterizer/rasterizer_internal.h"
#include "tilevane/render/rasterizer/tile_image_buffers.h"
#include "tilevane/render/rasterizer/tile_transform.h"

using namespace tilevane;
using namespace tilevane::testing;
using std::chrono::microseconds;

namespace {

const char* kThreeFills = R"([
  {"id": "a", "type": "fill", "source": "s", "source-layer": "l", "paint": {"fill-color": "red"}},
  {"id": "labels", "type": "symbol", "source": "s", "source-layer": "l"},
  {"id": "b", "type": "fill", "source": "s", "source-layer": "l", "minzoom": 5, "maxzoom": 10,
   "paint": {"fill-color": "blue"}},
  {"id": "c", "type": "fill", "source": "s", "source-layer": "l", "paint": {"fill-color": "green"}}])";

}  // namespace

TEST(RenderTileTransform, SourceAndDisplayKeysLineUp) {
  // Display z4 x3 over the deeper source z6 x13: n 4, fx 1.
  const auto deeper = TileTransform::forDisplay(TileKey(4, 3, 0), TileKey(6, 13, 0), 4096);
  EXPECT_DOUBLE_EQ(deeper.scale, 256.0 / (4 * 4096));
  EXPECT_DOUBLE_EQ(deeper.dx, 64);
  EXPECT_DOUBLE_EQ(deeper.dy, 0);
  // A world copy x -1 at z3 over the wrapped source x 7.
  const auto copy = TileTransform::forDisplay(TileKey(3, -1, 2), TileKey(3, 7, 2), 4096);
  EXPECT_DOUBLE_EQ(copy.dx, 0);
  EXPECT_DOUBLE_EQ(copy.scale, 256.0 / 4096);
  // Two zooms shallower: the display tile is a quarter of the source.
  const auto shallower = TileTransform::forDisplay(TileKey(5, 6, 7), TileKey(3, 1, 1), 512);
  EXPECT_DOUBLE_EQ(shallower.scale, 2);
  EXPECT_DOUBLE_EQ(shallower.dx, -512);
  EXPECT_DOUBLE_EQ(shallower.dy, -768);
  EXPECT_EQ(copy.translated(QPointF(10, 0)).dx, 10);
  EXPECT_DOUBLE_EQ(pixelScaleFor(1.5), 384.0 / 256);
  EXPECT_DOUBLE_EQ(pixelScaleFor(1.001), 257.0 / 256);
  EXPECT_EQ(withOpacity(Color{1, 0, 0, 0.5}, 0.5).a, 0.25);
  EXPECT_EQ(withOpacity(Color{1, 0, 0, 0.5}, 3).a, 0.5);
}

TEST(RenderTileTransform, FadeProgressRunsOver150Milliseconds) {
  EXPECT_EQ(fadeProgressOf(std::nullopt, microseconds(5)), 1);
  EXPECT_DOUBLE_EQ(fadeProgressOf(microseconds(1000), microseconds(76000)), 0.5);
  EXPECT_EQ(fadeProgressOf(microseconds(0), microseconds(1000000)), 1);
  EXPECT_EQ(fadeProgressOf(microseconds(10), microseconds(0)), 0);
}

TEST(RenderTileRasterizer, SlicesStopBetweenLayersWhenTheFrameIsUsed) {
  const auto theme = themeOf(kThreeFills);
  const auto data = dataOf(TileKey(7, 0, 0), tileOf(TileKey(7, 0, 0), {square(10, 10, 50, 50)}));
  const std::int64_t tilesBefore = TileRasterizer::stats().tilesStarted;
  // Start equal to end: nothing, and a start of 0 still counts a tile.
  const auto none = TileRasterizer::recordSlice(data, 0, true, 0, nullptr, nullptr, 1, 7, *theme);
  EXPECT_EQ(none.nextLayer, 0);
  EXPECT_EQ(none.picture, nullptr);
  EXPECT_EQ(TileRasterizer::stats().tilesStarted, tilesBefore + 1);
  // Always yielding: one drawn layer per slice; the symbol layer and, at
  // zoom 12, "b" are passed over.
  int asked = 0;
  auto yield = [&] {
    ++asked;
    return true;
  };
  const auto first = TileRasterizer::recordSlice(data, 4, true, 0, yield, nullptr, 1, 12, *theme);
  EXPECT_EQ(first.nextLayer, 3);
  ASSERT_NE(first.picture, nullptr);
  EXPECT_EQ(asked, 1);
  const auto second = TileRasterizer::recordSlice(data, 4, true, first.nextLayer, yield, nullptr, 1, 12, *theme);
  EXPECT_EQ(second.nextLayer, 4);
  EXPECT_EQ(asked, 1);  // never asked before the slice's first drawn layer
  EXPECT_EQ(commandsOf<cmd::DrawPath>(second.picture).at(0).paint.color, (Color{0, 128 / 255.0, 0, 1}));
}

TEST(RenderTileRasterizer, ABlankImageTakesTheBufferOfATileLetGoOnlyOnceAllItsCopiesAreGoneAndClearsIt) {
  for (double ratio : {1.0, 2.0}) {
    QImage drawn = TileRasterizer::blankImage(ratio);
    std::memset(drawn.bits(), 0xff, static_cast<std::size_t>(drawn.sizeInBytes()));
    const uchar* buffer = drawn.constBits();
    QImage copy = drawn;
    drawn = QImage();
    const QImage whileCopied = TileRasterizer::blankImage(ratio);
    EXPECT_NE(whileCopied.constBits(), buffer) << ratio;
    copy = QImage();
    const QImage blank = TileRasterizer::blankImage(ratio);
    EXPECT_EQ(blank.constBits(), buffer) << ratio;
    QImage clear(blank.size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(blank == clear) << ratio;
  }
  // Tiles let go beyond the kept bytes go back to the system, the oldest
  // first: after many small tiles, a large one let go is still kept.
  std::vector<QImage> tiles;
  for (int i = 0; i < 200; ++i) tiles.push_back(TileRasterizer::blankImage(1));
  tiles.clear();
  EXPECT_LE(TileImageBuffers::keptBytes(), TileImageBuffers::kKeptBytes);
  QImage large = TileRasterizer::blankImage(2);
  const uchar* buffer = large.constBits();
  large = QImage();
  EXPECT_LE(TileImageBuffers::keptBytes(), TileImageBuffers::kKeptBytes);
  EXPECT_EQ(TileRasterizer::blankImage(2).constBits(), buffer);
}

TEST(RenderTileRasterizer, ReleasedBuffersGoBackToTheSystemUntilTheNextTileIsTaken) {
  QImage kept = TileRasterizer::blankImage(1);
  QImage lateImage = TileRasterizer::blankImage(1);
  kept = QImage();
  ASSERT_GT(TileImageBuffers::keptBytes(), 0u);
  TileImageBuffers::releaseKept();
  EXPECT_EQ(TileImageBuffers::keptBytes(), 0u);
  lateImage = QImage();  // let go after the release
  EXPECT_EQ(TileImageBuffers::keptBytes(), 0u);
  // The next tile keeps buffers again.
  QImage next = TileRasterizer::blankImage(1);
  const uchar* buffer = next.constBits();
  next = QImage();
  EXPECT_GT(TileImageBuffers::keptBytes(), 0u);
  EXPECT_EQ(TileRasterizer::blankImage(1).constBits(), buffer);
}

TEST(RenderTileRasterizer, ZoomRangesIncludeMinzoomAndExcludeMaxzoom) {
  const auto theme = themeOf(kThreeFills);
  const auto data = dataOf(TileKey(7, 0, 0), tileOf(TileKey(7, 0, 0), {square(10, 10, 50, 50)}));
  for (const auto& [zoom, count] : std::vector<std::pair<double, std::size_t>>{{5, 3}, {9.99, 3}, {10, 2}, {4.9, 2}}) {
    EXPECT_EQ(commandsOf<cmd::DrawPath>(recordAll(*theme, data, zoom)).size(), count) << zoom;
  }
  EXPECT_EQ(commandsOf<cmd::DrawPath>(recordAll(*theme, data, std::nan(""))).size(), 0u);
}

TEST(RenderTileRasterizer, ComposeKeepsOnePictureAndJoinsSeveral) {
  EXPECT_EQ(TileRasterizer::compose({}), nullptr);
  auto one = std::make_shared<Picture>(std::vector<DrawCommand>{});
  EXPECT_EQ(TileRasterizer::compose({one}), one);
  const auto joined = TileRasterizer::compose({one, one, one});
  EXPECT_EQ(joined->commands().size(), 3u);
  const QImage image = TileRasterizer::toImage(joined, 1.5);
  EXPECT_EQ(image.size(), QSize(384, 384));
  EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
}

TEST(RenderTileRasterizer, SortKeysOrderFeaturesWithTiesInSourceOrder) {
  const auto theme = themeOf(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
      "layout": {"fill-sort-key": ["get", "k"]},
      "paint": {"fill-color": ["rgb", ["get", "r"], 0, 0]}}])");
  const auto data = dataOf(TileKey(7, 0, 0), tileOf(TileKey(7, 0, 0), {
      square(0, 0, 10, 10, {{"k", 2}, {"r", 1}}), square(0, 0, 10, 10, {{"k", "x"}, {"r", 2}}),
      square(0, 0, 10, 10, {{"k", 1}, {"r", 3}}), square(0, 0, 10, 10, {{"k", 1}, {"r", 4}}),
      square(0, 0, 10, 10, {{"k", -1}, {"r", 5}})}));
  std::vector<int> order;
  for (const auto& c : commandsOf<cmd::DrawPath>(recordAll(*theme, data, 7))) {
    order.push_back(static_cast<int>(std::lround(c.paint.color.r * 255)));
  }
  // "x" is no number: its key is the default 0.
  EXPECT_EQ(order, (std::vector<int>{5, 2, 3, 4, 1}));

}

TEST(RenderTileRasterizer, TranslateShiftsDrawingAndCullingWindow) {
  const auto theme = themeOf(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
      "paint": {"fill-translate": [10, 0]}}])");
  // The grown window (-64..320) moves to -74..310 in source units: the
  // first square leaves it, the second enters it.
  const auto data = dataOf(TileKey(7, 0, 0), tileOf(TileKey(7, 0, 0), {square(312, 0, 330, 10), square(-80, 0, -70, 10)}));
  const auto paths = commandsOf<cmd::DrawPath>(recordAll(*theme, data, 7));
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].path.boundingRect(), QRectF(-70, 0, 10, 10));
}

TEST(RenderTileRasterizer, OnlyMuchShallowerOrDeeperSourcesAreClipped) {
  const auto theme = themeOf(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l"}])");
  // A source one zoom shallower: display units are 2 per source unit; the
  // feature reaches far outside and stays unclipped.
  const auto wide = square(-100, -100, 200, 50);
  const auto one = commandsOf<cmd::DrawPath>(recordAll(*theme, dataOf(TileKey(8, 0, 0), tileOf(TileKey(7, 0, 0), {wide})), 7));
  EXPECT_EQ(one.at(0).path.boundingRect(), QRectF(-200, -200, 600, 300));
  // Two zooms shallower: cut to the window (-64..320 display units).
  const auto two = commandsOf<cmd::DrawPath>(recordAll(*theme, dataOf(TileKey(9, 0, 0), tileOf(TileKey(7, 0, 0), {wide})), 7));
  EXPECT_EQ(two.at(0).path.boundingRect(), QRectF(-64, -64, 384, 264));
  // A deeper source is cut to its own square.
  DisplayTileData deeper;
  deeper.key = TileKey(6, 0, 0);
  deeper.descendantSources["s"] = {tileOf(TileKey(7, 1, 0), {wide})};
  const auto cut = commandsOf<cmd::DrawPath>(recordAll(*theme, deeper, 6));
  EXPECT_EQ(cut.at(0).path.boundingRect(), QRectF(128, 0, 100, 25));
}
