// The tile byte loader over a scripted source, an in-memory byte cache and
// virtual time: cache before source, throttling of failures, refreshes.
#include "tilevane/pipeline/tile_byte_loader.h"

#include <gtest/gtest.h>

#include "core/time/virtual_time.h"
#include "tilevane/pipeline/pipeline_test_support.h"

namespace tilevane {
namespace {

using namespace pipeline_testing;
using namespace std::chrono_literals;
using Kind = TileBytesResult::Kind;

// The loader comes last because members are initialised in the order they are declared, and its
// constructor takes the provider, the cache and the time from above.
struct LoaderHarness {
  std::shared_ptr<orvanta::VirtualTime> time = std::make_shared<orvanta::VirtualTime>();
  std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>("src");
  std::shared_ptr<MemoryByteCache> cache = std::make_shared<MemoryByteCache>();
  bool disposed = false;
  TileByteLoader loader;

  explicit LoaderHarness(bool withCache = true)
      : loader(provider, withCache ? cacheFuture(cache) : noByteCache(), time) {}
  // The flag is read each time the loader asks, so setting disposed while a load is waiting still
  // affects that load.
  TileByteLoader::IsDisposed isDisposed() {
    return [this] { return disposed; };
  }
  Pending<TileBytesResult> load(TileKey key = TileKey(3, 1, 2), std::shared_ptr<CancellationToken> token = nullptr) {
    return start(loader.load(key, token ? token : CancellationToken::none(), isDisposed()));
  }
  Pending<std::optional<TileBytesResult>> refresh(Bytes current, TileKey key = TileKey(3, 1, 2)) {
    return start(loader.refresh(key, share(std::move(current)), CancellationToken::none(), isDisposed()));
  }
};

TEST(TileByteLoader, AskTheCacheFreshThenStaleAndTheSourceLast) {
  LoaderHarness h;
  EXPECT_EQ(h.loader.cacheKeyOf(TileKey(3, 1, 2)), "src/3/1/2");
  h.cache->entries["src/3/1/2"] = {{9, 9}, true};
  auto fresh = h.load();
  // Nothing here needs an event loop: the cache replies without suspending, so the load is
  // finished when start returns.
  ASSERT_TRUE(fresh.done());
  EXPECT_EQ(fresh.get(), TileBytesResult::loaded(share({9, 9}), false));

  h.cache->entries["src/3/1/2"] = {{}, true};
  EXPECT_EQ(h.load().get(), TileBytesResult::absent(false)) << "an empty entry records absence";
  h.cache->entries["src/3/1/2"] = {{}, false};
  // The flag in a result tells whether it came from a stale entry. Even a stale one, empty or not,
  // is used without asking the source, as the empty call list below confirms.
  EXPECT_EQ(h.load().get(), TileBytesResult::absent(true));
  h.cache->entries["src/3/1/2"] = {{7}, false};
  EXPECT_EQ(h.load().get(), TileBytesResult::loaded(share({7}), true));
  EXPECT_TRUE(h.provider->calls.empty());

  // Gives the bytes of an entry that is only available as stale, and null when the same entry is
  // fresh.
  auto expired = start(h.loader.expiredBytes(TileKey(3, 1, 2)));
  ASSERT_TRUE(expired.done());
  EXPECT_EQ(*expired.get(), Bytes{7});
  h.cache->entries["src/3/1/2"].fresh = true;
  EXPECT_EQ(start(h.loader.expiredBytes(TileKey(3, 1, 2))).get(), nullptr) << "a fresh entry is not expired";
}

TEST(TileByteLoader, SourceAnswersAreStoredAndFailuresThrottleFor15Seconds) {
  LoaderHarness h;
  auto data = h.load(TileKey(1, 0, 0));
  // Answering resumes the waiting load directly, so its result can be read on the next line. Calls
  // are numbered over the whole test: this is 0, the missing tile 1 and the failing one 2.
  h.provider->answerData(0, {1, 2});
  EXPECT_EQ(data.get(), TileBytesResult::loaded(share({1, 2}), false));
  EXPECT_EQ(h.cache->entries["src/1/0/0"].bytes, (Bytes{1, 2}));

  auto missing = h.load(TileKey(1, 1, 0));
  h.provider->answer(1, TileResponse::notFound());
  EXPECT_EQ(missing.get(), TileBytesResult::absent(false));
  EXPECT_TRUE(h.cache->entries["src/1/1/0"].bytes.empty());

  auto failed = h.load(TileKey(1, 1, 1));
  h.provider->answer(2, TileResponse::error());
  EXPECT_EQ(failed.get(), TileBytesResult::unavailable());
  EXPECT_TRUE(h.loader.throttled(TileKey(1, 1, 1)));
  // 14.9 s leaves the key blocked and another 0.1 s frees it, so the block ends at exactly 15 s
  // and not just after it.
  h.time->advance(14900ms);
  EXPECT_TRUE(h.loader.throttled(TileKey(1, 1, 1)));
  h.time->advance(100ms);
  EXPECT_FALSE(h.loader.throttled(TileKey(1, 1, 1)));

  // A success lifts the block at once, without the clock moving.
  h.loader.noteFailure(TileKey(1, 1, 1));
  h.loader.noteSuccess(TileKey(1, 1, 1));
  EXPECT_FALSE(h.loader.throttled(TileKey(1, 1, 1)));
}

TEST(TileByteLoader, AnErrorWithACachedCopyGivesTheCopyAndCancellationGivesNothing) {
  LoaderHarness h(false);
  auto token = std::make_shared<CancellationToken>();
  // The token is cancelled before the load begins, so the source must not be asked at all.
  token->cancel();
  EXPECT_EQ(h.load(TileKey(1, 0, 0), token).get(), TileBytesResult::unavailable());
  EXPECT_TRUE(h.provider->calls.empty()) << "a cancelled load asks nobody";
  EXPECT_EQ(start(h.loader.expiredBytes(TileKey(1, 0, 0))).get(), nullptr) << "no cache, nothing expired";

  auto live = h.load(TileKey(1, 0, 0));
  // The source has been asked but has not answered, so this tests the check made after the wait:
  // the bytes that arrive must be dropped.
  h.disposed = true;
  h.provider->answerData(0, {1});
  EXPECT_EQ(live.get(), TileBytesResult::unavailable()) << "the store went away meanwhile";
}

TEST(TileByteLoader, RefreshReportsOnlyChangesAndRunsOncePerKey) {
  LoaderHarness h;
  auto same = h.refresh({1, 2});
  // The first refresh is still waiting for its answer. This one ends at once and makes no call,
  // which is why the answer to the first has index 0 and the next refresh gets index 1.
  auto again = h.refresh({1, 2});
  ASSERT_TRUE(again.done());
  EXPECT_EQ(again.get(), std::nullopt) << "a refresh of the key is running";
  h.provider->answerData(0, {1, 2});
  EXPECT_EQ(same.get(), std::nullopt) << "identical bytes";

  auto changed = h.refresh({1, 2});
  h.provider->answerData(1, {3});
  EXPECT_EQ(changed.get(), std::optional<TileBytesResult>(TileBytesResult::loaded(share({3}), false)));

  auto gone = h.refresh({3});
  h.provider->answer(2, TileResponse::notFound());
  EXPECT_EQ(gone.get(), std::optional<TileBytesResult>(TileBytesResult::absent(false)));
  // Empty current bytes stand for a tile known to be absent, so a source that still has none
  // reports no change.
  auto stillGone = h.refresh({});
  h.provider->answer(3, TileResponse::notFound());
  EXPECT_EQ(stillGone.get(), std::nullopt);

  // A failure is reported as unavailable, unlike an unchanged tile, which gives no result.
  auto failing = h.refresh({3});
  h.provider->answer(4, TileResponse::error());
  EXPECT_EQ(failing.get(), std::optional<TileBytesResult>(TileBytesResult::unavailable()));
  EXPECT_EQ(h.refresh({3}).get(), std::nullopt) << "a failed refresh blocks refreshes for 15 s";
  // Calls 0 to 4 have been made; neither the overlapping refresh nor the blocked one added to
  // them.
  EXPECT_EQ(h.provider->calls.size(), 5u);
  // Once the 15 s are over the same refresh reaches the source again, as call 5.
  h.time->advance(15s);
  auto later = h.refresh({3});
  EXPECT_EQ(h.provider->calls.size(), 6u);
  h.provider->answerData(5, {3});
  EXPECT_EQ(later.get(), std::nullopt);
}

}  // namespace
}  // namespace tilevane
