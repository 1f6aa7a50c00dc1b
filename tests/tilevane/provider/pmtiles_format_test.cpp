/*
 * Checks the PMTiles parsing functions and gunzip on byte vectors alone, with no client involved.
 * The archive helpers write directories, headers and gzip streams; the tests parse them, often
 * after damaging a chosen byte, and compare the result or the exact error text. The texts matter
 * because they show which check refused the input, and so the order of the checks.
 */
#include "tilevane/provider/pmtiles_format.h"

#include <gtest/gtest.h>

#include "pmtiles_test_archive.h"
#include "tilevane/core/gunzip.h"

namespace tilevane {
namespace {

using testing::Bytes;

TEST(PmTilesFormatTest, TileIdsFollowTheHilbertCurvePerZoom) {
  EXPECT_EQ(zxyToTileId(0, 0, 0), 0u);
  EXPECT_EQ(zxyToTileId(1, 0, 0), 1u);
  EXPECT_EQ(zxyToTileId(1, 0, 1), 2u);
  EXPECT_EQ(zxyToTileId(1, 1, 1), 3u);
  EXPECT_EQ(zxyToTileId(1, 1, 0), 4u);
  EXPECT_EQ(zxyToTileId(2, 0, 0), 5u);
  // The last tile of zoom 26 is the one before the first of zoom 27.
  const std::uint64_t firstOf27 = ((std::uint64_t{1} << 54) - 1) / 3;
  const std::uint32_t last = (1u << 26) - 1;
  // The curve of a zoom ends at the largest x and y 0, just as 1/1/0 has id 4, one before zoom 2
  // starts at 5.
  EXPECT_EQ(zxyToTileId(26, last, 0), firstOf27 - 1);
  EXPECT_THROW(zxyToTileId(27, 0, 0), PmTilesException);
  EXPECT_THROW(zxyToTileId(-1, 0, 0), PmTilesException);
}

TEST(PmTilesFormatTest, HeaderIsCheckedInOrder) {
  testing::ArchiveParts parts;
  parts.root = testing::serializeDirectory({{0, 0, 1, 1}});
  const Bytes good = testing::buildArchive(parts);
  const PmTilesHeader h = PmTilesHeader::parse(good);
  EXPECT_EQ(h.rootDirectoryOffset, 127u);
  EXPECT_EQ(h.rootDirectoryLength, parts.root.size());
  EXPECT_EQ(h.maxZoom, 14);

  // Runs both stages, so the text belongs to whichever check fails first; "ok" means that neither
  // threw.
  auto message = [](const Bytes& b) {
    try {
      PmTilesHeader::parse(b).checkCompression();
    } catch (const PmTilesException& e) {
      return e.message();
    }
    return std::string("ok");
  };
  EXPECT_EQ(message(Bytes(good.begin(), good.begin() + 126)), "archive shorter than the 127-byte header");
  Bytes badMagic = good;
  badMagic[0] = 'p';
  EXPECT_EQ(message(badMagic), "not a PMTiles archive (bad magic)");
  Bytes v2 = good;
  v2[7] = 2;
  EXPECT_EQ(message(v2), "unsupported PMTiles version 2");
  Bytes tiles3 = good;
  tiles3[98] = 3;
  EXPECT_EQ(message(tiles3), "unsupported compression 3 (only none and gzip)");
  Bytes both = good;
  // Byte 97 is the internal compression and byte 98 that of the tiles. With both bad the message
  // names 0, so the internal one is checked first.
  both[97] = 0;
  both[98] = 4;
  EXPECT_EQ(message(both), "unsupported compression 0 (only none and gzip)");
}

TEST(PmTilesFormatTest, DirectoryChainsZeroOffsetsAndFindsRunsAndLeaves) {
  Bytes raw;
  testing::putVarint(raw, 3);
  for (int d : {5, 10, 10}) testing::putVarint(raw, d);  // ids 5, 15, 25
  // A run length of 0 marks an entry that points to a leaf directory, not to a tile.
  for (int r : {4, 0, 1}) testing::putVarint(raw, r);
  for (int l : {100, 50, 7}) testing::putVarint(raw, l);
  // Offsets are stored plus one, and a 0 continues where the previous entry ends: 10 + 100 = 110,
  // then 110 + 50 = 160.
  for (int o : {11, 0, 0}) testing::putVarint(raw, o);  // 10, then chained
  const PmTilesDirectory dir = PmTilesDirectory::decode(raw);
  ASSERT_EQ(dir.entries.size(), 3u);
  EXPECT_EQ(dir.entries[0], (PmTilesEntry{5, 10, 100, 4}));
  EXPECT_EQ(dir.entries[1], (PmTilesEntry{15, 110, 50, 0}));
  EXPECT_EQ(dir.entries[2], (PmTilesEntry{25, 160, 7, 1}));

  EXPECT_EQ(dir.find(4), std::nullopt);
  EXPECT_EQ(dir.find(5)->tileId, 5u);
  EXPECT_EQ(dir.find(8)->tileId, 5u);  // inside the run of 4
  // The run covers ids 5 to 8, so 9 is the first id in the gap before 15.
  EXPECT_EQ(dir.find(9), std::nullopt);
  EXPECT_EQ(dir.find(20)->tileId, 15u);  // the leaf covers what follows it
  EXPECT_EQ(dir.find(25)->tileId, 25u);
  EXPECT_EQ(dir.find(26), std::nullopt);
}

TEST(PmTilesFormatTest, DamagedDirectoriesFailWithoutLargeAllocations) {
  const struct {
    Bytes bytes;
    const char* message;
  } cases[] = {
      {{}, "truncated directory (varint overrun)"},
      {{0x81}, "truncated directory (varint overrun)"},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, "malformed directory (varint too long)"},
      // A billion entries claimed by a few bytes.
      {{0x80, 0x94, 0xeb, 0xdc, 0x03, 0, 0, 0, 0}, "malformed directory (1000000000 entries in 9 bytes)"},
      // One entry whose offset is written as "follows the previous one".
      {{1, 0, 1, 5, 0}, "malformed directory (first entry has no offset)"},
      // Run lengths cut short.
      {{1, 0x80, 0x80, 0x80, 0x01}, "truncated directory (varint overrun)"},
      {{2, 0, 1, 1}, "malformed directory (2 entries in 4 bytes)"},
  };
  for (const auto& c : cases) {
    try {
      PmTilesDirectory::decode(c.bytes);
      ADD_FAILURE() << "decoded " << c.message;
    } catch (const PmTilesException& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
  // Tile ids whose running sum overflows.
  Bytes overflow;
  testing::putVarint(overflow, 3);
  // Each step is 2^63 - 1: two of them add up to 2^64 - 2, and the third no longer fits in 64
  // bits.
  for (int i = 0; i < 3; ++i) testing::putVarint(overflow, ~std::uint64_t{0} >> 1);
  // Fills the three remaining columns for three entries, so the input is not refused for being cut
  // short.
  for (int i = 0; i < 9; ++i) testing::putVarint(overflow, 1);
  EXPECT_THROW(PmTilesDirectory::decode(overflow), PmTilesException);
}

TEST(GunzipTest, InflatesAndRefusesDamageAndBombs) {
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(gunzip(testing::gzipBytes(text)), text);
  Bytes cut = testing::gzipBytes(text);
  // A gzip stream ends with four bytes of uncompressed length, so the data is whole and just the
  // trailer is short.
  cut.resize(cut.size() - 4);
  EXPECT_THROW(gunzip(cut), GunzipError);
  EXPECT_THROW(gunzip(text), GunzipError);
  EXPECT_THROW(gunzip(Bytes{}), GunzipError);
  const Bytes zeros(1 << 20, 0);
  const Bytes bomb = testing::gzipBytes(zeros);
  EXPECT_EQ(gunzip(bomb, 1 << 20).size(), std::size_t{1} << 20);
  // The limit is inclusive: exactly 1 MiB passes above, and one byte less must fail.
  EXPECT_THROW(gunzip(bomb, (1 << 20) - 1), GunzipError);
}

}  // namespace
}  // namespace tilevane
