// The layer's pure values: the automatic result-cache budget, the result
// signature, the coverage masks of the overlay offers and the stepped frames.
#include <gtest/gtest.h>

#include <unordered_set>

#include "tilevane/layer/frame_driver.h"
#include "tilevane/layer/overlay_coverage.h"
#include "tilevane/layer/result_signature.h"
#include "tilevane/labelpainter/label_continuity.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane {
namespace {

// A tile counts as 256 px of view whatever the ratio, and the ratio sets its stored side. 1920 ×
// 1080 needs 8 × 5 tiles, plus 3 each way 11 × 8 = 88; at ratio 1.5 that is 88 × 384² × 4 × 2.5 =
// 129761280. The same sum gives 27525120 for 800 × 600, raised to 64 MiB, and 566231040 for 3840 ×
// 2160 at 2, cut to 256 MiB. An empty view also lands on the minimum.
TEST(AutoRasterCacheBytes, FollowsTheViewportAndRatioWithinItsBounds) {
  struct Case {
    double width, height, ratio;
    std::int64_t bytes;
  };
  const Case cases[] = {
      {800, 600, 1, 67108864},      // the minimum
      {1920, 1080, 1.5, 129761280},
      {1920, 1080, 2, 230686720},
      {3840, 2160, 2, 268435456},   // the maximum
      {1024, 760, 2, 110100480},    // (4 + 3) × (3 + 3) × 512² × 4 × 2.5
      {0, 0, 1, 67108864},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(autoRasterCacheBytesFor(c.width, c.height, c.ratio), c.bytes) << c.width << "×" << c.height << "@" << c.ratio;
  }
}

// The text becomes a field of the result signature, so two ratios that differ in the last bit must
// not print alike. 0.1 + 0.2 is not the double nearest 0.3 and needs 17 digits to read back as
// itself.
TEST(PixelRatioText, IsTheShortestExactDecimalWithAWholeNumbersFraction) {
  EXPECT_EQ(pixelRatioText(1), "1.0");
  EXPECT_EQ(pixelRatioText(2), "2.0");
  EXPECT_EQ(pixelRatioText(1.5), "1.5");
  EXPECT_EQ(pixelRatioText(1.25), "1.25");
  EXPECT_EQ(pixelRatioText(0.1 + 0.2), "0.30000000000000004");
}

// For the signature the telling part is the cache key, whose text reappears there; load answers
// with a default response.
class FixedProvider final : public VectorTileProvider {
 public:
  explicit FixedProvider(std::string key) : key_(std::move(key)) {}
  QCoro::Task<TileResponse> load(TileKey, std::shared_ptr<CancellationToken>) override { co_return TileResponse(); }
  std::string cacheKey() const override { return key_; }
  int minzoom() const override { return 0; }
  int maxzoom() const override { return 14; }
  void dispose() override {}

 private:
  std::string key_;
};

// Roads is listed before land, and the raster source is named dem, so the expected text shows
// where sorting puts them. The raster name is sorted with its prefix: raster:dem falls between
// land and roads, where a bare dem would come first.
VectorLayerOptions signatureOptions() {
  VectorLayerOptions options;
  const Json document = Json::parse(R"({"version": 8, "name": "bright", "sources": {}, "layers": []})");
  options.theme = ThemeReader().read(document);
  options.tileProviders = std::make_shared<const TileProviders>(
      TileProviders::Providers{{"roads", std::make_shared<FixedProvider>("https://b/{z}")},
                               {"land", std::make_shared<FixedProvider>("https://a/{z}")}},
      TileProviders::PromoteIds{{"roads", PromoteId("osm_id")}});
  auto rasters = std::make_shared<RasterSources>();
  (*rasters)["dem"] = RasterTileSource{std::make_shared<FixedProvider>("https://dem/{z}"), 256, std::nullopt};
  options.rasterSources = rasters;
  options.signatureFlag = true;
  return options;
}

TEST(ResultSignature, JoinsTheFieldsInOrderWithSortedSources) {
  VectorLayerOptions options = signatureOptions();
  EXPECT_EQ(resultSignatureOf(options, 2),
            "bright@8#|-1|2.0|true|screen|null|null|land=https://a/{z},raster:dem=https://dem/{z},"
            "roads=https://b/{z}|promoteId:roads=PromoteId(osm_id)");
}

TEST(ResultSignature, ChangesWithThePixelRatioAndTheStyleDocument) {
  VectorLayerOptions options = signatureOptions();
  const std::string one = resultSignatureOf(options, 1);
  EXPECT_NE(one, resultSignatureOf(options, 2)) << "images of another ratio are never reused";
  EXPECT_EQ(one, resultSignatureOf(options, 1.0));
  options.styleDigest = "9f2c";
  const std::string edited = resultSignatureOf(options, 1);
  EXPECT_NE(edited, one) << "a style edited in place keeps its theme id but not its tiles";
  // The digest is a suffix on an otherwise unchanged signature.
  EXPECT_EQ(edited, one + "|document:9f2c");
  options.signatureFlag = false;
  // The digest is still set here, so the flag alone makes the difference.
  EXPECT_NE(resultSignatureOf(options, 1), edited);
}

TEST(UncoveredPart, MarksTheCellsOtherTilesDrawRowByRow) {
  const TileKey key(3, 2, 5);
  // Depth 1: children (4, 4..5, 10..11); the top-right and bottom-left drawn.
  const TileKeySet drawn{TileKey(4, 5, 10), TileKey(4, 4, 11)};
  const auto covers = [&](const TileKey& k) { return drawn.count(k) != 0; };
  const auto part = uncoveredPart(key, 1, covers);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->side, 2);
  ASSERT_TRUE(part->skip);
  // Cells run (4,10), (5,10), (4,11), (5,11), and 1 marks one that another tile draws.
  EXPECT_EQ(*part->skip, (std::vector<std::uint8_t>{0, 1, 1, 0}));
  EXPECT_FALSE(uncoveredPart(key, 1, [](const TileKey&) { return true; })) << "all drawn: nothing left";
  // With nothing drawn elsewhere the 4 × 4 cells of depth 2 collapse to one cell without a mask,
  // meaning draw it whole. That differs from no result, which means draw nothing.
  EXPECT_EQ(uncoveredPart(key, 2, [](const TileKey&) { return false; }), (UncoveredPart{1, nullptr}));
  // A finer tile under a coarser one that draws is left out.
  EXPECT_FALSE(uncoveredPart(TileKey(5, 9, 21), -2, [&](const TileKey& k) { return k == key; }));
  // A negative depth looks upwards: two levels above (5, 9, 21) is (3, 9 / 4, 21 / 4) = (3, 2, 5).
  // An ancestor covers the tile whole or not at all, so no mask can arise.
  EXPECT_EQ(uncoveredPart(TileKey(5, 9, 21), -2, [](const TileKey&) { return false; }), (UncoveredPart{1, nullptr}));
}

