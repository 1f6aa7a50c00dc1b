/*
 * Does integer arithmetic on tile addresses: moving to an ancestor is a right shift by the zoom
 * difference, and columns are reduced modulo the 2^z tiles of a zoom. Rows are never wrapped, so a
 * row outside the world stays outside. dataKeyForDisplay settles the data zoom first, then shifts
 * the display key to it and wraps the column.
 */
#include "tilevane/core/tile_key.h"

#include <algorithm>
#include <stdexcept>

namespace tilevane {
namespace {

void requireZoom(std::int64_t z) {
  if (z < 0 || z > TileKey::kMaxZoom) throw std::invalid_argument("tile zoom out of range: " + std::to_string(z));
}

// Rounds down, unlike division: column -1 shifted by 1 stays -1, where -1 / 2 gives 0.
std::int64_t floorShift(std::int64_t v, std::int64_t bits) {
  // Arithmetic right shift; beyond 63 bits only the sign remains.
  return v >> std::min<std::int64_t>(bits, 63);
}

// Needs z in 0..62 for the shift; at z = 2, column -1 becomes 3.
std::int64_t positiveMod(std::int64_t v, std::int64_t z) {
  const std::int64_t n = std::int64_t{1} << z;
  const std::int64_t r = v % n;
  return r < 0 ? r + n : r;
}

}  // namespace

TileKey TileKey::wrapped(std::int64_t z, std::int64_t x, std::int64_t y) {
  requireZoom(z);
  return TileKey(z, positiveMod(x, z), y);
}

TileKey TileKey::ancestorAt(std::int64_t targetZoom) const {
  if (targetZoom < 0 || targetZoom > z_) {
    throw std::invalid_argument("ancestor zoom " + std::to_string(targetZoom) + " is not within 0.." + std::to_string(z_));
  }
  const std::int64_t d = z_ - targetZoom;
  return TileKey(targetZoom, floorShift(x_, d), floorShift(y_, d));
}

TileFraction TileKey::fractionOf(const TileKey& a) const {
  requireZoom(z_);
  if (a.z_ < 0 || a.z_ > z_) throw std::invalid_argument("fractionOf needs a shallower key");
  const std::int64_t d = z_ - a.z_;
  const double n = static_cast<double>(std::int64_t{1} << d);
  const std::int64_t scale = std::int64_t{1} << d;
  // Wrapping arithmetic keeps the subtraction defined for far-off world copies.
  const auto ux = static_cast<std::uint64_t>(x_) - static_cast<std::uint64_t>(a.x_) * static_cast<std::uint64_t>(scale);
  const auto uy = static_cast<std::uint64_t>(y_) - static_cast<std::uint64_t>(a.y_) * static_cast<std::uint64_t>(scale);
  // Wrapped at this tile's own zoom: 3/9/2 within 1/0/0 has d = 2 and column 9 mod 8 = 1, so left
  // is 0.25 and top 0.5.
  const std::int64_t column = positiveMod(static_cast<std::int64_t>(ux), z_);
  return TileFraction{static_cast<double>(column) / n, static_cast<double>(static_cast<std::int64_t>(uy)) / n, 1.0 / n};
}

std::string TileKey::toString() const {
  return "TileKey(" + std::to_string(z_) + "/" + std::to_string(x_) + "/" + std::to_string(y_) + ")";
}

std::optional<TileKey> dataKeyForDisplay(const TileKey& display, std::int64_t offset, std::int64_t minZoom,
                                         std::int64_t maxZoom, bool capAtDisplayZoom) {
  if (minZoom > maxZoom) return std::nullopt;
  std::int64_t dz = display.z() + offset;
  if (capAtDisplayZoom && dz > display.z()) dz = display.z();
  // Display zoom 16 with offset 0 and maxZoom 14 gives dz 14, so 4 by 4 display tiles share one
  // data key.
  dz = std::clamp(dz, minZoom, maxZoom);
  if (dz > display.z()) return std::nullopt;
  const std::int64_t s = display.z() - dz;
  return TileKey::wrapped(dz, floorShift(display.x(), s), floorShift(display.y(), s));
}

}  // namespace tilevane
