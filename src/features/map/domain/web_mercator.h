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

// Into [0, 360); 0 for values that are not finite.
double normalizedRotation(double degrees);

struct MapCameraState {
  GeoPoint center;
  double zoom = 0;
  // How far the map is turned clockwise on the screen, degrees in [0, 360):
  // at 90 north points to the right.
  double rotation = 0;

  // None unless every value is finite; the centre is clamped to the Mercator
  // range and its longitude wrapped to [-180, 180), the zoom to [minZoom, maxZoom].
  static std::optional<MapCameraState> make(double latitude, double longitude, double zoom, double minZoom = 0,
                                            double maxZoom = 22);
  MapCameraState withRotation(double degrees) const {
    MapCameraState turned = *this;
    turned.rotation = normalizedRotation(degrees);
    return turned;
  }
  friend bool operator==(const MapCameraState&, const MapCameraState&) = default;
};

// The tiles of zoom level `tileZoom` that cover a viewport of width x height
// pixels centred on the camera (turned by its rotation), nearest to the
// centre first; columns wrap around the world, rows outside it are left out.
std::vector<MapTileId> visibleTiles(const MapCameraState& camera, double width, double height, int tileZoom);

// A screen offset turned by `degrees` clockwise (y points down); the inverse
// turn is rotateOffset(x, y, -degrees).
WorldPoint rotateOffset(double x, double y, double degrees);
// The width and height of the unturned box that holds a w x h viewport
// turned by `degrees`.
WorldPoint rotatedExtent(double width, double height, double degrees);
// The camera that shows `bounds` whole inside the viewport less `padding` on
// every side; none for empty viewports or non-finite bounds.
std::optional<MapCameraState> cameraFitting(const GeoBounds& bounds, double width, double height, double padding,
                                            double minZoom = 0, double maxZoom = 22);

}  // namespace orvanta
