#pragma once
// What a tile source answers for one tile.
#include <cstdint>
#include <memory>
#include <vector>

namespace tilevane {

struct TileResponse {
  enum class Kind { kData, kNotFound, kError, kCancelled };

  Kind kind = Kind::kNotFound;
  // Only for kData: the bytes as stored (possibly gzip-compressed).
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;

  static TileResponse data(std::vector<std::uint8_t> body) {
    return {Kind::kData, std::make_shared<const std::vector<std::uint8_t>>(std::move(body))};
  }
  static TileResponse notFound() { return {Kind::kNotFound, nullptr}; }
  static TileResponse error() { return {Kind::kError, nullptr}; }
  static TileResponse cancelled() { return {Kind::kCancelled, nullptr}; }

  bool isData() const { return kind == Kind::kData; }
};

}  // namespace tilevane