// Levels 3 and 7 are both 2 away from 5, and 7 wins; 8 is 3 away and loses to 3. A lone level 4
// away is still taken, and an empty set gives no level.
TEST(NearestLevel, PrefersTheDeeperLevelOnATie) {
  EXPECT_EQ(nearestLevel({3, 7}, 5), 7);
  EXPECT_EQ(nearestLevel({3, 8}, 5), 3);
  EXPECT_EQ(nearestLevel({9}, 5), 9);
  EXPECT_FALSE(nearestLevel({}, 5));
}

TEST(UncoveredByKeys, LeavesOutWhatAnAncestorDrawsAndMasksDrawnDescendants) {
  const TileKey key(10, 4, 6);
  EXPECT_FALSE(uncoveredByKeys(key, {key}));
  // Two levels up, (10, 4, 6) lies in (8, 4 / 4, 6 / 4) = (8, 1, 1).
  EXPECT_FALSE(uncoveredByKeys(key, {TileKey(8, 1, 1)}));
  EXPECT_EQ(uncoveredByKeys(key, {TileKey(10, 5, 6)}), (UncoveredPart{1, nullptr}));
  const auto part = uncoveredByKeys(key, {TileKey(11, 8, 12)});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->side, 2);
  // The children are columns 8..9 and rows 12..13, so (11, 8, 12) is the top-left cell, the first
  // of the mask.
  EXPECT_EQ(*part->skip, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  // 4 × 16 = 64 and 6 × 16 = 96: this tile does lie under the key, but four levels down, so it is
  // ignored and the key is drawn whole.
  EXPECT_EQ(uncoveredByKeys(key, {TileKey(14, 64, 96)}), (UncoveredPart{1, nullptr})) << "deeper than 3 levels";
}

TEST(DrawnLabels, NamesTheDrawnOnesOnlyWhenSomeWereNot) {
  using labels::drawnLabels;
  using Drawn = std::unordered_set<std::int32_t>;
  EXPECT_FALSE(drawnLabels({}, Drawn{1}));
  EXPECT_FALSE(drawnLabels({4, 5}, Drawn{4, 5, 6})) << "all drawn";
  // The result holds positions in the list, not label ids: 4 and 6 stand at 0 and 2.
  EXPECT_EQ(drawnLabels({4, 5, 6}, Drawn{6, 4}), (std::vector<int>{0, 2}));
  // None drawn gives an empty list, while no result means there is nothing to leave out; a caller
  // must keep the two apart.
  EXPECT_EQ(drawnLabels({4, 5}, Drawn{}), std::vector<int>{});
}

TEST(SteppedFrameDriver, TicksRunningTickersThenRunsWhatWaitsForTheFrameToEnd) {
  SteppedFrameDriver driver;
  std::vector<std::string> log;
  auto a = driver.createTicker([&] { log.push_back("a"); });
  // Declared ahead of its callback, which captures it by reference to stop itself in the middle of
  // a frame.
  std::unique_ptr<FrameTicker> b;
  b = driver.createTicker([&] {
    log.push_back("b");
    b->stop();
  });
  driver.frame();
  EXPECT_TRUE(log.empty()) << "nothing runs until started";
  a->start();
  b->start();
  driver.frame([&] {
    log.push_back("paint");
    driver.afterFrame([&] { log.push_back("after"); });
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "paint", "after"}));
  EXPECT_TRUE(driver.anyTickerActive());
  a.reset();
  EXPECT_FALSE(driver.anyTickerActive()) << "a destroyed ticker stops";
}

}  // namespace
}  // namespace tilevane
