// Raster and elevation tiles: decoding outside bytes safely, and the store's
// shared images, absent keys and refreshes.
#include "tilevane/pipeline/raster_tile_store.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "core/time/virtual_time.h"
#include "support/event_loop.h"
#include "tilevane/pipeline/pipeline_test_support.h"
#include "tilevane/pipeline/raster_decoding.h"

namespace tilevane {
namespace {

using namespace pipeline_testing;
using orvanta::testing::processEventsUntil;

// Both ARGB32 and PNG hold straight alpha, so the colour reaches the decoder without having been
// multiplied by its alpha.
Bytes png(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(out.begin(), out.end());
}

TEST(RasterDecoding, MapImagesArePremultipliedElevationStraightAndOversizeRefused) {
  // Half transparency tells the two decodings apart: premultiplied, the red of 200 would be stored
  // as about 200 · 128 / 255 = 100.
  const Bytes half = png(4, 4, qRgba(200, 100, 50, 128));
  const QImage map = decodeRasterImage(half, false);
  ASSERT_FALSE(map.isNull());
  EXPECT_EQ(map.format(), QImage::Format_ARGB32_Premultiplied);
  const QImage dem = decodeRasterImage(half, true);
  EXPECT_EQ(dem.format(), QImage::Format_RGBA8888);
  EXPECT_EQ(dem.pixelColor(0, 0).red(), 200) << "heights are read from straight channels";
  EXPECT_EQ(decodeRasterImage(gzip(half), false).size(), QSize(4, 4));
  // A side may be 2048 pixels at most, however small the other side is: 2049 by 1 is refused and
  // 2048 by 1 accepted.
  EXPECT_TRUE(decodeRasterImage(png(2049, 1, 0xff000000), false).isNull());
  EXPECT_FALSE(decodeRasterImage(png(2048, 1, 0xff000000), false).isNull());
  EXPECT_TRUE(decodeRasterImage({1, 2, 3}, false).isNull());
  EXPECT_TRUE(decodeRasterImage({0x1F, 0x8B, 3}, false).isNull());
}

struct RasterHarness {
  std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>("raster-test", 0, 10);
  std::unique_ptr<RasterTileStore> store;
  std::vector<TileKey> refreshed;
  RasterHarness() {
    app();
    RasterTileStore::Options o;
    o.provider = provider;
    o.tileSize = 512;
    o.clock = std::make_shared<orvanta::VirtualTime>();
    store = std::make_unique<RasterTileStore>(o);
    // The callback keeps a pointer to this harness, so the harness must stay where it is while the
    // store lives.
    store->setOnRefreshed([this](const TileKey& k) { refreshed.push_back(k); });
  }
  // answer runs after the request has started, because the provider has no call to answer before
  // that. Leave it out for a key that must be settled without the source; if the source were
  // asked, the wait would run out and fail the test.
  RasterTilePtr obtain(TileKey key, std::function<void()> answer = {}) {
    auto pending = watch(store->obtain(key, nullptr));
    if (answer) answer();
    EXPECT_TRUE(processEventsUntil([&] { return pending.done(); }));
    return pending.done() ? pending.get() : nullptr;
  }
};

TEST(RasterTileStore, ImagesAreSharedHandlesAndAbsentKeysAreRemembered) {
  RasterHarness h;
  // A step up in zoom halves both coordinates: x and y of 10 at zoom 5 become 5 at zoom 4.
  EXPECT_EQ(h.store->dataKeyFor(TileKey(5, 10, 10)), TileKey(4, 5, 5)) << "512-pixel tiles one zoom up";
  const auto tile = h.obtain(TileKey(4, 5, 5), [&] { h.provider->answerData(0, png(8, 8, 0xff336699)); });
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->image.format(), QImage::Format_ARGB32_Premultiplied);
  const auto peeked = h.store->peek(TileKey(4, 5, 5));
  ASSERT_NE(peeked, nullptr);
  EXPECT_EQ(peeked->image.cacheKey(), tile->image.cacheKey()) << "no copy of the pixels";
  // The copy shares its pixels until it is written to; fill then gives it pixels of its own.
  QImage changed = peeked->image;
  changed.fill(Qt::red);
  EXPECT_EQ(h.store->peek(TileKey(4, 5, 5))->image.pixel(0, 0), 0xff336699u) << "the cache's image is untouched";

  EXPECT_EQ(h.obtain(TileKey(4, 1, 1), [&] { h.provider->answer(1, TileResponse::notFound()); }), nullptr);
  EXPECT_TRUE(h.store->knownAbsent(TileKey(4, 1, 1)));
  // No answer is supplied, and the count of two calls below shows that the source was not asked
  // again.
  EXPECT_EQ(h.obtain(TileKey(4, 1, 1)), nullptr);
  EXPECT_EQ(h.provider->calls.size(), 2u);

  EXPECT_EQ(h.obtain(TileKey(4, 2, 2), [&] { h.provider->answerData(2, {1, 2, 3}); }), nullptr);
  EXPECT_EQ(h.obtain(TileKey(4, 2, 2)), nullptr) << "a tile that does not decode is throttled";
  EXPECT_EQ(h.provider->calls.size(), 3u);

  // The function is static and works without a particular store. The tile obtained earlier holds
  // its own reference, so its pixels outlive the cache entry.
  RasterTileStore::clearMemoryCaches();
  EXPECT_EQ(h.store->peek(TileKey(4, 5, 5)), nullptr);
  EXPECT_FALSE(tile->image.isNull()) << "a handle given out stays valid";
}

}  // namespace
}  // namespace tilevane
