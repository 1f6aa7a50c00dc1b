/*
 * Works on a sphere with angles in degrees at the interface and radians inside. haversine feeds
 * both distanceKm and the central angle in pathToKaaba. directionFrom measures the distance first
 * and asks initialBearing only when the place is far enough away. pathToKaaba interpolates between
 * the two points, and steps along the bearing with destination where the interpolation breaks
 * down. Its result can then go through unwrapLongitudes for drawing; anglesFromScreenDelta is
 * plain screen geometry that shares only the angle conversion.
 */
#include "features/qibla/domain/qibla.h"

#include <algorithm>
#include <cmath>

namespace orvanta::qibla {

namespace {

double radians(double degrees) { return degrees * kPi / 180; }
double degrees(double radians) { return radians * 180 / kPi; }

// sin²(Δφ/2) + cos φ1 · cos φ2 · sin²(Δλ/2)
double haversine(GeoPoint from, GeoPoint to) {
  const double phi1 = radians(from.latitude), phi2 = radians(to.latitude);
  const double dPhi = phi2 - phi1, dLambda = radians(to.longitude - from.longitude);
  const double a = std::sin(dPhi / 2), b = std::sin(dLambda / 2);
  return a * a + std::cos(phi1) * std::cos(phi2) * b * b;
}

bool finite(double latitude, double longitude) { return std::isfinite(latitude) && std::isfinite(longitude); }

// The point `distance` (a central angle) along the great circle that leaves
// `from` at `bearing` (radians).
GeoPoint destination(GeoPoint from, double bearing, double distance) {
  const double phi1 = radians(from.latitude), lambda1 = radians(from.longitude);
  const double sinPhi = std::sin(phi1) * std::cos(distance) + std::cos(phi1) * std::sin(distance) * std::cos(bearing);
  // Rounding can push the sine a little past ±1, where asin gives NaN, hence the clamp.
  const double phi = std::asin(std::clamp(sinPhi, -1.0, 1.0));
  const double lambda = lambda1 + std::atan2(std::sin(bearing) * std::sin(distance) * std::cos(phi1),
                                             std::cos(distance) - std::sin(phi1) * sinPhi);
  // Back into -180..180.
  const double wrapped = std::remainder(degrees(lambda), 360.0);
  // remainder can return either end of -180..180; 180 becomes -180 so that the antimeridian has
  // one value here.
  return {degrees(phi), wrapped == 180 ? -180.0 : wrapped};
}

}  // namespace

double distanceKm(GeoPoint from, GeoPoint to) {
  // The distance is 2 · radius · asin(√h), so the diameter stands in for 2 · radius. Without the
  // clamp, an h rounded just above 1 would give NaN.
  return kEarthDiameterKm * std::asin(std::sqrt(std::clamp(haversine(from, to), 0.0, 1.0)));
}

double initialBearing(GeoPoint from, GeoPoint to) {
  const double phi1 = radians(from.latitude), phi2 = radians(to.latitude);
  const double dLambda = radians(to.longitude - from.longitude);
  const double theta = std::atan2(std::sin(dLambda) * std::cos(phi2),
                                  std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
  // atan2 gives -180..180. Adding a turn before fmod brings negatives into range: -141.5 becomes
  // 218.5, while 90 becomes 450 and then 90 again.
  return std::fmod(degrees(theta) + 360, 360);
}

std::optional<QiblaDirection> directionFrom(double latitude, double longitude) {
  if (!finite(latitude, longitude)) return std::nullopt;
  const GeoPoint from{latitude, longitude};
  if (distanceKm(from, kKaaba) < kAtKaabaKm) return std::nullopt;
  QiblaDirection direction;
  direction.bearing = initialBearing(from, kKaaba);
  // Folds the bearing onto the nearer end of the north-south axis, since a line has no front or
  // back. 218.4753 leaves 38.4753, so the other angle is 51.5247; 300 leaves 120, which folds to
  // 60 and 30.
  double fromNorthSouth = std::fmod(direction.bearing, 180);
  if (fromNorthSouth > 90) fromNorthSouth = 180 - fromNorthSouth;
  direction.fromNorthSouth = fromNorthSouth;
  direction.fromEastWest = 90 - fromNorthSouth;
  return direction;
}

std::vector<GeoPoint> pathToKaaba(double latitude, double longitude) {
  if (!finite(latitude, longitude)) return {};
  const GeoPoint start{latitude, longitude};
  // The central angle between the points in radians, 0..π; multiplied by the sphere's radius it
  // would be the distance.
  const double delta = 2 * std::asin(std::sqrt(std::clamp(haversine(start, kKaaba), 0.0, 1.0)));
  // Must come before the interpolation, which divides by sin(delta).
  if (delta == 0) return {start};
  std::vector<GeoPoint> path;
  path.reserve(kPathPoints);
  // The sine is near zero at both ends of 0..π, so the test below also asks for more than a
  // quarter turn. Starts very close to the Kaaba thus stay on the interpolation.
  const double sinDelta = std::sin(delta);
  // At (or within rounding of) the antipode the interpolation below divides
  // by nothing; any great circle through both points is a shortest path, and
  // the one the bearing names is the one the direction shows.
  if (sinDelta < 1e-9 && delta > kPi / 2) {
    const double bearing = radians(initialBearing(start, kKaaba));
    path.push_back(start);
    for (int i = 1; i < kPathPoints - 1; ++i) {
      path.push_back(destination(start, bearing, delta * i / (kPathPoints - 1)));
    }
    // The end is added as the exact constant, not as a computed point, so the loop above stops one
    // short of it.
    path.push_back(kKaaba);
    return path;
  }
  const double phi1 = radians(start.latitude), lambda1 = radians(start.longitude);
  const double phi2 = radians(kKaaba.latitude), lambda2 = radians(kKaaba.longitude);
  for (int i = 0; i < kPathPoints; ++i) {
    const double f = double(i) / (kPathPoints - 1);
    // Weights of the start and end vectors: 1 and 0 at f = 0, 0 and 1 at f = 1. For delta = 90°
    // and f = 0.5 both are 0.7071, which keeps the sum at unit length and the points evenly spaced
    // along the arc.
    const double a = std::sin((1 - f) * delta) / sinDelta;
    const double b = std::sin(f * delta) / sinDelta;
    const double x = a * std::cos(phi1) * std::cos(lambda1) + b * std::cos(phi2) * std::cos(lambda2);
    const double y = a * std::cos(phi1) * std::sin(lambda1) + b * std::cos(phi2) * std::sin(lambda2);
    const double z = a * std::sin(phi1) + b * std::sin(phi2);
    path.push_back({degrees(std::atan2(z, std::sqrt(x * x + y * y))), degrees(std::atan2(y, x))});
  }
  return path;
}

std::vector<GeoPoint> unwrapLongitudes(std::vector<GeoPoint> path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double previous = path[i - 1].longitude;
    // Each point is measured against the already shifted one before it, so the loop must run front
    // to back. After 179, a longitude of -179 differs by -358, which reduces to 2 and gives 181.
    path[i].longitude = previous + std::remainder(path[i].longitude - previous, 360.0);
  }
  return path;
}

ScreenAngles anglesFromScreenDelta(double dx, double dy) {
  // The negated comparisons make a NaN part count as too small as well.
  if (!(std::abs(dx) >= kScreenEpsilon) && !(std::abs(dy) >= kScreenEpsilon)) return {90, 0};
  // Clockwise from screen up; dy is negated because y grows downwards. For (-3, -4) this gives
  // -36.87, then 323.13, which folds to 36.87 from the vertical and 53.13 from the horizontal.
  double a = degrees(std::atan2(dx, -dy));
  if (a < 0) a += 360;
  double v = std::fmod(a, 180);
  if (v > 90) v = 180 - v;
  return {90 - v, v};
}

}  // namespace orvanta::qibla
