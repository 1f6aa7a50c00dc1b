/*
 * Decodes the binary parts of a PMTiles archive and computes the ids used to look tiles up. A
 * reader parses the header to locate the directories, decodes a directory's bytes into entries,
 * then passes the id from zxyToTileId() to find(). Damaged input raises PmTilesException, while an
 * id without an entry is an ordinary empty result. Compression codes are checked in a separate
 * call, so parsing alone does not vouch for them.
 */
#include "tilevane/provider/pmtiles_format.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tilevane {

namespace {

std::uint64_t readU64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  // Starts at the last byte because the number is stored little-endian.
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

class VarintReader {
 public:
  VarintReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

  // Each byte gives seven bits, lowest group first, and its top bit says that more follow. Bytes
  // 0xAC 0x02 give 44 + (2 << 7) = 300.
  std::uint64_t next() {
    std::uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
      if (p_ == end_) throw PmTilesException("truncated directory (varint overrun)");
      const std::uint8_t b = *p_++;
      if (i == 9) throw PmTilesException("malformed directory (varint too long)");
      value |= static_cast<std::uint64_t>(b & 0x7f) << (7 * i);
      if ((b & 0x80) == 0) return value;
    }
    throw PmTilesException("malformed directory (varint too long)");
  }

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

}  // namespace

PmTilesHeader PmTilesHeader::parse(const std::uint8_t* data, std::size_t size) {
  if (size < kPmTilesHeaderLength) throw PmTilesException("archive shorter than the 127-byte header");
  if (std::memcmp(data, "PMTiles", 7) != 0) throw PmTilesException("not a PMTiles archive (bad magic)");
  if (data[7] != 3) throw PmTilesException("unsupported PMTiles version " + std::to_string(data[7]));
  PmTilesHeader h;
  h.rootDirectoryOffset = readU64(data + 8);
  h.rootDirectoryLength = readU64(data + 16);
  h.leafDirectoriesOffset = readU64(data + 40);
  h.tileDataOffset = readU64(data + 56);
  h.internalCompression = data[97];
  h.tileCompression = data[98];
  h.minZoom = data[100];
  h.maxZoom = data[101];
  return h;
}

void PmTilesHeader::checkCompression() const {
  for (const std::uint8_t c : {internalCompression, tileCompression}) {
    if (c != 1 && c != 2) {
      throw PmTilesException("unsupported compression " + std::to_string(c) + " (only none and gzip)");
    }
  }
}

// The fields are stored as columns: all id deltas, then all run lengths, all lengths and all
// offsets. The loops must therefore stay separate and in this order.
PmTilesDirectory PmTilesDirectory::decode(const std::uint8_t* data, std::size_t size) {
  VarintReader reader(data, size);
  const std::uint64_t count = reader.next();
  // Each entry takes at least four one-byte varints: a count the bytes cannot
  // hold is damage, found before anything is allocated.
  if (count > reader.remaining() / 4 || count > kPmTilesMaxDirectoryEntries) {
    throw PmTilesException("malformed directory (" + std::to_string(count) + " entries in " + std::to_string(size) +
                           " bytes)");
  }
  PmTilesDirectory dir;
  dir.entries.resize(static_cast<std::size_t>(count));
  std::uint64_t id = 0;
  for (auto& e : dir.entries) {
    const std::uint64_t delta = reader.next();
    // Checked before adding, since a wrapped id would break the ascending order that find()
    // searches by. Deltas 5, 1, 3 give ids 5, 6, 9.
    if (delta > std::numeric_limits<std::uint64_t>::max() - id) {
      throw PmTilesException("malformed directory (tile id overflow)");
    }
    id += delta;
    e.tileId = id;
  }
  for (auto& e : dir.entries) e.runLength = reader.next();
  for (auto& e : dir.entries) e.length = reader.next();
  for (std::size_t i = 0; i < dir.entries.size(); ++i) {
    auto& e = dir.entries[i];
    const std::uint64_t v = reader.next();
    // Offsets are stored plus one, which frees 0 to mean "right after the previous entry". Values
    // 1, 0 with lengths 100, 50 give offsets 0 and 100.
    if (v == 0 && i > 0) {
      // Follows the previous entry directly.
      const auto& prev = dir.entries[i - 1];
      if (prev.length > std::numeric_limits<std::uint64_t>::max() - prev.offset) {
        throw PmTilesException("malformed directory (offset overflow)");
      }
      e.offset = prev.offset + prev.length;
    } else if (v == 0) {
      // The chained form has nothing to follow for the first entry: its
      // offset would lie before the section it points into.
      throw PmTilesException("malformed directory (first entry has no offset)");
    } else {
      e.offset = v - 1;
    }
  }
  return dir;
}

std::optional<PmTilesEntry> PmTilesDirectory::find(std::uint64_t tileId) const {
  // First entry with an id above tileId; the candidate is the one before it.
  auto it = std::upper_bound(entries.begin(), entries.end(), tileId,
                             [](std::uint64_t id, const PmTilesEntry& e) { return id < e.tileId; });
  if (it == entries.begin()) return std::nullopt;
  const PmTilesEntry& e = *std::prev(it);
  if (e.tileId == tileId) return e;
  // Run length 0 marks a pointer to a leaf directory, which may hold any id from here up to the
  // next entry. The caller must test for it and search on in that leaf.
  if (e.runLength == 0) return e;
  // An entry with id 10 and run length 3 covers 10, 11 and 12, so 13 finds nothing.
  if (tileId - e.tileId < e.runLength) return e;
  return std::nullopt;
}

// Numbers tiles zoom by zoom, following a Hilbert curve within each. x and y must be below 2^z;
// only the zoom is checked here. For z=1, x=1, y=0 the base is 1 and the single step adds 1 * 3,
// giving id 4.
std::uint64_t zxyToTileId(int z, std::uint32_t x, std::uint32_t y) {
  if (z < 0 || z > kPmTilesMaxZoom) throw PmTilesException("zoom " + std::to_string(z) + " outside the addressable range");
  // Tiles of all lower zooms: (4^z - 1) / 3.
  const std::uint64_t base = ((std::uint64_t{1} << (2 * z)) - 1) / 3;
  std::uint64_t rx = 0, ry = 0, d = 0;
  std::uint64_t tx = x, ty = y;
  for (std::uint64_t s = z > 0 ? std::uint64_t{1} << (z - 1) : 0; s > 0; s /= 2) {
    rx = (tx & s) ? 1 : 0;
    ry = (ty & s) ? 1 : 0;
    // Each quadrant at this step holds s * s tiles; the factor is how many quadrants the curve
    // visits first.
    d += s * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        // This may wrap below zero, which does no harm: later steps test only bits below s, and
        // those come out correctly mirrored.
        tx = s - 1 - tx;
        ty = s - 1 - ty;
      }
      std::swap(tx, ty);
    }
  }
  return base + d;
}

}  // namespace tilevane
