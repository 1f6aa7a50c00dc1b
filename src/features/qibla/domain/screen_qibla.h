#pragma once
// The qibla as the map shows it: where the pin is on the screen, the angles
// of the qibla line to the screen's axes for the current camera (its zoom,
// rotation and the projection's distortion at the pin), and the arrow head at
// the Kaaba while the Kaaba is in view.
//
//   auto shown = screenQibla(pin, direction, path, [&](GeoPoint p) { return view.toScreen(p); }, w, h);
//   if (shown) { shown->angles.fromVertical; shown->arrowBase; ... }
#include <functional>
#include <optional>
#include <vector>

#include "features/map/domain/web_mercator.h"
#include "features/qibla/domain/qibla.h"

namespace orvanta::qibla {

struct ScreenPoint {
  double x = 0, y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenQibla {
  ScreenPoint pin;
  // 36 px before the Kaaba along the path's last segment, and that
  // segment's unit direction; both none while the Kaaba is out of view.
  std::optional<ScreenPoint> arrowBase;
  std::optional<ScreenPoint> arrowDirection;
  ScreenAngles angles;
  friend bool operator==(const ScreenQibla&, const ScreenQibla&) = default;
};

inline constexpr double kAheadKm = 0.2;
inline constexpr double kKmPerDegree = 111.32;
inline constexpr double kArrowBackPixels = 36;

// A flat step of kAheadKm along the bearing (degrees): latitude held within
// -85..85 and the cosine of the latitude at least 0.2, so the step in
// longitude stays finite near the poles.
GeoPoint ahead(GeoPoint point, double bearing);

using Projection = std::function<ScreenPoint(GeoPoint)>;

// None without a direction, for a view without area, or when the step ahead
// does not move on the screen.
std::optional<ScreenQibla> screenQibla(GeoPoint pin, const std::optional<QiblaDirection>& direction,
                                       const std::vector<GeoPoint>& path, const Projection& toScreen, double width,
                                       double height);

}  // namespace orvanta::qibla
