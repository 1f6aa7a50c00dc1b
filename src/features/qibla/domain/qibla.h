#pragma once
// The qibla on a sphere: the initial great-circle bearing from a place to the
// Kaaba, the great circle itself for the map, and the angles of a direction
// drawn on the screen to the screen's two axes.
//
//   auto direction = qibla::directionFrom(35.6944, 51.4215);  // bearing 218.4753°
//   if (!direction) ...                                        // within 0.5 km of the Kaaba
//   auto path = qibla::pathToKaaba(35.6944, 51.4215);          // 49 points, start first
//   auto line = qibla::unwrapLongitudes(path);                 // for drawing across 180°
//
// Inputs that are not finite give no direction and an empty path.
#include <optional>
#include <vector>

#include "features/map/domain/web_mercator.h"

namespace orvanta::qibla {

inline constexpr double kPi = 3.141592653589793;
inline constexpr GeoPoint kKaaba{21.4225, 39.8262};
inline constexpr double kEarthDiameterKm = 12742;
// Closer than this to the Kaaba there is no direction to show.
inline constexpr double kAtKaabaKm = 0.5;
inline constexpr int kPathPoints = 49;
// Screen vectors shorter than this (logical pixels) count as zero.
inline constexpr double kScreenEpsilon = 0.000001;

struct QiblaDirection {
  double bearing = 0;         // degrees clockwise from true north, [0, 360)
  double fromNorthSouth = 0;  // the qibla line's angle to the north-south axis, 0..90
  double fromEastWest = 90;   // 90 - fromNorthSouth
  friend bool operator==(const QiblaDirection&, const QiblaDirection&) = default;
};

// A direction's angles to the screen's axes, each 0..90.
struct ScreenAngles {
  double fromHorizontal = 90;
  double fromVertical = 0;
  friend bool operator==(const ScreenAngles&, const ScreenAngles&) = default;
};

// Haversine distance on the sphere of kEarthDiameterKm.
double distanceKm(GeoPoint from, GeoPoint to);
// Initial great-circle bearing, degrees clockwise from north, [0, 360).
double initialBearing(GeoPoint from, GeoPoint to);

std::optional<QiblaDirection> directionFrom(double latitude, double longitude);

// kPathPoints points from the place to the Kaaba (both included), longitudes
// in -180..180; the one start point when the place is the Kaaba. At the
// Kaaba's antipode, where every great circle is a shortest path, the path
// follows the bearing directionFrom gives.
std::vector<GeoPoint> pathToKaaba(double latitude, double longitude);

// The same points with longitudes shifted by whole turns so that each lies
// within 180° of the one before: a line across the antimeridian is drawn
// through it instead of jumping across the world.
std::vector<GeoPoint> unwrapLongitudes(std::vector<GeoPoint> path);

// The angles of a screen vector (x to the right, y downwards); a zero
// vector counts as pointing straight up.
ScreenAngles anglesFromScreenDelta(double dx, double dy);

}  // namespace orvanta::qibla
