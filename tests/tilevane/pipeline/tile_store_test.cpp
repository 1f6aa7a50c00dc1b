// Vector tile stores: shared memory caches by signature, one load per key,
// throttled failures, absent tiles, and stale tiles revalidated.
#include "tilevane/pipeline/tile_store.h"

#include <gtest/gtest.h>

#include "core/time/virtual_time.h"
#include "support/event_loop.h"
#include "tilevane/pipeline/pipeline_test_support.h"

namespace tilevane {
namespace {

using namespace pipeline_testing;
using namespace std::chrono_literals;
using orvanta::testing::processEventsUntil;

// A tile with one road whose feature id is the given number. Different ids give different bytes,
// which is how the tests tell an old tile from its replacement.
Bytes tileWith(std::int64_t id) {
  TestLayer roads{"roads", {"class"}, {std::string("primary")}};
  roads.features.push_back({static_cast<std::uint64_t>(id), 2, line(0, 0, 10, 10), {0, 0}});
  return encodeTile({roads});
}

// Wires a TileStore to a scripted provider, an in-memory byte cache and virtual time, so a test
// decides when answers arrive and when time passes. The refresh callback captures this, so a
// harness has to stay where it was built.
struct StoreHarness {
  std::shared_ptr<orvanta::VirtualTime> time = std::make_shared<orvanta::VirtualTime>();
  std::shared_ptr<ScriptedProvider> provider;
  std::shared_ptr<MemoryByteCache> cache = std::make_shared<MemoryByteCache>();
  std::shared_ptr<PlatformExecutor> executor;
  std::unique_ptr<TileStore> store;
  std::vector<TileKey> refreshed;

