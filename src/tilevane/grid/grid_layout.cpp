/*
 * Turns a camera into an inclusive range of tile columns and rows at one integer zoom, and ranks
 * the tiles in it. The camera's centre is projected to world pixels first, and half the viewport
 * on each side of it gives the range. Load order and priority both use squared distance from the
 * middle of that range, so they agree with each other. The free functions at the end work on tile
 * keys and statuses alone and need no grid.
 */
#include "tilevane/grid/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tilevane {

namespace {
constexpr double kTileSize = 256;
constexpr double kMaxLatitude = 85.0511287798066;

bool finite(double v) { return std::isfinite(v); }
}  // namespace

GridCamera GridCamera::rotated(double zoom, double latitude, double longitude, double width, double height,
                               double radians) {
  // Absolute values make the result the same in every quadrant: 800 × 600 turned by 90° gives
  // about 600 × 800, never a negative size.
  const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  return {zoom, latitude, longitude, width * c + height * s, width * s + height * c};
}

std::optional<GridLayout> GridLayout::forCamera(const GridCamera& camera) {
  // This test must come before the casts below, because std::clamp lets NaN through and converting
  // NaN to an integer is undefined. A viewport of size zero passes and still gets its margin
  // tiles.
  if (!finite(camera.zoom) || !finite(camera.latitude) || !finite(camera.longitude) || !finite(camera.width) ||
      !finite(camera.height) || camera.width < 0 || camera.height < 0) {
    return std::nullopt;
  }
  const auto z = static_cast<std::int64_t>(std::clamp(std::floor(camera.zoom), 0.0, double(kMaxZoom)));
  // 2^(zoom − z): between 1 and 2 inside 0..30, other values outside.
  const double scale = std::exp2(camera.zoom - static_cast<double>(z));
  const auto [cx, cy] = worldPixel(camera.latitude, camera.longitude, z);
  // The viewport is in screen pixels at the fractional zoom, so dividing by scale brings it to
  // world pixels at z. At zoom 3.5 a width of 1024 gives 512 / 1.414, about 362.
  const double hw = camera.width / (2 * scale), hh = camera.height / (2 * scale);
  const double last = std::exp2(static_cast<double>(z)) - 1;
  // Column numbers of absurd longitudes stay representable.
  static constexpr double kLimit = 9.0e15;
  const auto column = [](double v) { return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit)); };
  // The two ends get their margin differently: floor needs the − 1, while ceil already names the
  // tile after the last visible one. With cx = 1024 and hw = 300 the edges fall at 2.83 and 5.17,
  // so columns 2 to 5 are visible and the range is 1 to 6.
  const std::int64_t minX = column(std::floor((cx - hw) / kTileSize) - 1);
  const std::int64_t maxX = column(std::ceil((cx + hw) / kTileSize));
  const std::int64_t minY = static_cast<std::int64_t>(std::max(std::floor((cy - hh) / kTileSize) - 1, 0.0));
  const std::int64_t maxY = static_cast<std::int64_t>(std::min(std::ceil((cy + hh) / kTileSize), last));
  return GridLayout(z, minX, maxX, minY, maxY);
}

std::pair<double, double> GridLayout::worldPixel(double latitude, double longitude, std::int64_t z) {
  const double world = kTileSize * std::exp2(static_cast<double>(z));
  // Without the clamp the logarithm would run towards infinity at the poles. Longitude is not
  // clamped, so −190 gives a negative x. Latitude 0, longitude 0 at z = 0 gives (128, 128).
  const double phi = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
  return {(longitude + 180) / 360 * world,
          (0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi)) * world};
}

std::vector<TileKey> GridLayout::keysByDistance() const {
  std::vector<std::pair<double, TileKey>> keyed;
  // The public constructor accepts reversed bounds; a negative count cast to size_t would then
  // request a huge reservation. The loops simply add nothing in that case.
  if (maxX_ >= minX_ && maxY_ >= minY_) keyed.reserve(static_cast<std::size_t>((maxX_ - minX_ + 1) * (maxY_ - minY_ + 1)));
  const double gx = (static_cast<double>(minX_) + static_cast<double>(maxX_)) / 2;
  const double gy = (static_cast<double>(minY_) + static_cast<double>(maxY_)) / 2;
  for (std::int64_t y = minY_; y <= maxY_; ++y) {
    for (std::int64_t x = minX_; x <= maxX_; ++x) {
      const double dx = static_cast<double>(x) - gx, dy = static_cast<double>(y) - gy;
      keyed.emplace_back(dx * dx + dy * dy, TileKey(z_, x, y));
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TileKey> keys;
  keys.reserve(keyed.size());
  for (const auto& [d, key] : keyed) keys.push_back(key);
  return keys;
}

std::int64_t GridLayout::priorityOf(const TileKey& key) const {
  const double gx = (static_cast<double>(minX_) + static_cast<double>(maxX_)) / 2;
  const double gy = (static_cast<double>(minY_) + static_cast<double>(maxY_)) / 2;
  const double dx = static_cast<double>(key.x()) - gx, dy = static_cast<double>(key.y()) - gy;
  // std::round rounds halves away from zero.
  return static_cast<std::int64_t>(std::round((dx * dx + dy * dy) * 4));
}

TileRect GridLayout::displayTileRect(const TileKey& key, double zoom) {
  const double side = kTileSize * std::exp2(zoom - static_cast<double>(key.z()));
  const double left = static_cast<double>(key.x()) * side, top = static_cast<double>(key.y()) * side;
  return {left, top, left + side, top + side};
}

bool tilesOverlap(const TileKey& a, const TileKey& b) {
  if (a == b) return true;
  const TileKey& deep = a.z() >= b.z() ? a : b;
  const TileKey& shallow = a.z() >= b.z() ? b : a;
  const std::int64_t d = deep.z() - shallow.z();
  // Different keys at one zoom cannot overlap, and the upper bound keeps the shifts below the
  // width of a 64-bit integer.
  if (d <= 0 || d >= 63) return false;
  // The shift rounds down, so negative columns find their ancestor too: −3 lies in −2 one level
  // up.
  return (deep.x() >> d) == shallow.x() && (deep.y() >> d) == shallow.y();
}

bool retainedSymbolsNeeded(const std::vector<TileStatus>& statuses, bool retainedHasLabels, const TileKey& retained) {
  if (!retainedHasLabels) return false;
  bool overlapped = false;
  for (const TileStatus& status : statuses) {
    if (!tilesOverlap(status.key, retained)) continue;
    // One such tile settles the answer; other overlapping tiles only count as cover.
    if (!status.hasSymbols && status.isLoading) return true;
    overlapped = true;
  }
  return !overlapped;
}

bool currentLevelReady(const std::vector<TileStatus>& statuses) {
  return std::all_of(statuses.begin(), statuses.end(),
                     [](const TileStatus& s) { return !s.isLoading && s.isFadedIn; });
}

}  // namespace tilevane
