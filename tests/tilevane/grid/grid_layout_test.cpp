// The grid of display tiles: zoom, bounds with their margin, loading order,
// priorities, tile rectangles and the two retention tests.
#include "tilevane/grid/grid_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tilevane {
namespace {

// A camera centred on a pixel of the zoom-z world (256 · 2^z pixels wide).
GridCamera cameraAtPixel(double zoom, double px, double py, double width, double height) {
  // Pixels are counted in the world of the whole zoom level, so a zoom of 3.7 still uses 256 · 8 =
  // 2048 pixels.
  const double world = 256 * std::exp2(std::floor(zoom));
  const double longitude = px / world * 360 - 180;
  // Inverse Web Mercator: the middle row, py = world / 2, gives sinh(0) and so latitude 0.
  const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * py / world))) * 180 / M_PI;
  return {zoom, latitude, longitude, width, height};
}

TEST(GridLayout, ZoomAndBoundsWithOneTileOfMargin) {
  // The view spans pixels 200 to 400 on both axes. floor(200 / 256) - 1 = -1 and ceil(400 / 256) =
  // 2; the ceiling already lies one tile past the last visible column, 1, so no further 1 is
  // added.
  const auto grid = GridLayout::forCamera(cameraAtPixel(3, 300, 300, 200, 200));
  ASSERT_TRUE(grid);
  EXPECT_EQ(*grid, GridLayout(3, -1, 2, 0, 2)) << "minY clamped from -1";
  // Zoom is floored and then held within 0 to 30.
  EXPECT_EQ(GridLayout::forCamera({3.7, 0, 0, 10, 10})->z(), 3);
  EXPECT_EQ(GridLayout::forCamera({31.2, 0, 0, 10, 10})->z(), 30);
  EXPECT_EQ(GridLayout::forCamera({-2, 0, 0, 10, 10})->z(), 0);
  // At zoom 0 there is one row, so rows are clamped to it, while columns run on into world copies
  // to the west and east.
  const auto world = GridLayout::forCamera({0, 0, 0, 1000, 700});
  EXPECT_EQ(world->minY(), 0);
  EXPECT_EQ(world->maxY(), 0);
  EXPECT_LE(world->minX(), -1);
  EXPECT_GE(world->maxX(), 1);
  // 2^0.7 as large: the half extents shrink by that scale.
  const auto scaled = GridLayout::forCamera(cameraAtPixel(3.7, 1024, 1024, 800, 800));
  // About 246 pixels, so the view spans roughly 778 to 1270 and the columns are 3 - 1 = 2 to 5.
  const double half = 400 / std::exp2(0.7);
  EXPECT_EQ(scaled->minX(), static_cast<std::int64_t>(std::floor((1024 - half) / 256)) - 1);
  EXPECT_EQ(scaled->maxX(), static_cast<std::int64_t>(std::ceil((1024 + half) / 256)));
}

TEST(GridLayout, ACameraThatIsNotFiniteGivesNoGrid) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each camera has one bad value; the last is finite but has a negative height, which is refused
  // as well.
  for (const GridCamera& c : {GridCamera{nan, 0, 0, 10, 10}, GridCamera{3, nan, 0, 10, 10},
                              GridCamera{3, 0, inf, 10, 10}, GridCamera{3, 0, 0, -inf, 10},
                              GridCamera{inf, 0, 0, 10, 10}, GridCamera{3, 0, 0, 10, -1}}) {
    EXPECT_FALSE(GridLayout::forCamera(c)) << c.zoom << " " << c.latitude << " " << c.longitude << " " << c.width;
  }
}

