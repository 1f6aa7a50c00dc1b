/*
 * Drives the PMTiles provider from opening to tile loads against an archive held in memory. A
 * Harness owns the fake client and the provider, whose delay and logger write into the harness, so
 * a test can compare an outcome with the requests, body limits, waits and log lines behind it.
 * Opening reads the header and root directory; a load then finds the tile's entry, through leaf
 * directories if needed, and fetches its bytes. Scripted answers go to the next requests whatever
 * these ask for, so tests aimed at loads set the script or gate after opening.
 */
#include "tilevane/provider/pmtiles_provider.h"

#include <gtest/gtest.h>

#include "pmtiles_test_archive.h"
#include "tilevane/cache/run_synchronously.h"

namespace tilevane {
namespace {

using testing::ArchiveParts;
using testing::Bytes;
using testing::MemoryRangeClient;
using Kind = TileResponse::Kind;

// Tile bytes are one byte per tile with a distinct value, at offset = value.
Bytes tileData(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
  return b;
}

// The options capture this, so a Harness must stay where it was built. Members are destroyed in
// reverse order, so source lets go of the provider while the client and the records still exist.
struct Harness {
  MemoryRangeClient client;
  std::vector<std::chrono::milliseconds> waits;
  std::vector<std::string> logged;
  std::shared_ptr<PmTilesVectorTileProvider> source;

  explicit Harness(Bytes archive) : client(std::move(archive)) {}

  PmTilesVectorTileProvider::Options options() {
    PmTilesVectorTileProvider::Options o;
    o.delay = [this](std::chrono::milliseconds ms) {
      waits.push_back(ms);
      // An already finished task stands in for the timer, so back-off costs the test no time. Keep
      // the lambda free of captures: they would die with the lambda object, not with the task.
      return [](auto) -> QCoro::Task<void> { co_return; }(0);
    };
    o.logger = [this](const std::string& m) { logged.push_back(m); };
    return o;
  }

  void open() {
    source = runSynchronously(PmTilesVectorTileProvider::open("https://maps.example/a.pmtiles", client, options()));
  }

