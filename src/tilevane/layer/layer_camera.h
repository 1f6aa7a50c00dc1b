#pragma once
// The map's camera as the vector layer sees it: the centre, the fractional
// zoom, the rotation (degrees, clockwise) and the viewport's unrotated size in
// logical pixels.
#include <cmath>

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

  bool operator==(const LayerCamera&) const = default;
};

}  // namespace tilevane
