/*
 * Runs the map's tile cache over a temporary folder and virtual time, so that age, eviction and
 * restarts can be checked without waiting. Each test builds its own CacheFixture, writes entries,
 * then looks at what a read returns and which files lie on disk. Since a read may be answered from
 * memory, a hit proves something about the disk just after restart(), which starts with an empty
 * memory level. Time stands still until a test advances it.
 */
#include "features/map/data/map_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/time/virtual_time.h"
#include "map_test_support.h"

namespace orvanta {
namespace {

using map_testing::await;
using std::chrono::hours;

constexpr Instant kCacheT0 = Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));

// Member order matters: the store takes its path from `dir`, and the cache takes the store and the
// clock, so those come first. Destruction runs backwards, which lets go of the cache before the
// folder is deleted.
struct CacheFixture {
  QTemporaryDir dir;
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(kCacheT0);
  std::shared_ptr<MapDiskStore> disk = std::make_shared<MapDiskStore>(dir.path() + "/orvanta-map-v1");
  std::unique_ptr<MapCache> cache = std::make_unique<MapCache>(disk, time);

  CacheFixture() { map_testing::app(); }
  MapCacheEntry entry(QByteArray bytes, MapHeaders headers = {}) { return {std::move(bytes), headers, time->now()}; }
  std::string files(const char* folder) const {
    return QDir(dir.path() + "/orvanta-map-v1/" + folder).entryList({"*"}, QDir::Files, QDir::Name).join(' ').toStdString();
  }
  // A new cache over the same folders: what the next run of the program sees.
  void restart() {
    cache.reset();
    // The nested assignment moves `disk` to the new store as well, so f.disk and the cache still
    // refer to the same one after a restart.
    cache = std::make_unique<MapCache>(disk = std::make_shared<MapDiskStore>(dir.path() + "/orvanta-map-v1"), time);
  }
};

TEST(MapCacheStore, KeepsEntriesOnDiskUnderTheSha256OfTheKeyAndReadsThemBack) {
  CacheFixture f;
  await(f.cache->write(MapSource::iranVector, "fp|https://m/t/1.pbf", f.entry("tile", {{"etag", "\"a\""}})));
  await(f.cache->write(MapSource::osm, "https://osm/1.png", f.entry("png")));
  await(f.cache->write(MapSource::esri, "https://img/1", f.entry("jpg")));
  EXPECT_EQ(f.files("iranVector"), MapDiskStore::fileName("fp|https://m/t/1.pbf").toStdString());
  // A fixed digest, because another hash or suffix would leave the files of earlier runs
  // unreachable.
  EXPECT_EQ(MapDiskStore::fileName("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.tile");
  // 64 hex digits plus the five characters of ".tile".
  EXPECT_EQ(f.files("osm").size(), 69u);
  EXPECT_FALSE(QDir(f.dir.path() + "/orvanta-map-v1/esri").exists()) << "imagery is held in memory only";

  f.restart();
  const auto tile = await(f.cache->read(MapSource::iranVector, "fp|https://m/t/1.pbf"));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->bytes, "tile");
  EXPECT_EQ(tile->headers.get("etag"), "\"a\"");
  EXPECT_TRUE(await(f.cache->read(MapSource::osm, "https://osm/1.png")));
  EXPECT_FALSE(await(f.cache->read(MapSource::esri, "https://img/1")));
}

TEST(MapCacheStore, UnstorableOrOversizedResponsesAreNotKeptAndRemoveAnOlderCopy) {
  CacheFixture f;
  const std::string key = "https://osm/2.png";
  for (const auto& [headers, bytes] : std::vector<std::pair<MapHeaders, qsizetype>>{
           {{{"cache-control", "no-store"}}, 10}, {{{"vary", "*"}}, 10}, {{}, MapCache::kLargestEntryBytes + 1}}) {
    // A plain entry goes in first, so the refused write has an older copy to remove; without it
    // the miss below would not show a removal.
    await(f.cache->write(MapSource::osm, key, f.entry("old")));
    ASSERT_TRUE(await(f.cache->read(MapSource::osm, key)));
    await(f.cache->write(MapSource::osm, key, f.entry(QByteArray(bytes, 'x'), headers)));
    EXPECT_FALSE(await(f.cache->read(MapSource::osm, key)));
    EXPECT_TRUE(f.files("osm").empty());
  }
  await(f.cache->write(MapSource::osm, key, f.entry(QByteArray(MapCache::kLargestEntryBytes, 'x'))));
  EXPECT_TRUE(await(f.cache->read(MapSource::osm, key))) << "exactly 8 MiB is cached";
}