  // Memory caches outlive a store and are found by signature. A new source name for each harness,
  // plus the clearing below, keeps tiles of one test from answering requests of the next.
  explicit StoreHarness(std::string source = "store-test-" + std::to_string(++serial)) {
    app();
    TileStore::clearMemoryCaches();
    provider = std::make_shared<ScriptedProvider>(source);
    executor = std::make_shared<PlatformExecutor>(FilterIds::shared(), WorkerThreadStarter::standard(), 1);
    store = std::make_unique<TileStore>(options());
    store->setOnRefreshed([this](const TileKey& key) { refreshed.push_back(key); });
  }
  // Each call hands out the same provider, executor, byte cache and clock, so a second store built
  // from it reads the source alike and gets the same memory signature.
  TileStore::Options options() {
    TileStore::Options o;
    o.provider = provider;
    o.executor = executor;
    o.wanted = {{"roads", std::nullopt}};
    o.byteCache = cacheFuture(cache);
    o.clock = time;
    return o;
  }
  // Starts the load first and only then runs the answer, since the answer addresses a provider
  // call by index and that call must already exist. Null means the load ended with nothing; a load
  // that never ends also gives null but fails the expectation too.
  PreparedTilePtr obtain(TileKey key, std::function<void()> answer = {}) {
    auto pending = watch(store->obtain(key, nullptr, 0));
    if (answer) answer();
    EXPECT_TRUE(processEventsUntil([&] { return pending.done(); }));
    return pending.done() ? pending.get() : nullptr;
  }
  static inline int serial = 0;
};

TEST(TileStore, MemorySignaturesNameHowASourceIsReadAndEscapeSeparators) {
  using Wanted = std::map<std::string, PrepareInput::KeySet>;
  // An absent key set means every property and is written as a star, whereas an empty set, as for
  // water below, leaves nothing after the colon.
  EXPECT_EQ(TileStore::memorySignatureOf("k", Wanted{{"roads", std::nullopt}}, {}, nullptr), "k|roads:*");
  // The set sorts its keys, so b and a come out as a,b and the order in which they were listed
  // does not split the cache.
  EXPECT_EQ(TileStore::memorySignatureOf("k", Wanted{{"roads", std::set<std::string>{"b", "a"}}}, {{"roads", "id"}},
                                         nullptr),
            "k|roads:a,b#id=id");
  EXPECT_EQ(TileStore::memorySignatureOf("k", Wanted{{"water", std::set<std::string>{}}, {"land", std::nullopt}}, {},
                                         nullptr),
            "k|land:*|water:");
  // Without escapes these two would both read "k|a:b,c".
  const auto one = TileStore::memorySignatureOf("k", Wanted{{"a", std::set<std::string>{"b,c"}}}, {}, nullptr);
  // One key named "b,c" against two keys b and c: the comma inside the name gets a backslash, the
  // separating comma does not.
  const auto two = TileStore::memorySignatureOf("k", Wanted{{"a", std::set<std::string>{"b", "c"}}}, {}, nullptr);
  EXPECT_NE(one, two);
  EXPECT_EQ(one, "k|a:b\\,c");
  EXPECT_NE(TileStore::memorySignatureOf("k", Wanted{{"a|b:*", std::nullopt}}, {}, nullptr),
            TileStore::memorySignatureOf("k", Wanted{{"a", std::nullopt}, {"b", std::nullopt}}, {}, nullptr));
}

TEST(TileStore, StoresReadingASourceAlikeShareTheirPreparedTiles) {
  StoreHarness h;
  auto tile = h.obtain(TileKey(2, 1, 1), [&] { h.provider->answerData(0, tileWith(5)); });
  ASSERT_NE(tile, nullptr);
  TileStore same(h.options());
  EXPECT_EQ(same.peek(TileKey(2, 1, 1)), tile);
  EXPECT_EQ(&same.memoryCache(), &h.store->memoryCache());
  auto other = h.options();
  // Asking for one property instead of all changes the signature, so this store must not see tiles
  // prepared for the wider request.
  other.wanted = {{"roads", std::set<std::string>{"class"}}};
  TileStore different(other);
  EXPECT_EQ(different.peek(TileKey(2, 1, 1)), nullptr);
  // Three levels up divides the coordinates by 8, so 5/8/8 falls back on 2/1/1, the only tile
  // loaded.
  EXPECT_EQ(same.peekWithAncestors(TileKey(5, 8, 8)), tile) << "an ancestor three levels up";
  // Tile data ends at zoom 14 here, so a zoom 16 key is divided by 4: 400 becomes 100 and 260
  // becomes 65.
  EXPECT_EQ(h.store->dataKeyFor(TileKey(16, 400, 260)), TileKey(14, 100, 65));
}

TEST(TileStore, ConcurrentRequestsShareOneLoadAndAbsentTilesAreEmptyTiles) {
  StoreHarness h;
  auto a = watch(h.store->obtain(TileKey(3, 0, 0), nullptr, 4));
  // Only the last argument differs from the first request, and that must not cause a second load.
  auto b = watch(h.store->obtain(TileKey(3, 0, 0), nullptr, 8));
  ASSERT_EQ(h.provider->calls.size(), 1u);
  h.provider->answerData(0, tileWith(1));
  ASSERT_TRUE(processEventsUntil([&] { return a.done() && b.done(); }));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(h.store->obtain(TileKey(3, 0, 0), nullptr, 0).get(), a.get()) << "a memory hit answers at once";

  // An absent tile is an answer, not a failure: it gives a tile without layers at the minimum size
  // of 64, while null is kept for loads that brought nothing.
  auto absent = h.obtain(TileKey(3, 1, 0), [&] { h.provider->answer(1, TileResponse::notFound()); });
  ASSERT_NE(absent, nullptr);
  EXPECT_TRUE(absent->layers.empty());
  EXPECT_EQ(absent->byteSize, 64);
}

TEST(TileStore, AKeyThatFailedIsLeftAloneFor15Seconds) {
  StoreHarness h;
  EXPECT_EQ(h.obtain(TileKey(3, 2, 2), [&] { h.provider->answer(0, TileResponse::error()); }), nullptr);
  // 10 s after the failure the key is still blocked and the provider sees no second call; the 5 s
  // added below reach the full 15 s, and the next obtain asks again.
  h.time->advance(10s);
  EXPECT_EQ(h.obtain(TileKey(3, 2, 2)), nullptr);
  EXPECT_EQ(h.provider->calls.size(), 1u) << "no request while throttled";
  h.time->advance(5s);
  EXPECT_NE(h.obtain(TileKey(3, 2, 2), [&] { h.provider->answerData(1, tileWith(2)); }), nullptr);

  // The provider reports success here, so the failure arises only while the bytes are being
  // prepared. The clock does not move afterwards, which keeps the second obtain inside the pause.
  EXPECT_EQ(h.obtain(TileKey(3, 3, 3), [&] { h.provider->answerData(2, {0x1F, 0x8B, 9}); }), nullptr)
      << "bytes that do not prepare";
  EXPECT_EQ(h.obtain(TileKey(3, 3, 3)), nullptr);
  EXPECT_EQ(h.provider->calls.size(), 3u) << "a tile that failed to prepare is throttled too";
}

TEST(TileStore, AStaleTileIsServedAndReplacedOnceWhenItsBytesChanged) {
  StoreHarness h;
  const TileKey key(4, 3, 3);
  // Seeds the byte cache under the source's key plus /z/x/y and marks the entry as not fresh, so
  // the store has something to serve but must check it.
  h.cache->entries[h.provider->cacheKey() + "/4/3/3"] = {tileWith(1), false};
  // No answer is passed: the tile has to come from the byte cache while the provider's call is
  // still open.
  auto stale = h.obtain(key);
  ASSERT_NE(stale, nullptr);
  EXPECT_EQ(stale->layer("roads")->features()[0].id, ExprValue::integer(1));
  ASSERT_EQ(h.provider->calls.size(), 1u) << "the revalidation asks the source";
  h.provider->answerData(0, tileWith(2));
  ASSERT_TRUE(processEventsUntil([&] { return !h.refreshed.empty(); }));
  EXPECT_EQ(h.refreshed, std::vector<TileKey>{key});
  EXPECT_EQ(h.store->peek(key)->layer("roads")->features()[0].id, ExprValue::integer(2));

  // Expired again, with the bytes the source still has: nothing changes.
  h.cache->entries[h.provider->cacheKey() + "/4/3/3"].fresh = false;
  // The earlier refresh left the tile with id 2 in memory, so this asks the source without any
  // obtain.
  h.store->revalidateIfStale(key);
  ASSERT_EQ(h.provider->calls.size(), 2u);
  const auto before = h.executor->jobsRun();
  h.provider->answerData(1, tileWith(2));
  // Something that should not happen cannot be waited for, so a few passes of the event loop give
  // an unwanted job or refresh the chance to show itself.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(h.refreshed.size(), 1u);
  EXPECT_EQ(h.executor->jobsRun(), before) << "identical bytes are not prepared again";
}

TEST(TileStore, DisposalEndsLoadsWithNothingAndKeepsTheSharedTiles) {
  StoreHarness h;
  auto kept = h.obtain(TileKey(2, 0, 0), [&] { h.provider->answerData(0, tileWith(1)); });
  auto pending = watch(h.store->obtain(TileKey(2, 1, 0), nullptr, 0));
  h.store->dispose();
  // The answer arrives after disposal and holds a good tile, yet the waiting caller must get null
  // rather than hang or receive it.
  h.provider->answerData(1, tileWith(2));
  ASSERT_TRUE(processEventsUntil([&] { return pending.done(); }));
  EXPECT_EQ(pending.get(), nullptr);
  // The prepared tiles belong to the signature's shared cache, not to the disposed store, so a new
  // store finds the very same object.
  TileStore again(h.options());
  EXPECT_EQ(again.peek(TileKey(2, 0, 0)), kept);
}

}  // namespace
}  // namespace tilevane
