#pragma once
// Web Mercator for the map view: geographic points to world pixels (256-pixel
// tiles), the camera, the tiles a viewport shows, and fitting bounds.
// Cameras are only made from finite values: anything else is refused so that
// a NaN never becomes a tile number.
#include <optional>
#include <vector>

namespace orvanta {

inline constexpr double kMapTileSize = 256.0;
inline constexpr double kMaxMercatorLatitude = 85.0511287798066;

struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

struct GeoBounds {
  double south = 0, west = 0, north = 0, east = 0;
};

struct WorldPoint {
  double x = 0, y = 0;
};

struct MapTileId {
  int z = 0, x = 0, y = 0;
  friend auto operator<=>(const MapTileId&, const MapTileId&) = default;
};

// World pixels at `zoom` (the world is 256 * 2^zoom pixels wide); latitudes
// are clamped to the Mercator range.
WorldPoint projectToWorld(GeoPoint point, double zoom);
GeoPoint unprojectFromWorld(WorldPoint point, double zoom);

struct MapCameraState {
  GeoPoint center;
  double zoom = 0;

  // None unless every value is finite; the centre is clamped to the Mercator
  // range and its longitude wrapped to [-180, 180), the zoom to [minZoom, maxZoom].
  static std::optional<MapCameraState> make(double latitude, double longitude, double zoom, double minZoom = 0,
                                            double maxZoom = 22);
  friend bool operator==(const MapCameraState&, const MapCameraState&) = default;
};

// The tiles of zoom level `tileZoom` that cover a viewport of width x height
// pixels centred on the camera, nearest to the centre first; columns wrap
// around the world, rows outside it are left out.
std::vector<MapTileId> visibleTiles(const MapCameraState& camera, double width, double height, int tileZoom);

// The camera that shows `bounds` whole inside the viewport less `padding` on
// every side; none for empty viewports or non-finite bounds.
std::optional<MapCameraState> cameraFitting(const GeoBounds& bounds, double width, double height, double padding,
                                            double minZoom = 0, double maxZoom = 22);

}  // namespace orvanta
