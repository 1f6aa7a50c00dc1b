#pragma once
// Readers of the PMTiles version 3 archive layout: the fixed header, the
// varint directories and the Hilbert tile ids. Every reader is strict and
// bounded: damaged bytes give a PmTilesException, never a crash or a huge
// allocation.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tilevane {

class PmTilesException : public std::runtime_error {
 public:
  explicit PmTilesException(const std::string& message) : std::runtime_error(message), message_(message) {}
  const std::string& message() const { return message_; }
  // "PmTilesException: <message>"
  std::string toString() const { return "PmTilesException: " + message_; }

 private:
  std::string message_;
};

inline constexpr std::size_t kPmTilesHeaderLength = 127;
inline constexpr int kPmTilesMaxZoom = 26;
// Directories larger than this (stored or inflated) are treated as damaged;
// real archives keep them far smaller.
inline constexpr std::uint64_t kPmTilesMaxDirectoryBytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kPmTilesMaxDirectoryEntries = 1'000'000;

enum class PmTilesCompression : std::uint8_t { kNone = 1, kGzip = 2 };

struct PmTilesHeader {
  std::uint64_t rootDirectoryOffset = 0;
  std::uint64_t rootDirectoryLength = 0;
  std::uint64_t leafDirectoriesOffset = 0;
  std::uint64_t tileDataOffset = 0;
  std::uint8_t internalCompression = 1;
  std::uint8_t tileCompression = 1;
  std::uint8_t minZoom = 0;
  std::uint8_t maxZoom = 0;

  // Reads the magic, the version and the eight values the source uses.
  static PmTilesHeader parse(const std::uint8_t* data, std::size_t size);
  static PmTilesHeader parse(const std::vector<std::uint8_t>& bytes) { return parse(bytes.data(), bytes.size()); }

  // Throws "unsupported compression <c> (only none and gzip)" for the
  // directories' compression first, then the tiles'.
  void checkCompression() const;

  bool operator==(const PmTilesHeader&) const = default;
};

struct PmTilesEntry {
  std::uint64_t tileId = 0;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::uint64_t runLength = 0;  // 0: the entry points to a leaf directory

  bool isLeaf() const { return runLength == 0; }
  bool operator==(const PmTilesEntry&) const = default;
};

struct PmTilesDirectory {
  std::vector<PmTilesEntry> entries;  // ascending tile ids

  static PmTilesDirectory decode(const std::uint8_t* data, std::size_t size);
  static PmTilesDirectory decode(const std::vector<std::uint8_t>& bytes) { return decode(bytes.data(), bytes.size()); }

  // The entry holding tileId: an exact match, or the last entry with a
  // smaller id when it is a leaf or its run covers tileId.
  std::optional<PmTilesEntry> find(std::uint64_t tileId) const;

  bool operator==(const PmTilesDirectory&) const = default;
};

// The PMTiles tile id of z/x/y. Throws for a zoom outside 0..26.
std::uint64_t zxyToTileId(int z, std::uint32_t x, std::uint32_t y);

}  // namespace tilevane
