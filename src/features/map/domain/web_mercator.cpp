/*
 * Converts between geographic points and pixels of a square world whose width doubles with each
 * zoom level, and builds cameras and tile lists on that. Both fitted and directly requested
 * cameras pass through MapCameraState::make, which refuses non-finite numbers and brings the
 * others into range. visibleTiles measures in pixels of the tile zoom, so the viewport is scaled
 * to that level first.
 */
#include "features/map/domain/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta {

namespace {

double worldSize(double zoom) { return kMapTileSize * std::exp2(zoom); }

// fmod keeps the sign of its dividend, hence the added turn: -190 becomes -10, then 350, and ends
// as 170. An input of 180 comes out as -180.
double wrapLongitude(double longitude) {
  double wrapped = std::fmod(longitude + 180.0, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  return wrapped - 180.0;
}

}  // namespace

WorldPoint projectToWorld(GeoPoint point, double zoom) {
  const double size = worldSize(zoom);
  // At a pole the sine reaches 1 or -1 and the logarithm below has no finite value. Longitude is
  // not wrapped here, so one beyond 180 lands outside the world's width.
  const double latitude = std::clamp(point.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
  const double sine = std::sin(latitude * std::numbers::pi / 180.0);
  const double x = (point.longitude + 180.0) / 360.0 * size;
  const double y = (0.5 - std::log((1 + sine) / (1 - sine)) / (4 * std::numbers::pi)) * size;
  return {x, y};
}

GeoPoint unprojectFromWorld(WorldPoint point, double zoom) {
  const double size = worldSize(zoom);
  const double longitude = point.x / size * 360.0 - 180.0;
  const double n = std::numbers::pi - 2 * std::numbers::pi * point.y / size;
  const double latitude = 180.0 / std::numbers::pi * std::atan(std::sinh(n));
  return {latitude, longitude};
}

std::optional<MapCameraState> MapCameraState::make(double latitude, double longitude, double zoom, double minZoom,
                                                   double maxZoom) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(zoom)) return std::nullopt;
  MapCameraState camera;
  camera.center = {std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude), wrapLongitude(longitude)};
  // minZoom must not exceed maxZoom, as std::clamp requires. The rotation stays 0 until
  // withRotation sets it.
  camera.zoom = std::clamp(zoom, minZoom, maxZoom);
  return camera;
}

WorldPoint rotateOffset(double x, double y, double degrees) {
  if (degrees == 0) return {x, y};
  const double r = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  return {x * c - y * s, x * s + y * c};
}

WorldPoint rotatedExtent(double width, double height, double degrees) {
  if (degrees == 0) return {width, height};
  const double r = degrees * std::numbers::pi / 180.0;
  // Absolute values keep the box positive in every quadrant: 400 x 200 turned by 90 degrees needs
  // about 200 x 400.
  const double c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
  return {width * c + height * s, width * s + height * c};
}

double normalizedRotation(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  const double turned = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
  return turned == 360.0 ? 0.0 : turned;
}

std::vector<MapTileId> visibleTiles(const MapCameraState& camera, double viewWidth, double viewHeight, int tileZoom) {
  std::vector<MapTileId> tiles;
  // The negated comparisons also turn away NaN sizes, and the limit of 30 keeps 1 << tileZoom
  // within an int.
  if (!(viewWidth > 0) || !(viewHeight > 0) || tileZoom < 0 || tileZoom > 30) return tiles;
  const WorldPoint extent = rotatedExtent(viewWidth, viewHeight, camera.rotation);
  const double width = extent.x, height = extent.y;
  const double scale = std::exp2(camera.zoom - tileZoom);  // screen pixels per tile pixel
  const WorldPoint center = projectToWorld(camera.center, tileZoom);
  // With the camera at zoom 12 and tiles of zoom 11 the scale is 2, so a view 800 pixels wide
  // spans 400 tile pixels, 200 to either side.
  const double halfW = width / 2 / scale, halfH = height / 2 / scale;
  const int count = 1 << tileZoom;
  const int x0 = int(std::floor((center.x - halfW) / kMapTileSize));
  const int x1 = int(std::floor((center.x + halfW) / kMapTileSize));
  const int y0 = std::max(0, int(std::floor((center.y - halfH) / kMapTileSize)));
  const int y1 = std::min(count - 1, int(std::floor((center.y + halfH) / kMapTileSize)));
  struct Ranked {
    double distance;
    MapTileId id;
  };
  std::vector<Ranked> ranked;
  for (int y = y0; y <= y1; ++y) {
    // x runs unwrapped and may be negative or past the last column; the count limit keeps a view
    // wider than the world from listing a column twice.
    for (int x = x0; x <= x1 && x - x0 < count; ++x) {
      const double dx = (x + 0.5) * kMapTileSize - center.x, dy = (y + 0.5) * kMapTileSize - center.y;
      // The distance uses the unwrapped x, so a tile across the date line ranks by its place on
      // the screen. The id is wrapped: at zoom 2, x = -1 becomes column 3.
      ranked.push_back({dx * dx + dy * dy, {tileZoom, ((x % count) + count) % count, y}});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.distance < b.distance; });
  for (const Ranked& r : ranked) tiles.push_back(r.id);
  return tiles;
}

std::optional<MapCameraState> cameraFitting(const GeoBounds& bounds, double width, double height, double padding,
                                            double minZoom, double maxZoom) {
  for (double v : {bounds.south, bounds.west, bounds.north, bounds.east, width, height, padding}) {
    if (!std::isfinite(v)) return std::nullopt;
  }
  const double innerW = width - 2 * padding, innerH = height - 2 * padding;
  if (innerW <= 0 || innerH <= 0) return std::nullopt;
  const WorldPoint sw = projectToWorld({bounds.south, bounds.west}, 0);
  const WorldPoint ne = projectToWorld({bounds.north, bounds.east}, 0);
  // The floor keeps bounds that are a single point from dividing by zero; the huge zoom that
  // results is cut to maxZoom in make.
  const double spanX = std::max(std::abs(ne.x - sw.x), 1e-9), spanY = std::max(std::abs(sw.y - ne.y), 1e-9);
  // Spans are in zoom 0 pixels, so the tighter ratio is the scale and its base-2 logarithm the
  // zoom: 512 pixels for a span of 64 gives 8, zoom 3.
  const double zoom = std::log2(std::min(innerW / spanX, innerH / spanY));
  // The midpoint is taken in projected pixels, not degrees, so north and south end up equally far
  // from the middle of the view.
  const GeoPoint center = unprojectFromWorld({(sw.x + ne.x) / 2, (sw.y + ne.y) / 2}, 0);
  return MapCameraState::make(center.latitude, center.longitude, zoom, minZoom, maxZoom);
}

}  // namespace orvanta