  TileResponse load(int z, int x, int y, std::shared_ptr<CancellationToken> token = nullptr) {
    return runSynchronously(source->load(TileKey(z, x, y), token ? token : CancellationToken::none()));
  }
};

std::string openError(Harness& h) {
  // The first matching handler wins, so the specific types must precede std::exception; toString
  // puts the type name before the PmTilesException message.
  try {
    h.open();
  } catch (const PmTilesException& e) {
    return e.toString();
  } catch (const RangeNotSupportedException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "opened";
}

// z0 (id 0), z1 ids 1..4 as one run of four, and z2 tile 0/0 (id 5).
Bytes simpleArchive(std::uint8_t internalCompression = 1) {
  ArchiveParts p;
  // Fields are tile id, offset, length and run length. The run of four at offset 1 makes ids 1 to
  // 4 share a single byte.
  p.root = testing::serializeDirectory({{0, 0, 1, 1}, {1, 1, 1, 4}, {5, 2, 1, 1}});
  if (internalCompression == 2) p.root = testing::gzipBytes(p.root);
  p.internalCompression = internalCompression;
  p.tiles = tileData(3);
  p.maxZoom = 3;
  return testing::buildArchive(p);
}

TEST(PmTilesProviderTest, LoadsTilesRunsAndMissingTiles) {
  for (std::uint8_t compression : {1, 2}) {
    Harness h(simpleArchive(compression));
    h.open();
    EXPECT_EQ(h.source->cacheKey(), "pmtiles:https://maps.example/a.pmtiles");
    EXPECT_EQ(h.source->maxzoom(), 3);
    EXPECT_EQ(h.client.requests.size(), 1u);  // header and root in one read
    EXPECT_EQ(*h.load(0, 0, 0).bytes, Bytes{0});
    for (auto [x, y] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) EXPECT_EQ(*h.load(1, x, y).bytes, Bytes{1});
    EXPECT_EQ(*h.load(2, 0, 0).bytes, Bytes{2});
    EXPECT_EQ(h.load(2, 0, 1).kind, Kind::kNotFound);  // id 6: past the run
    // Both ends of a range are inclusive, so the one byte at offset 2 has equal first and last
    // positions. That this is still the latest request shows that the missing tile caused none.
    EXPECT_EQ(h.client.requests.back(), "bytes=" + std::to_string(h.source->header().tileDataOffset + 2) + "-" +
                                            std::to_string(h.source->header().tileDataOffset + 2));
    const auto before = h.client.requests.size();
    // Outside the zoom range, past zoom 26 or outside the grid: no request.
    EXPECT_EQ(h.load(4, 0, 0).kind, Kind::kNotFound);
    EXPECT_EQ(h.load(27, 0, 0).kind, Kind::kNotFound);
    EXPECT_EQ(h.load(1, 2, 0).kind, Kind::kNotFound);
    EXPECT_EQ(h.load(1, -1, 0).kind, Kind::kNotFound);
    EXPECT_EQ(h.client.requests.size(), before);
  }
}

TEST(PmTilesProviderTest, HostsThatIgnoreOrRefuseRangesStillOpenSmallArchives) {
  ArchiveParts p;
  p.root = testing::serializeDirectory({{0, 0, 9000, 1}});
  p.tiles = Bytes(9000, 7);
  const Bytes archive = testing::buildArchive(p);
  ASSERT_LT(archive.size(), 16384u);
  {
    Harness h(archive);
    h.client.ignoreRanges = true;
    h.open();
    EXPECT_EQ(h.load(0, 0, 0).bytes->size(), 9000u);  // sliced from the whole body
  }
  {
    Harness h(archive);
    // One refusal is scripted: the opening is then repeated without a range, which the client
    // answers with the whole archive.
    h.client.script.push_back(HttpAnswer{416, {}, false});
    h.open();
    EXPECT_EQ(h.client.requests.size(), 2u);
    EXPECT_EQ(h.client.requests[1], std::nullopt);
    EXPECT_EQ(h.load(0, 0, 0).bytes->size(), 9000u);
  }
}

TEST(PmTilesProviderTest, AHostIgnoringRangesIsNeverReadPastWhatTheSliceNeeds) {
  // A tile that the directory places 40 MiB into the tile section.
  ArchiveParts p;
  const std::uint64_t deep = std::uint64_t{40} << 20;
  p.root = testing::serializeDirectory({{0, 0, 1, 1}, {1, deep, 100, 1}});
  p.tiles = Bytes(200, 1);
  Harness h(testing::buildArchive(p));
  h.open();
  h.client.ignoreRanges = true;
  EXPECT_EQ(h.load(0, 0, 0).kind, Kind::kData);
  EXPECT_LT(h.client.limits.back(), 4096u);  // the prefix up to the tile, no more
  EXPECT_EQ(h.load(1, 0, 0).kind, Kind::kError);
  // No 40 MiB prefix is asked for: the body limit is the tile's own length.
  EXPECT_EQ(h.client.limits.back(), 100u);
  EXPECT_EQ(h.client.requests.size(), 3u);  // not retried
  ASSERT_FALSE(h.logged.empty());
  EXPECT_EQ(h.logged.front().rfind("pmtiles range request rejected: ", 0), 0u);
}

TEST(PmTilesProviderTest, OpenFailuresCarryTheirMessages) {
  Bytes compression3 = simpleArchive();
  compression3[98] = 3;
  Harness c3(compression3);
  EXPECT_EQ(openError(c3), "PmTilesException: unsupported compression 3 (only none and gzip)");

  Harness tiny(Bytes(100, 0));
  EXPECT_EQ(openError(tiny), "PmTilesException: archive shorter than the 127-byte header");

  Harness down(simpleArchive());
  down.client.script.push_back(HttpAnswer{500, {}, false});
  EXPECT_EQ(openError(down), "HTTP 500 for range request: https://maps.example/a.pmtiles");
  EXPECT_EQ(down.client.requests.size(), 1u);  // the opening is not retried

  // A root directory that inflates past the directory limit.
  ArchiveParts bomb;
  // One byte over 16 MiB once inflated, while the zeros compress to a small archive.
  bomb.root = testing::gzipBytes(Bytes((std::size_t{16} << 20) + 1, 0));
  bomb.internalCompression = 2;
  Harness b(testing::buildArchive(bomb));
  EXPECT_EQ(openError(b).rfind("PmTilesException: malformed directory (gzip data inflates past", 0), 0u);

  // A header whose root directory lies beyond any real archive.
  Bytes farRoot = simpleArchive();
  // The offset becomes 2^64 - 5. Adding the 13-byte root wraps round to 8, so a check of the sum
  // alone would let it pass.
  testing::putU64(farRoot, 8, ~std::uint64_t{0} - 4);
  Harness f(farRoot);
  EXPECT_EQ(openError(f), "PmTilesException: malformed archive (root directory out of range)");
}

TEST(PmTilesProviderTest, RootOutsideTheFirstReadIsFetchedOnItsOwn) {
  ArchiveParts p;
  p.root = testing::serializeDirectory({{0, 0, 3, 1}});
  // Moves the root to offset 20127, out of reach of the opening read, hence the second request.
  p.rootPadding = 20000;
  p.tiles = {1, 2, 3};
  Harness h(testing::buildArchive(p));
  h.open();
  EXPECT_EQ(h.client.requests.size(), 2u);
  EXPECT_EQ(*h.load(0, 0, 0).bytes, (Bytes{1, 2, 3}));
}

// root -> leaf A -> leaf B -> leaf C: the third leaf is fetched and cached
// but not searched.
TEST(PmTilesProviderTest, LeafChainsStopAfterTwoLevels) {
  const std::uint64_t id = zxyToTileId(2, 1, 1);
  // Built from the innermost outwards, since each directory needs the encoded size of the one it
  // points to. Offsets count from the start of the leaf section, laid out C, B, A: B starts at C's
  // size, and A at the sizes of C and B together.
  const Bytes leafC = testing::serializeDirectory({{id, 0, 1, 1}});
  const Bytes leafB = testing::serializeDirectory({{id, 0, leafC.size(), 0}});
  const Bytes leafA = testing::serializeDirectory({{id, leafC.size(), leafB.size(), 0}});
  ArchiveParts p;
  p.root = testing::serializeDirectory({{0, 0, 1, 1}, {id, leafC.size() + leafB.size(), leafA.size(), 0}});
  p.leaves = leafC;
  p.leaves.insert(p.leaves.end(), leafB.begin(), leafB.end());
  p.leaves.insert(p.leaves.end(), leafA.begin(), leafA.end());
  p.tiles = {42};
  Harness h(testing::buildArchive(p));
  h.open();
  EXPECT_EQ(h.load(2, 1, 1).kind, Kind::kNotFound);
  EXPECT_EQ(h.source->cachedLeafCount(), 3u);
  EXPECT_EQ(h.client.requests.size(), 4u);
  // Cached leaves cost no further request.
  h.load(2, 1, 1);
  EXPECT_EQ(h.client.requests.size(), 4u);
}

TEST(PmTilesProviderTest, TileFetchesAreRetriedTwiceWithBackOff) {
  {
    Harness h(simpleArchive());
    h.open();
    // Status -1 makes the client throw, so both a broken connection and a 503 are retried. The
    // three answers cover the first attempt and two retries.
    h.client.script = {HttpAnswer{-1, {}, false}, HttpAnswer{503, {}, false}, HttpAnswer{-1, {}, false}};
    EXPECT_EQ(h.load(0, 0, 0).kind, Kind::kError);
    EXPECT_EQ(h.waits, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(250),
                                                               std::chrono::milliseconds(500)}));
    EXPECT_EQ(h.logged.back().rfind("pmtiles tile 0 failed: connection reset", 0), 0u);
  }
  {
    Harness h(simpleArchive());
    h.open();
    h.client.script = {HttpAnswer{-1, {}, false}};
    EXPECT_EQ(*h.load(0, 0, 0).bytes, Bytes{0});
    EXPECT_EQ(h.waits.size(), 1u);
  }
}

TEST(PmTilesProviderTest, EmptyAndCutAnswersAndDamagedOffsets) {
  Harness h(simpleArchive());
  h.open();
  // A successful answer with no body counts as a missing tile, not as an error.
  h.client.script = {HttpAnswer{206, {}, false}};
  EXPECT_EQ(h.load(0, 0, 0).kind, Kind::kNotFound);

  // A tile whose bytes run past the end of the file.
  ArchiveParts p;
  // The first entry claims 50 bytes where 10 exist, so the client's answer comes back short. The
  // second ends at 2^63 + 15, past the largest signed 64-bit value even before the tile section's
  // offset is added.
  p.root = testing::serializeDirectory({{0, 0, 50, 1}, {1, (std::uint64_t{1} << 63) - 5, 20, 1}});
  p.tiles = Bytes(10, 1);
  Harness cut(testing::buildArchive(p));
  cut.open();
  EXPECT_EQ(cut.load(0, 0, 0).kind, Kind::kError);
  EXPECT_EQ(cut.waits.size(), 0u);  // damage is not retried
  // An offset that overflows the file's addressable range.
  const auto requests = cut.client.requests.size();
  EXPECT_EQ(cut.load(1, 0, 0).kind, Kind::kError);
  EXPECT_EQ(cut.client.requests.size(), requests);
}

TEST(PmTilesProviderTest, ConcurrentLoadsShareRequestsAndDisposeCancels) {
  // Two tiles in one leaf.
  const Bytes leaf = testing::serializeDirectory({{1, 0, 1, 1}, {2, 1, 1, 1}});
  ArchiveParts p;
  p.root = testing::serializeDirectory({{1, 0, leaf.size(), 0}});
  p.leaves = leaf;
  p.tiles = {5, 6};
  Harness h(testing::buildArchive(p));
  h.open();
  h.client.gate.emplace();
  auto first = h.source->load(TileKey(1, 0, 0), CancellationToken::none());
  auto again = h.source->load(TileKey(1, 0, 0), CancellationToken::none());
  auto other = h.source->load(TileKey(1, 0, 1), CancellationToken::none());
  EXPECT_EQ(h.client.requests.size(), 2u);  // the opening read and one leaf fetch
  // The promise is kept aside and the member cleared before it is fulfilled, so the tile fetches
  // that follow the leaf meet no gate. The waiting loads resume within setValue, which the count
  // after it relies on.
  auto gate = *h.client.gate;
  h.client.gate.reset();
  gate.setValue(0);
  EXPECT_EQ(h.client.requests.size(), 4u);  // then one fetch per distinct tile
  EXPECT_EQ(*runSynchronously(std::move(first)).bytes, Bytes{5});
  EXPECT_EQ(*runSynchronously(std::move(again)).bytes, Bytes{5});
  EXPECT_EQ(*runSynchronously(std::move(other)).bytes, Bytes{6});

  // A load in flight when the source is disposed ends cancelled.
  h.client.gate.emplace();
  auto token = std::make_shared<CancellationToken>();
  // The test does not cancel this token itself, so the cancelled result comes from dispose,
  // although the gate opens afterwards. Calling dispose twice must do no harm.
  auto pending = h.source->load(TileKey(1, 0, 0), token);
  h.source->dispose();
  h.source->dispose();
  h.client.gate->setValue(0);
  EXPECT_EQ(runSynchronously(std::move(pending)).kind, Kind::kCancelled);
  h.client.gate.reset();
  EXPECT_EQ(h.load(1, 0, 0).kind, Kind::kCancelled);
}

}  // namespace
}  // namespace tilevane
