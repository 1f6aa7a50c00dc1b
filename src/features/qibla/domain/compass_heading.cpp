#include "features/qibla/domain/compass_heading.h"

#include "features/qibla/domain/qibla.h"

#include <cmath>

namespace orvanta::qibla {

namespace {

// Horizontal parts smaller than this (in the units of a unit vector, or µT
// for the field) give no direction.
constexpr double kDegenerate = 0.000000001;

SensorVector cross(SensorVector a, SensorVector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(SensorVector v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

std::optional<double> tiltCompensatedHeading(SensorVector a, SensorVector m) {
  const double g = length(a), b = length(m);
  if (!(g >= 1) || !(b >= 1)) return std::nullopt;
  // East = field × up, and north = up × east: both horizontal, in the device
  // frame. |field × up| / g is the field's horizontal strength.
  const SensorVector east = cross(m, a);
  const double eastLength = length(east);
  if (!(eastLength / g >= kDegenerate)) return std::nullopt;
  const SensorVector north = cross(a, east);
  const double northLength = length(north);
  // The device's y axis (the top edge) seen in east and north parts.
  const double e = east.y / eastLength, n = north.y / northLength;
  if (std::abs(e) < kDegenerate && std::abs(n) < kDegenerate) return std::nullopt;
  const double heading = std::atan2(e, n) * 180 / kPi;
  return std::fmod(heading + 360, 360);
}

}  // namespace orvanta::qibla
