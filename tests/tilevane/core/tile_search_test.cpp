/*
 * Checks which keys the two tile searches probe, in which order, and what they return. A lookup
 * object stands in for the tile store: it logs each key it is asked for and answers from a small
 * table. The upward search has to stop at the first hit, the downward one collects hits over two
 * levels, and both are held to their zoom limits through the log.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "tilevane/core/tile_search.h"

using tilevane::TileKey;

namespace {

// Records every probe and answers from a fixed table.
struct RecordingLookup {
  std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, int> values;
  std::vector<TileKey> probed;

  void add(TileKey k, int v) { values[{k.z(), k.x(), k.y()}] = v; }
  // Logs the key before looking it up, so misses count as probes too.
  std::optional<int> operator()(const TileKey& k) {
    probed.push_back(k);
    auto it = values.find({k.z(), k.x(), k.y()});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

std::vector<std::int64_t> zooms(const std::vector<TileKey>& keys) {
  std::vector<std::int64_t> z;
  for (const auto& k : keys) z.push_back(k.z());
  return z;
}

}  // namespace

TEST(TileSearch, AncestorsProbeAtMostFiveLevelsUpAndStopAtMinZoom) {
  RecordingLookup lookup;
  // std::ref is needed because the assertions read the log of this very object; probes logged by a
  // copy would be lost.
  EXPECT_EQ(tilevane::findWithAncestors(TileKey(12, 100, 200), 0, std::ref(lookup)), std::nullopt);
  // The minimum zoom is 0, yet the search ends at 12 - 5 = 7.
  EXPECT_EQ(zooms(lookup.probed), (std::vector<std::int64_t>{12, 11, 10, 9, 8, 7}));

  RecordingLookup onlyKey;
  tilevane::findWithAncestors(TileKey(6, 1, 1), 6, std::ref(onlyKey));
  EXPECT_EQ(onlyKey.probed, (std::vector<TileKey>{TileKey(6, 1, 1)}));

  RecordingLookup towardsMin;
  tilevane::findWithAncestors(TileKey(6, 1, 1), 4, std::ref(towardsMin));
  EXPECT_EQ(zooms(towardsMin.probed), (std::vector<std::int64_t>{6, 5, 4}));

  RecordingLookup top;
  tilevane::findWithAncestors(TileKey(1, 1, 1), 0, std::ref(top));
  EXPECT_EQ(zooms(top.probed), (std::vector<std::int64_t>{1, 0}));
}

TEST(TileSearch, AncestorsReturnTheNearestFoundValue) {
  RecordingLookup lookup;
  // From zoom 10, 50 / 4 = 12 and 100 / 4 = 25. The probes are zooms 10, 9 and 8, so the entry at
  // zoom 7 is not reached.
  lookup.add(TileKey(8, 12, 25), 8);  // grandparent of (10, 50, 100)
  lookup.add(TileKey(7, 6, 12), 7);
  EXPECT_EQ(tilevane::findWithAncestors(TileKey(10, 50, 100), 0, std::ref(lookup)), 8);
  EXPECT_EQ(lookup.probed.size(), 3u);
  // Negative display columns search negative ancestors (floor division).
  RecordingLookup negative;
  // floor(-1 / 2) = -1 and 1 / 2 = 0.
  negative.add(TileKey(4, -1, 0), 1);
  EXPECT_EQ(tilevane::findWithAncestors(TileKey(5, -1, 1), 0, std::ref(negative)), 1);
}

TEST(TileSearch, DescendantsWalkDepthFirstTwoLevels) {
  RecordingLookup lookup;
  lookup.add(TileKey(3, 2, 2), 1);  // first child found: not expanded
  // The second child is (3, 3, 2), whose own children are columns 6 to 7 and rows 4 to 5 at zoom
  // 4.
  lookup.add(TileKey(4, 6, 4), 2);  // a grandchild under the second child
  lookup.add(TileKey(4, 7, 5), 3);
  const auto found = tilevane::findDescendants(TileKey(2, 1, 1), 14, std::ref(lookup));
  EXPECT_EQ(found, (std::vector<int>{1, 2, 3}));
  ASSERT_GE(lookup.probed.size(), 3u);
  EXPECT_EQ(lookup.probed[0], TileKey(3, 2, 2));
  EXPECT_EQ(lookup.probed[1], TileKey(3, 3, 2));
  EXPECT_EQ(lookup.probed[2], TileKey(4, 6, 4));  // expanded before the next sibling
  EXPECT_EQ(lookup.probed.size(), 4u + 4u * 3u);  // 3 children expanded, 4 grandchildren each
}

TEST(TileSearch, DescendantsRespectMaxZoom) {
  RecordingLookup none;
  // Children would lie at zoom 15, past the maximum, so nothing is probed.
  EXPECT_TRUE(tilevane::findDescendants(TileKey(14, 1, 1), 14, std::ref(none)).empty());
  EXPECT_TRUE(none.probed.empty());

  RecordingLookup allChildren;
  // The values number the children row by row, so the expected 0, 1, 2, 3 also fixes the order of
  // the results.
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) allChildren.add(TileKey(1, dx, dy), dx + 2 * dy);
  EXPECT_EQ(tilevane::findDescendants(TileKey(0, 0, 0), 14, std::ref(allChildren)), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(allChildren.probed.size(), 4u);

  RecordingLookup oneLevel;
  // The four children at zoom 14 all miss, but their children would be at 15, so the walk ends
  // there.
  tilevane::findDescendants(TileKey(13, 0, 0), 14, std::ref(oneLevel));
  EXPECT_EQ(zooms(oneLevel.probed), (std::vector<std::int64_t>{14, 14, 14, 14}));
}
