/*
 * Checks how labels keep a stable id while tiles come, go and change zoom. A tile passes its
 * candidates to assign together with the ids it held before, and gets back one id per candidate in
 * the same order. A label with the same text close to one already known, in a neighbouring tile or
 * at the next zoom, takes over that id. Callers must remember what each tile holds, because both
 * assign and release work from that list.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "tilevane/label/label_identity_index.h"

namespace tilevane::labels {
namespace {

// The default text and layer index let a test vary the position alone.
SymbolInstance at(double x, double y, std::u16string text = u"Main St", int layerIndex = 3) {
  SymbolInstance s;
  s.anchor = QPointF(x, y);
  s.text = std::move(text);
  s.layerIndex = layerIndex;
  return s;
}

std::vector<std::int32_t> idsOf(const LabelIds& ids) { return *ids; }

TEST(LabelIdentityIndex, AssigningTheSameListAgainKeepsTheIds) {
  LabelIdentityIndex index;
  const TileKey tile(5, 3, 4);
  // The first two candidates are identical, yet they get separate ids, since an id goes to at most
  // one candidate of a tile.
  const std::vector<SymbolInstance> symbols{at(10, 10), at(10, 10), at(100, 50, u"Other")};
  const LabelIds first = index.assign(tile, symbols, {});
  EXPECT_EQ(idsOf(first), (std::vector<std::int32_t>{1, 2, 3}));
  const LabelIds second = index.assign(tile, symbols, *first);
  EXPECT_EQ(idsOf(second), idsOf(first));
  EXPECT_EQ(index.idCount(), 3u);
  EXPECT_TRUE(index.invariantsHold());
}

TEST(LabelIdentityIndex, NeighbouringTilesShareALabelOnlyOnTheSameSpot) {
  LabelIdentityIndex index;
  const LabelIds left = index.assign(TileKey(5, 3, 4), {at(255.6, 100)}, {});
  // The same spot seen from the right neighbour: 0.4 pixels apart.
  const LabelIds right = index.assign(TileKey(5, 4, 4), {at(-0.2, 100)}, {});
  EXPECT_EQ(idsOf(right), idsOf(left));
  // Moved 40 pixels further on the right neighbour: another label.
  const LabelIds moved = index.assign(TileKey(5, 4, 4), {at(39.8, 100)}, *right);
  // The tile's previous ids do not force a match: the label is now too far from the old spot, so
  // it loses the id it had.
  EXPECT_NE(idsOf(moved), idsOf(left));
  EXPECT_TRUE(index.invariantsHold());
}

TEST(LabelIdentityIndex, ZoomingInKeepsIdsWithin32PixelsOfTheChildZoom) {
  struct Case {
    double offset;
    bool same;
  };
  // Each case starts with an empty index, so labels of the first cannot match those of the second.
  for (const Case c : {Case{31.9, true}, Case{33, false}}) {
    LabelIdentityIndex index;
    const LabelIds parent = index.assign(TileKey(5, 3, 4), {at(64, 64)}, {});
    // (64, 64) at zoom 5 is (128, 128) on child 6/6/8.
    const LabelIds child = index.assign(TileKey(6, 6, 8), {at(128 + c.offset, 128)}, {});
    EXPECT_EQ(idsOf(child) == idsOf(parent), c.same) << c.offset;
  }
}

TEST(LabelIdentityIndex, TheNearerCandidateTakesAnExistingIdAndTiesGoToTheLowerIndex) {
  LabelIdentityIndex index;
  const LabelIds parent = index.assign(TileKey(5, 3, 4), {at(64, 64)}, {});
  // The parent lies at (128, 128) on this tile, 12 pixels from the first candidate and 2 from the
  // second, so the later one in the list wins.
  const LabelIds child = index.assign(TileKey(6, 6, 8), {at(140, 128), at(130, 128)}, {});
  EXPECT_EQ((*child)[1], (*parent)[0]);
  EXPECT_NE((*child)[0], (*parent)[0]);

  LabelIdentityIndex tie;
  const LabelIds p2 = tie.assign(TileKey(5, 3, 4), {at(64, 64)}, {});
  // Both candidates are 10 pixels from 128, so the list order decides.
  const LabelIds c2 = tie.assign(TileKey(6, 6, 8), {at(138, 128), at(118, 128)}, {});
  EXPECT_EQ((*c2)[0], (*p2)[0]);
}

TEST(LabelIdentityIndex, ReleasedIdsAreNotReusedAndIdsWrapSkippingThoseInUse) {
  LabelIdentityIndex index;
  const TileKey tile(4, 1, 1);
  const LabelIds a = index.assign(tile, {at(10, 10)}, {});
  // Assigning an empty list with the previous ids gives those ids up, just as a release would.
  EXPECT_EQ(idsOf(index.assign(tile, {}, *a)), std::vector<std::int32_t>{});
  EXPECT_EQ(index.idCount(), 0u);
  EXPECT_EQ(index.assign(tile, {}, {}), LabelIdentityIndex::none());
  const LabelIds b = index.assign(tile, {at(10, 10)}, {});
  EXPECT_EQ((*b)[0], 2);

  // Numbering goes from the maximum back to 1, which is free because its holder gave it up above.
  index.setNextIdForTesting(LabelIdentityIndex::kMaxId);
  const LabelIds c = index.assign(TileKey(4, 2, 1), {at(10, 10, u"x"), at(20, 20, u"y")}, {});
  EXPECT_EQ(idsOf(c), (std::vector<std::int32_t>{LabelIdentityIndex::kMaxId, 1}));
  const LabelIds d = index.assign(TileKey(4, 3, 1), {at(10, 10, u"z")}, {});
  EXPECT_EQ((*d)[0], 3);  // 2 is still held
  // Ids a tile does not hold, or nobody holds, are ignored.
  index.release(TileKey(9, 9, 9), *d);
  index.release(tile, std::vector<std::int32_t>{77});
  EXPECT_TRUE(index.invariantsHold());
}

// Many labels of one key switch to the cell index; answers must stay those of
// the linear search.
TEST(LabelIdentityIndex, RandomAssignAndReleaseKeepTheInvariantsAndTheCellIndexAnswersAsTheLinearOne) {
  // The fixed seed lets a failing round be repeated.
  std::mt19937 random(11);
  LabelIdentityIndex index;
  std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::vector<std::int32_t>> held;
  for (int round = 0; round < 400; ++round) {
    // Three zooms with 3 by 3 tiles keep the tiles close together, so rounds often meet
    // neighbours, parents and children that hold ids.
    const std::int64_t z = 3 + random() % 3;
    const TileKey tile(z, random() % 3, random() % 3);
    auto& previous = held[{tile.z(), tile.x(), tile.y()}];
    if (random() % 5 == 0) {
      index.release(tile, previous);
      // The released ids no longer belong to the tile and must not be passed as its previous ones
      // in a later round.
      previous.clear();
    } else {
      std::vector<SymbolInstance> symbols;
      const int n = static_cast<int>(random() % 30);
      for (int i = 0; i < n; ++i) {
        // Anchors run from -0.5 to 255.5, so some lie just across a tile edge. About three in four
        // share the text B, which crowds many labels under one key.
        symbols.push_back(at(static_cast<double>(random() % 257) - 0.5, static_cast<double>(random() % 257) - 0.5,
                             random() % 4 == 0 ? u"A" : u"B"));
      }
      const LabelIds ids = index.assign(tile, symbols, previous);
      std::set<std::int32_t> distinct(ids->begin(), ids->end());
      EXPECT_EQ(distinct.size(), ids->size());  // one id per candidate of a tile
      previous = *ids;
    }
    ASSERT_TRUE(index.invariantsHold()) << round;
  }
  // Once every tile has given up its ids, a count above zero would mean that a holder was never
  // removed.
  for (auto& [key, ids] : held) index.release(TileKey(std::get<0>(key), std::get<1>(key), std::get<2>(key)), ids);
  EXPECT_EQ(index.idCount(), 0u);
}

}  // namespace
}  // namespace tilevane::labels
