#pragma once
// Address of a tile in the web-mercator pyramid. Display keys may hold any
// column (the grid repeats the world); data keys produced here are wrapped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tilevane {

struct TileFraction {
  double left = 0;
  double top = 0;
  double size = 1;
  bool operator==(const TileFraction&) const = default;
};

class TileKey {
 public:
  // Deepest zoom the arithmetic below supports without overflow; the layer
  // itself never goes beyond 30.
  static constexpr std::int64_t kMaxZoom = 62;

  constexpr TileKey() = default;
  constexpr TileKey(std::int64_t z, std::int64_t x, std::int64_t y) : z_(z), x_(x), y_(y) {}

  // Column reduced into 0..2^z-1 by a non-negative modulo; row unchanged.
  static TileKey wrapped(std::int64_t z, std::int64_t x, std::int64_t y);

  constexpr std::int64_t z() const { return z_; }
  constexpr std::int64_t x() const { return x_; }
  constexpr std::int64_t y() const { return y_; }

  // Floor-division ancestor (negative columns stay negative). Throws
  // std::invalid_argument when targetZoom is negative or deeper than z.
  TileKey ancestorAt(std::int64_t targetZoom) const;

  // Left, top and size of this tile inside the shallower key `ancestor`, in
  // units of the ancestor's side; the column is wrapped so a world copy lands
  // inside a wrapped ancestor.
  TileFraction fractionOf(const TileKey& ancestor) const;

  // "TileKey(z/x/y)"
  std::string toString() const;

  constexpr bool operator==(const TileKey&) const = default;

 private:
  std::int64_t z_ = 0;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;
};

// The source's data key for a display key, or none when the source starts
// deeper than the display zoom (or its zoom range is empty).
std::optional<TileKey> dataKeyForDisplay(const TileKey& display, std::int64_t offset, std::int64_t minZoom,
                                         std::int64_t maxZoom, bool capAtDisplayZoom = false);

}  // namespace tilevane

template <>
struct std::hash<tilevane::TileKey> {
  std::size_t operator()(const tilevane::TileKey& k) const noexcept {
    std::uint64_t h = static_cast<std::uint64_t>(k.z());
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(k.x());
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(k.y());
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull);
  }
};
