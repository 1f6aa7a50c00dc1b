/*
 * Pins the integer arithmetic of tile keys with hand-computed values. A key keeps whatever column
 * it is given, wrapping is a separate step, and going to a shallower zoom uses floor division so
 * that columns west of zero stay right. The last table checks dataKeyForDisplay, which combines
 * these: shift the zoom, clamp it, take the ancestor, then wrap.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "tilevane/core/tile_key.h"

using tilevane::TileFraction;
using tilevane::TileKey;

TEST(TileKey, WrapsColumnsByNonNegativeModuloOnly) {
  // Zoom 2 has 4 columns, so -1 becomes 3 and 9 becomes 1.
  EXPECT_EQ(TileKey::wrapped(2, -1, 1), TileKey(2, 3, 1));
  EXPECT_EQ(TileKey::wrapped(2, 9, 1), TileKey(2, 1, 1));
  EXPECT_EQ(TileKey::wrapped(0, 5, 0), TileKey(0, 0, 0));
  EXPECT_EQ(TileKey::wrapped(3, -17, -4), TileKey(3, 7, -4));  // rows are never wrapped
  EXPECT_EQ(TileKey(4, -3, 99), TileKey(4, -3, 99));           // plain construction keeps everything
}

TEST(TileKey, AncestorUsesFloorDivisionWithoutWrapping) {
  // Two levels up divides by 4: floor(-3 / 4) = -1, where truncation would give 0, and 7 / 4 = 1.
  EXPECT_EQ(TileKey(5, -3, 7).ancestorAt(3), TileKey(3, -1, 1));
  EXPECT_EQ(TileKey(12, 2650, 1612).ancestorAt(12), TileKey(12, 2650, 1612));
  EXPECT_EQ(TileKey(12, 2650, 1612).ancestorAt(0), TileKey(0, 0, 0));
  EXPECT_THROW(TileKey(3, 1, 1).ancestorAt(4), std::invalid_argument);
  EXPECT_THROW(TileKey(3, 1, 1).ancestorAt(-1), std::invalid_argument);
}

TEST(TileKey, FractionInsideAnAncestor) {
  // The ancestor spans 4 tiles at zoom 3: 9 mod 4 = 1 gives 0.25, row 2 gives 0.5, and the size is
  // 1/4.
  EXPECT_EQ(TileKey(3, 9, 2).fractionOf(TileKey(1, 0, 0)), (TileFraction{0.25, 0.5, 0.25}));
  EXPECT_EQ(TileKey(3, 9, 2).fractionOf(TileKey(3, 9, 2)), (TileFraction{0, 0, 1}));
  // A world copy to the west measured against the wrapped ancestor.
  EXPECT_EQ(TileKey(2, -1, 3).fractionOf(TileKey(1, 1, 1)), (TileFraction{0.5, 0.5, 0.5}));
}

TEST(TileKey, TextFormEqualityAndHash) {
  EXPECT_EQ(TileKey(12, 2650, 1612).toString(), "TileKey(12/2650/1612)");
  EXPECT_EQ(TileKey(1, -1, 0).toString(), "TileKey(1/-1/0)");
  std::unordered_set<TileKey> keys{TileKey(1, 0, 1), TileKey(1, 1, 0), TileKey(0, 1, 1), TileKey(1, 0, 1)};
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_TRUE(keys.count(TileKey(1, 1, 0)));
}

struct DataKeyCase {
  TileKey display;
  std::int64_t offset, minZoom, maxZoom;
  bool cap;
  std::optional<TileKey> expected;
};

TEST(TileKey, DataKeyForDisplay) {
  // In the over-zoom row 16 - 1 = 15 is clamped to 14, two levels up, so 400 / 4 = 100 and 260 / 4
  // = 65.
  const DataKeyCase cases[] = {
      {TileKey(0, 0, 0), -1, 0, 14, false, TileKey(0, 0, 0)},        // clamp lifts -1 to 0
      {TileKey(16, 400, 260), -1, 0, 14, false, TileKey(14, 100, 65)},  // over-zoom stays at max
      {TileKey(3, 5, 2), -1, 5, 14, false, std::nullopt},            // source starts deeper
      {TileKey(4, -1, 3), -1, 0, 14, false, TileKey(3, 7, 1)},       // shifted, then wrapped
      {TileKey(6, 10, 20), 1, 0, 14, true, TileKey(6, 10, 20)},      // cap keeps display zoom
      {TileKey(6, 10, 20), 1, 0, 14, false, std::nullopt},           // deeper than display
      {TileKey(6, 10, 20), 0, 0, 14, true, TileKey(6, 10, 20)},
      {TileKey(5, 64, 3), 0, 0, 14, true, TileKey(5, 0, 3)},         // world copy to the east
      {TileKey(5, 1, 1), 0, 9, 3, false, std::nullopt},              // empty zoom range
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tilevane::dataKeyForDisplay(c.display, c.offset, c.minZoom, c.maxZoom, c.cap), c.expected)
        << c.display.toString() << " offset " << c.offset;
  }
}
