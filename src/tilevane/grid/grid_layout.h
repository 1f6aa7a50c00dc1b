#pragma once
// The grid of 256-pixel display tiles that covers the camera's viewport at one
// integer zoom, with one tile of margin on every side; the order in which to
// load its tiles (nearest to the grid centre first) and their priorities
// (smaller is sooner). Columns are not wrapped here (a world copy to the west
// has negative columns); rows stay inside the world.
//
//   if (auto grid = GridLayout::forCamera({zoom, lat, lon, width, height})) {
//     for (const TileKey& key : grid->keysByDistance()) load(key, grid->priorityOf(key));
//   }
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tilevane/core/tile_key.h"

namespace tilevane {

struct GridCamera {
  double zoom = 0;
  double latitude = 0;
  double longitude = 0;
  // The viewport's size after rotation: the bounding box of the rotated
  // viewport, in screen pixels.
  double width = 0;
  double height = 0;

  // The bounding box of a width × height viewport turned by `radians`.
  static GridCamera rotated(double zoom, double latitude, double longitude, double width, double height,
                            double radians);
};

// A tile rectangle in world pixels at some fractional zoom.
struct TileRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TileRect&) const = default;
};

class GridLayout {
 public:
  static constexpr std::int64_t kMaxZoom = 30;

  // None when a camera value is not finite (or the viewport is negative).
  static std::optional<GridLayout> forCamera(const GridCamera& camera);

  GridLayout(std::int64_t z, std::int64_t minX, std::int64_t maxX, std::int64_t minY, std::int64_t maxY)
      : z_(z), minX_(minX), maxX_(maxX), minY_(minY), maxY_(maxY) {}

  std::int64_t z() const { return z_; }
  std::int64_t minX() const { return minX_; }
  std::int64_t maxX() const { return maxX_; }
  std::int64_t minY() const { return minY_; }
  std::int64_t maxY() const { return maxY_; }

  // Every key of the grid, nearest to its centre first (ties in no
  // particular order).
  std::vector<TileKey> keysByDistance() const;
  // round(((x − gx)² + (y − gy)²) × 4) around the grid centre (gx, gy): whole
  // numbers, as the centre lies on a half or whole tile.
  std::int64_t priorityOf(const TileKey& key) const;
  // A point in world pixels at zoom z (256 · 2^z pixels a side); latitudes
  // beyond the projection's ±85.0511° are clamped.
  static std::pair<double, double> worldPixel(double latitude, double longitude, std::int64_t z);
  // The key's square in world pixels at the fractional zoom.
  static TileRect displayTileRect(const TileKey& key, double zoom);

  bool operator==(const GridLayout&) const = default;

 private:
  std::int64_t z_, minX_, maxX_, minY_, maxY_;
};

// What the layer knows of one current display tile, for the two retention
// tests below.
struct TileStatus {
  TileKey key;
  bool hasSymbols = false;
  bool isLoading = false;
  bool isFadedIn = false;
};

// Whether a retained tile (of an earlier zoom or position) must still show its
// labels: it has labels, and some current tile over its area is still loading
// without labels, or no current tile covers its area at all.
bool retainedSymbolsNeeded(const std::vector<TileStatus>& statuses, bool retainedHasLabels, const TileKey& retained);
// Every current tile has loaded and faded in (true for none).
bool currentLevelReady(const std::vector<TileStatus>& statuses);
// Equal keys, or the deeper key shifted by the zoom difference equals the
// shallower one.
bool tilesOverlap(const TileKey& a, const TileKey& b);

}  // namespace tilevane

template <>
struct std::hash<tilevane::GridLayout> {
  std::size_t operator()(const tilevane::GridLayout& g) const noexcept {
    std::size_t h = 0;
    for (std::int64_t v : {g.z(), g.minX(), g.maxX(), g.minY(), g.maxY()}) {
      h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::size_t>(v);
    }
    return h;
  }
};
