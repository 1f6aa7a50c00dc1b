#pragma once
// The device's magnetic heading from one accelerometer and one magnetometer
// reading, in the device frame of the platform's sensors (x towards the
// screen's right edge, y towards its top edge, z out of the screen; the
// accelerometer with gravity in m/s², at rest pointing up; the field in µT).
//
//   tiltCompensatedHeading({0, 0, 9.81}, {0, 30, -40});   // 0: the top edge faces magnetic north
//
// The heading is the direction the screen's top edge faces, projected onto
// the horizontal plane, for any orientation: the field is projected onto the
// plane normal to gravity, not tilted back about two axes one after the
// other (which holds only for a tilt about one of them).
#include <optional>

namespace orvanta::qibla {

struct SensorVector {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const SensorVector&, const SensorVector&) = default;
};

// Degrees clockwise from magnetic north, [0, 360); none when gravity or the
// field is weaker than 1 (no reading to work with), when the field is
// (nearly) vertical, or when the top edge points (nearly) straight up or
// down so that it faces no direction. No declination is applied.
std::optional<double> tiltCompensatedHeading(SensorVector accelerometer, SensorVector magnetometer);

}  // namespace orvanta::qibla
