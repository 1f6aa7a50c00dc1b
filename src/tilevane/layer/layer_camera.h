#pragma once
// The map's camera as the vector layer sees it: the centre, the fractional
// zoom, the rotation (degrees, clockwise) and the viewport's unrotated size in
// logical pixels, and where it puts a display tile in the view.
#include <cmath>
#include <utility>

#include "tilevane/grid/grid_layout.h"

namespace tilevane {

struct LayerCamera {
  double latitude = 0;
  double longitude = 0;
  double zoom = 0;
  double rotationDegrees = 0;
  double width = 0;
  double height = 0;

  bool isFinite() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(zoom) && std::isfinite(rotationDegrees) &&
           std::isfinite(width) && std::isfinite(height);
  }
  double rotationRadians() const { return rotationDegrees * M_PI / 180; }

  // The centre in world pixels at the camera's own zoom.
  std::pair<double, double> origin() const {
    const auto [x, y] = GridLayout::worldPixel(latitude, longitude, 0);
    const double world = std::exp2(zoom);
    return {x * world, y * world};
  }
  // The display tile's square in the unturned view (a turned map turns it
  // about the view's centre).
  TileRect viewRectOf(const TileKey& key) const {
    const auto [ox, oy] = origin();
    const double dx = width / 2 - ox, dy = height / 2 - oy;
    const TileRect r = GridLayout::displayTileRect(key, zoom);
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }

  bool operator==(const LayerCamera&) const = default;
};

}  // namespace tilevane
