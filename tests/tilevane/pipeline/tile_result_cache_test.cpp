// The display-tile result cache: costs, replacement, and the registry of
// signatures trimmed to the budget.
#include "tilevane/pipeline/tile_result_cache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tilevane {
namespace {

// Filled because a fresh QImage holds uninitialised pixels.
QImage image(int side) {
  QImage i(side, side, QImage::Format_ARGB32_Premultiplied);
  i.fill(Qt::transparent);
  return i;
}

bool registered(const std::string& signature) {
  const auto all = TileResultCache::registeredSignatures();
  return std::find(all.begin(), all.end(), signature) != all.end();
}

TEST(TileResultCache, ResultsCostTheirPixelsAndOverlaysAndReplaceEachOther) {
  TileResult result;
  EXPECT_EQ(result.cost(), 64);
  result.image = image(10);
  result.overImage = image(5);
  result.overlayBytes = 1000;
  // The base cost of an empty result is 64, and each image adds width x height x 4 bytes: 10x10
  // gives 400 and 5x5 gives 100, so the sum is 1564.
  EXPECT_EQ(result.cost(), 64 + 400 + 100 + 1000);

  TileResultCache cache(100000);
  cache.put(TileKey(3, 1, 1), result);
  const QImage held = cache.get(TileKey(3, 1, 1))->image;
  EXPECT_EQ(held.cacheKey(), result.image.cacheKey()) << "a handle of the same pixels, not a copy";
  TileResult other;
  other.inputSet = {"s"};
  // Same key, so the 1564 of the first entry must leave the total; only the 64 of the image-less
  // result remains.
  cache.put(TileKey(3, 1, 1), other);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.totalCost(), 64);
  cache.put(TileKey(3, 2, 1), result);
  cache.removeWhere([](const TileKey& k) { return k.x() == 2; });
  EXPECT_EQ(cache.get(TileKey(3, 2, 1)), nullptr);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
}

TEST(TileResultCache, AskingForASignatureTrimsTheLeastRecentlyUsedOthers) {
  TileResult big;
  // 36 overlay bytes on top of the base cost of 64 make each cache weigh exactly 100, which the
  // budgets below build on.
  big.overlayBytes = 100 - 64;
  for (const char* s : {"trim-a", "trim-b", "trim-c"}) {
    auto cache = TileResultCache::forSignature(s, 1000);
    cache->put(TileKey(1, 0, 0), big);
    EXPECT_EQ(cache->totalCost(), 100);
  }
  TileResultCache::forSignature("trim-b", 1000);  // b becomes the most recent
  // Three caches hold 300 against a budget of 250. Recency now runs a, c, b, so dropping trim-a
  // alone brings the total to 200 and the trimming stops.
  const auto d = TileResultCache::forSignature("trim-d", 250);
  EXPECT_FALSE(registered("trim-a")) << "least recently used, and the total exceeded the budget";
  EXPECT_TRUE(registered("trim-c"));
  EXPECT_TRUE(registered("trim-b"));
  EXPECT_TRUE(registered("trim-d"));
  EXPECT_EQ(TileResultCache::forSignature("trim-d", 250), d) << "the same cache again";

  TileResultCache::forSignature("trim-c", 250)->put(TileKey(1, 0, 0), big);
  // A budget of 1 is less than one filled cache costs, yet two signatures must survive. The one
  // just asked for moves to the back of the list.
  TileResultCache::forSignature("trim-b", 1)->put(TileKey(1, 0, 0), big);
  const auto sigs = TileResultCache::registeredSignatures();
  EXPECT_GE(sigs.size(), 2u) << "at least two survive";
  EXPECT_EQ(sigs.back(), "trim-b");

  TileResultCache::releaseSignature("trim-b");
  EXPECT_TRUE(registered("trim-b")) << "released, still registered";
  // The tile put above went with the release, so the same name now yields an empty cache.
  EXPECT_EQ(TileResultCache::forSignature("trim-b", 1000)->size(), 0u);
}

}  // namespace
}  // namespace tilevane
