#include "features/qibla/domain/compass_heading.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "features/qibla/domain/qibla.h"

namespace orvanta::qibla {
namespace {

double gap(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST(CompassHeading, FlatDeviceFacesTheFieldsHorizontalDirection) {
  const SensorVector flat{0, 0, 9.81};
  EXPECT_NEAR(*tiltCompensatedHeading(flat, {0, 30, -40}), 0, 1e-9);
  EXPECT_NEAR(*tiltCompensatedHeading(flat, {-30, 0, -40}), 90, 1e-9);
  EXPECT_NEAR(*tiltCompensatedHeading(flat, {30, 0, -40}), 270, 1e-9);
}

TEST(CompassHeading, WeakOrDegenerateReadingsGiveNoHeading) {
  EXPECT_FALSE(tiltCompensatedHeading({0, 0, 0.5}, {0, 30, -40}));   // no gravity
  EXPECT_FALSE(tiltCompensatedHeading({0, 0, 9.81}, {0, 0.5, 0.5}));  // no field
  EXPECT_FALSE(tiltCompensatedHeading({0, 0, 9.81}, {0, 0, -40}));    // a vertical field
  EXPECT_FALSE(tiltCompensatedHeading({0, 9.81, 0}, {0, 20, -40}));   // top edge straight up
  EXPECT_FALSE(tiltCompensatedHeading({NAN, 0, 9.81}, {0, 30, -40}));
}

// The device's orientation as a rotation from the device frame into the
// world frame (x east, y north, z up), and what its sensors then read.
struct Device {
  double r[3][3];
  SensorVector toDevice(SensorVector w) const {
    return {r[0][0] * w.x + r[1][0] * w.y + r[2][0] * w.z, r[0][1] * w.x + r[1][1] * w.y + r[2][1] * w.z,
            r[0][2] * w.x + r[1][2] * w.y + r[2][2] * w.z};
  }
  // Where the top edge (device y) points: degrees clockwise from north.
  double heading() const { return std::fmod(std::atan2(r[0][1], r[1][1]) * 180 / kPi + 360, 360); }
  double topEdgeUp() const { return r[2][1]; }
};

// Turned to face `heading`, then tilted forward by `pitch` (about the
// device's x axis) and sideways by `roll` (about its y axis).
Device facing(double heading, double pitch, double roll) {
  const double h = -heading * kPi / 180, p = pitch * kPi / 180, q = roll * kPi / 180;
  const double yaw[3][3] = {{std::cos(h), -std::sin(h), 0}, {std::sin(h), std::cos(h), 0}, {0, 0, 1}};
  const double tiltX[3][3] = {{1, 0, 0}, {0, std::cos(p), -std::sin(p)}, {0, std::sin(p), std::cos(p)}};
  const double tiltY[3][3] = {{std::cos(q), 0, std::sin(q)}, {0, 1, 0}, {-std::sin(q), 0, std::cos(q)}};
  double xy[3][3] = {};
  Device d{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) xy[i][j] += tiltX[i][k] * tiltY[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) d.r[i][j] += yaw[i][k] * xy[k][j];
  return d;
}

const SensorVector kGravityUp{0, 0, 9.81};
const SensorVector kField{0, 27, -38};  // north and down, as at mid latitudes

TEST(CompassHeading, PitchAndRollTogetherStillFaceNorth) {
  // Tilting back about two axes one after the other gives 9.2° here.
  const Device d = facing(0, 30, 30);
  const auto heading = tiltCompensatedHeading(d.toDevice(kGravityUp), d.toDevice(kField));
  ASSERT_TRUE(heading);
  EXPECT_LT(gap(*heading, 0), 1e-9);
}

TEST(CompassHeading, EveryOrientationGivesTheTopEdgesHeading) {
  std::mt19937 random(39);
  std::uniform_real_distribution<double> any(-180, 180);
  int compared = 0;
  for (int i = 0; i < 2000; ++i) {
    const Device d = facing(any(random) + 180, any(random), any(random) / 2);
    if (std::abs(d.topEdgeUp()) > 0.95) continue;  // facing no direction
    const auto heading = tiltCompensatedHeading(d.toDevice(kGravityUp), d.toDevice(kField));
    ASSERT_TRUE(heading) << i;
    EXPECT_LT(gap(*heading, d.heading()), 1e-6) << i;
    EXPECT_GE(*heading, 0);
    EXPECT_LT(*heading, 360);
    ++compared;
  }
  EXPECT_GT(compared, 1500);
}

}  // namespace
}  // namespace orvanta::qibla
