/*
 * Finds the qibla line's screen angles by projecting the pin and a point a short step along the
 * bearing, then measuring the vector between them. The camera enters only through the projection
 * passed in. The arrow head is worked out separately from the last two points of the path, so it
 * can be absent while the pin and angles are present.
 */
#include "features/qibla/domain/screen_qibla.h"

#include <algorithm>
#include <cmath>

namespace orvanta::qibla {

GeoPoint ahead(GeoPoint point, double bearing) {
  const double b = bearing * kPi / 180;
  const double latitude = std::clamp(point.latitude + std::cos(b) * kAheadKm / kKmPerDegree, -85.0, 85.0);
  const double cosLatitude = std::clamp(std::abs(std::cos(point.latitude * kPi / 180)), 0.2, 1.0);
  // A degree of longitude shrinks with the cosine of the latitude: at 60° a step due east is about
  // 0.0036°, twice that at the equator. The sum is not wrapped into -180..180.
  const double longitude = point.longitude + kAheadKm / (kKmPerDegree * cosLatitude) * std::sin(b);
  return {latitude, longitude};
}

std::optional<ScreenQibla> screenQibla(GeoPoint pin, const std::optional<QiblaDirection>& direction,
                                       const std::vector<GeoPoint>& path, const Projection& toScreen, double width,
                                       double height) {
  // An empty std::function would throw when called, and the negated comparisons also turn away NaN
  // sizes.
  if (!direction || !toScreen || !(width > 0) || !(height > 0)) return std::nullopt;
  ScreenQibla shown;
  shown.pin = toScreen(pin);
  const ScreenPoint step = toScreen(ahead(pin, direction->bearing));
  const double dx = step.x - shown.pin.x, dy = step.y - shown.pin.y;
  if (!(std::hypot(dx, dy) >= kScreenEpsilon)) return std::nullopt;
  shown.angles = anglesFromScreenDelta(dx, dy);

  const ScreenPoint kaaba = toScreen(kKaaba);
  // Points exactly on the view's edge count as in view.
  const bool inView = kaaba.x >= 0 && kaaba.x <= width && kaaba.y >= 0 && kaaba.y <= height;
  if (inView && path.size() >= 2) {
    // The path ends at the Kaaba, so the point before it gives the direction of arrival. A path of
    // one point has no such segment.
    const ScreenPoint before = toScreen(path[path.size() - 2]);
    const double ax = kaaba.x - before.x, ay = kaaba.y - before.y;
    const double length = std::hypot(ax, ay);
    // When both points fall on one spot there is no direction to divide out; the arrow stays empty
    // but the pin and angles are still returned.
    if (length > kScreenEpsilon) {
      const ScreenPoint unit{ax / length, ay / length};
      shown.arrowDirection = unit;
      shown.arrowBase = ScreenPoint{kaaba.x - kArrowBackPixels * unit.x, kaaba.y - kArrowBackPixels * unit.y};
    }
  }
  return shown;
}

}  // namespace orvanta::qibla
