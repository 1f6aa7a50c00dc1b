#include "tilevane/cache/disk_cache.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

#include "tilevane/cache/run_synchronously.h"

namespace tilevane {
namespace {

namespace fs = std::filesystem;
using Bytes = ByteCache::Bytes;
using namespace std::chrono_literals;

struct CacheDir {
  QTemporaryDir dir;
  fs::path folder{dir.path().toStdString()};
  fs::file_time_type now = fs::file_time_type::clock::now();
  std::vector<std::string> logged;

  DiskCache make(DiskCache::Settings settings = {}) {
    return DiskCache(
        folder, settings, [this] { return now; }, [this](const std::string& m) { logged.push_back(m); });
  }
};

std::optional<Bytes> get(DiskCache& c, const std::string& k) { return runSynchronously(c.get(k)); }
std::optional<Bytes> getStale(DiskCache& c, const std::string& k) { return runSynchronously(c.getStale(k)); }
void put(DiskCache& c, const std::string& k, Bytes b) { runSynchronously(c.put(k, std::move(b))); }

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DiskCacheTest, FileNamesAreFnv1aOfUtf16CodeUnits) {
  EXPECT_EQ(DiskCache::fileNameHash("abc"), "e71fa2190541574b");
  EXPECT_NE(DiskCache::fileNameHash("Key"), DiskCache::fileNameHash("key"));
  // One code unit XORed in whole, not byte by byte: U+0628 is 0x0628.
  const std::uint64_t expected = (0xcbf29ce484222325ull ^ 0x0628) * 0x100000001b3ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(expected));
  EXPECT_EQ(DiskCache::fileNameHash("\xd8\xa8"), hex);
  // Every name is 16 digits, leading zeros and a top bit included.
  bool sawTopBit = false;
  for (int i = 0; i < 64; ++i) {
    const std::string name = DiskCache::fileNameHash("pmtiles:x/" + std::to_string(i));
    EXPECT_EQ(name.size(), 16u);
    sawTopBit = sawTopBit || name[0] >= '8';
  }
  EXPECT_TRUE(sawTopBit);
  CacheDir d;
  auto cache = d.make();
  EXPECT_EQ(cache.fileFor("abc"), d.folder / "e71fa2190541574b.bin");
  // Outside text never reaches the path.
  EXPECT_EQ(cache.fileFor("../../etc/passwd").parent_path(), d.folder);
}

TEST(DiskCacheTest, FreshForFourteenDaysStaleAfter) {
  CacheDir d;
  auto cache = d.make();
  EXPECT_EQ(get(cache, "k"), std::nullopt);
  EXPECT_EQ(getStale(cache, "k"), std::nullopt);
  put(cache, "k", {1, 2, 3});
  EXPECT_EQ(get(cache, "k"), (Bytes{1, 2, 3}));
  const auto written = fs::last_write_time(cache.fileFor("k"));
  d.now = written + 14 * 24h;
  EXPECT_EQ(get(cache, "k"), (Bytes{1, 2, 3}));
  d.now = written + 14 * 24h + 1s;
  EXPECT_EQ(get(cache, "k"), std::nullopt);
  EXPECT_EQ(getStale(cache, "k"), (Bytes{1, 2, 3}));
  // A new write replaces the bytes and makes them fresh again.
  d.now = fs::file_time_type::clock::now();
  put(cache, "k", {9});
  EXPECT_EQ(get(cache, "k"), Bytes{9});
}

TEST(DiskCacheTest, EmptyBytesAreAnEntryOfTheirOwn) {
  CacheDir d;
  auto cache = d.make();
  put(cache, "missing-tile", {});
  EXPECT_EQ(fs::file_size(cache.fileFor("missing-tile")), 0u);
  EXPECT_EQ(get(cache, "missing-tile"), Bytes{});
}

TEST(DiskCacheTest, InterruptedWritesLeaveTheOldEntry) {
  CacheDir d;
  auto cache = d.make({.maxTotalBytes = 10, .sweepIntervalBytes = 1 << 20});
  put(cache, "k", {1, 1, 1});
  // A write cut short between its temporary file and the rename.
  const fs::path leftover = fs::path(cache.fileFor("k")) += ".123.tmp";
  std::ofstream(leftover, std::ios::binary) << std::string(100, 'x');
  EXPECT_EQ(get(cache, "k"), (Bytes{1, 1, 1}));
  // Temporary files are not entries: the sweep neither counts nor deletes them.
  cache.sweep();
  EXPECT_TRUE(fs::exists(leftover));
  EXPECT_EQ(get(cache, "k"), (Bytes{1, 1, 1}));
  // A finished write leaves no temporary file of its own.
  put(cache, "j", {2});
  EXPECT_EQ(filesIn(d.folder).size(), 3u);
}

TEST(DiskCacheTest, CorruptEntriesAndMissingFoldersFailQuietly) {
  CacheDir d;
  auto cache = d.make();
  // Something that is not a file sits where an entry would be.
  fs::create_directory(cache.fileFor("k"));
  EXPECT_EQ(get(cache, "k"), std::nullopt);
  EXPECT_EQ(getStale(cache, "k"), std::nullopt);
  put(cache, "k", {1});
  ASSERT_EQ(d.logged.size(), 1u);
  EXPECT_EQ(d.logged[0].rfind("disk cache write failed: ", 0), 0u);
  EXPECT_EQ(filesIn(d.folder), std::vector<std::string>{cache.fileFor("k").filename().string()});

  DiskCache gone(d.folder / "no-such-folder", {});
  put(gone, "k", {1});
  EXPECT_EQ(getStale(gone, "k"), std::nullopt);
}

TEST(DiskCacheTest, SweepDeletesOldestUntilWithinTheMaximum) {
  CacheDir d;
  auto cache = d.make({.maxTotalBytes = 25, .sweepIntervalBytes = 1000});
  const auto base = fs::file_time_type::clock::now() - 1h;
  // Written in one order, aged in another: "c" oldest, then "a", "d", "b".
  const std::vector<std::pair<std::string, int>> ages = {{"a", 2}, {"b", 4}, {"c", 1}, {"d", 3}};
  for (const auto& [k, age] : ages) {
    put(cache, k, Bytes(10, 0));
    fs::last_write_time(cache.fileFor(k), base + std::chrono::minutes(age));
  }
  EXPECT_EQ(cache.bytesSinceSweep(), 40u);
  cache.sweep();
  EXPECT_EQ(getStale(cache, "c"), std::nullopt);
  EXPECT_EQ(getStale(cache, "a"), std::nullopt);
  EXPECT_TRUE(getStale(cache, "d").has_value());
  EXPECT_TRUE(getStale(cache, "b").has_value());

  // Writing past the sweep interval sweeps on its own.
  auto small = d.make({.maxTotalBytes = 25, .sweepIntervalBytes = 15});
  put(small, "e", Bytes(10, 0));
  EXPECT_EQ(small.bytesSinceSweep(), 10u);
  fs::last_write_time(small.fileFor("e"), base);
  put(small, "f", Bytes(10, 0));
  EXPECT_EQ(small.bytesSinceSweep(), 0u);
  EXPECT_EQ(getStale(small, "e"), std::nullopt);  // oldest of e, d, b, f
  EXPECT_TRUE(getStale(small, "f").has_value());
}

}  // namespace
}  // namespace tilevane