TEST(GridLayout, KeysCentreFirstAndPrioritiesBySquaredDistance) {
  const GridLayout grid(4, 0, 2, 0, 2);
  const auto keys = grid.keysByDistance();
  ASSERT_EQ(keys.size(), 9u);
  EXPECT_EQ(keys.front(), TileKey(4, 1, 1));
  // Index 0 is the centre and 1 to 4 are its direct neighbours, which leaves the corners at 5 to
  // 8.
  for (std::size_t i = 5; i < 9; ++i) {
    EXPECT_TRUE(keys[i].x() != 1 && keys[i].y() != 1) << "corners last: " << keys[i].toString();
  }
  // Distances are taken in half tiles, which keeps them whole when the centre lies between tiles.
  // One tile away is 2² = 4 and a corner is 4 + 4 = 8.
  EXPECT_EQ(grid.priorityOf(TileKey(4, 1, 1)), 0);
  EXPECT_EQ(grid.priorityOf(TileKey(4, 1, 0)), 4);
  EXPECT_EQ(grid.priorityOf(TileKey(4, 2, 2)), 8);
  const GridLayout even(4, 0, 3, 0, 3);
  // The centre is at 1.5, so these four are each one half tile away on both axes: 1 + 1 = 2. Tile
  // (0, 0) is three away: 9 + 9 = 18.
  for (const TileKey& k : {TileKey(4, 1, 1), TileKey(4, 2, 1), TileKey(4, 1, 2), TileKey(4, 2, 2)}) {
    EXPECT_EQ(even.priorityOf(k), 2) << k.toString();
  }
  EXPECT_EQ(even.priorityOf(TileKey(4, 0, 0)), 18);
}

TEST(GridLayout, TileRectanglesInWorldPixels) {
  // A zoom 2 tile seen at zoom 3 is 512 pixels wide; a zoom 3 tile seen at zoom 2 is 128.
  EXPECT_EQ(GridLayout::displayTileRect(TileKey(2, 1, 1), 3.0), (TileRect{512, 512, 1024, 1024}));
  EXPECT_EQ(GridLayout::displayTileRect(TileKey(3, -1, 0), 3.0), (TileRect{-256, 0, 0, 256}));
  const TileRect half = GridLayout::displayTileRect(TileKey(3, 1, 1), 2.0);
  EXPECT_DOUBLE_EQ(half.right - half.left, 128);
}

TEST(GridLayout, RetainedTilesKeepLabelsWhileTheirAreaLoadsWithoutLabels) {
  // At zoom 5 this tile covers columns 4 to 5 and rows 4 to 5, so (5, 4) lies inside it and (20,
  // 20) does not.
  const TileKey retained(4, 2, 2);
  const TileStatus loadingBelow{TileKey(5, 5, 4), false, true, false};
  const TileStatus labelledBelow{TileKey(5, 5, 4), true, true, false};
  const TileStatus far{TileKey(5, 20, 20), false, true, false};
  EXPECT_TRUE(retainedSymbolsNeeded({loadingBelow}, true, retained));
  EXPECT_FALSE(retainedSymbolsNeeded({labelledBelow}, true, retained));
  EXPECT_TRUE(retainedSymbolsNeeded({far}, true, retained)) << "nothing covers its area";
  EXPECT_FALSE(retainedSymbolsNeeded({loadingBelow}, false, retained));
  EXPECT_TRUE(retainedSymbolsNeeded({TileStatus{TileKey(3, 1, 1), false, true, false}}, true, retained))
      << "a shallower current tile over it";
  EXPECT_FALSE(tilesOverlap(TileKey(4, 2, 2), TileKey(4, 2, 3)));
}

TEST(GridLayout, TheCurrentLevelIsReadyOnceEveryTileLoadedAndFadedIn) {
  // With no tiles there is nothing to wait for, so an empty level counts as ready.
  EXPECT_TRUE(currentLevelReady({}));
  EXPECT_TRUE(currentLevelReady({{TileKey(1, 0, 0), false, false, true}}));
  EXPECT_FALSE(currentLevelReady({{TileKey(1, 0, 0), false, false, true}, {TileKey(1, 1, 0), false, true, true}}));
  EXPECT_FALSE(currentLevelReady({{TileKey(1, 0, 0), true, false, false}})) << "still fading in";
}

}  // namespace
}  // namespace tilevane