// Imagery has no disk copy, so a miss here means eviction. Three entries take 15 MiB; a fourth
// would make 20, over the limit of 18, and as k0 has just been read the oldest is k1.
TEST(MapCacheStore, MemoryLevelDropsTheLeastRecentEntryPast18MiB) {
  CacheFixture f;
  const QByteArray fiveMiB(5 * 1048576, 'x');
  for (int i = 0; i < 3; ++i) await(f.cache->write(MapSource::esri, "k" + std::to_string(i), f.entry(fiveMiB)));
  ASSERT_TRUE(await(f.cache->read(MapSource::esri, "k0")));  // k0 becomes the most recent
  await(f.cache->write(MapSource::esri, "k3", f.entry(fiveMiB)));
  EXPECT_TRUE(await(f.cache->read(MapSource::esri, "k0")));
  EXPECT_FALSE(await(f.cache->read(MapSource::esri, "k1")));
  EXPECT_LE(f.cache->memoryBytes(), MapCache::kMemoryBytes);
}

TEST(MapCacheStore, MalformedFilesReadAsMissesAndStay) {
  CacheFixture f;
  const QString dir = f.dir.path() + "/orvanta-map-v1/osm";
  QDir().mkpath(dir);
  QFile file(dir + "/" + MapDiskStore::fileName("https://osm/bad.png"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The length prefix claims 9 bytes of JSON but 4 follow. The size 8 is passed explicitly because
  // the leading zero byte would end a C string.
  file.write(QByteArray("\x00\x00\x00\x09{\"a\"", 8));
  file.close();
  EXPECT_FALSE(await(f.cache->read(MapSource::osm, "https://osm/bad.png")));
  EXPECT_TRUE(file.exists());
}

TEST(MapCacheStore, TrimRemovesLeastRecentlyUsedFilesThenThoseUnusedPastTheRetention) {
  CacheFixture f;
  const QByteArray kib(1024, 'x');
  f.cache->setLocalSizeLimit(100 * 1024);
  for (int i = 0; i < 5; ++i) {
    await(f.cache->write(MapSource::iranVector, "t" + std::to_string(i), f.entry(kib)));
    f.time->advance(hours(24));
  }
  // Reading a file marks it as used now, so it goes after the ones not read.
  f.restart();
  f.cache->setRetention(hours(24 * 10));
  ASSERT_TRUE(await(f.cache->read(MapSource::iranVector, "t0")));
  // Room for three files: 3 × 1224 = 3672 bytes, while four bodies alone take 4096. Counting days
  // from kCacheT0, t1 and t2 were last used on days 1 and 2, and t0 on day 5 through the read
  // above.
  f.cache->setLocalSizeLimit(3 * (kib.size() + 200));
  await(f.cache->trimLocal());
  const std::string left = f.files("iranVector");
  EXPECT_EQ(left.size(), 3 * 69u + 2);
  const auto has = [&](const char* key) { return left.find(MapDiskStore::fileName(key).toStdString()) != std::string::npos; };
  EXPECT_TRUE(has("t0"));
  EXPECT_FALSE(has("t1"));
  EXPECT_FALSE(has("t2"));

  // Past the retention only what was used since the cut-off stays.
  f.time->advance(hours(24 * 9 + 1));
  // It is now day 14 plus one hour, so the ten-day cut-off is day 4 plus one hour. t4, written on
  // day 4, lies before it and t0, read on day 5, after it. The large size limit leaves age as the
  // sole reason for removal.
  f.cache->setLocalSizeLimit(100 * 1024 * 1024);
  await(f.cache->trimLocal());
  EXPECT_EQ(f.files("iranVector"), MapDiskStore::fileName("t0").toStdString());
}

TEST(MapCacheStore, ClearingTheIranFolderLeavesTheStreetMapAndVoidsReadsStartedBefore) {
  CacheFixture f;
  await(f.cache->write(MapSource::iranVector, "a", f.entry("1")));
  await(f.cache->write(MapSource::osm, "b", f.entry("2")));
  const QString part = f.dir.path() + "/orvanta-map-v1/iranVector/left.part";
  QFile(part).open(QIODevice::WriteOnly);
  const auto generation = f.cache->generation();
  await(f.cache->clearLocal());
  EXPECT_EQ(f.cache->generation(), generation + 1);
  EXPECT_EQ(f.files("iranVector"), "left.part") << "only .tile files belong to the index";
  EXPECT_FALSE(await(f.cache->read(MapSource::iranVector, "a")));
  EXPECT_TRUE(await(f.cache->read(MapSource::osm, "b")));

  // A folder that does not exist is left alone.
  QDir(f.dir.path() + "/orvanta-map-v1/iranVector").removeRecursively();
  await(f.cache->clearLocal());
  EXPECT_FALSE(QDir(f.dir.path() + "/orvanta-map-v1/iranVector").exists());
}

TEST(MapCacheStore, AFailedDiskWriteKeepsTheMemoryEntryOnly) {
  CacheFixture f;
  f.disk->setFailWritesForTesting(true);
  await(f.cache->write(MapSource::osm, "k", f.entry("v")));
  EXPECT_TRUE(await(f.cache->read(MapSource::osm, "k")));
  EXPECT_TRUE(f.files("osm").empty());
}

}  // namespace
}  // namespace orvanta
