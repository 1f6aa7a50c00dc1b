// The committed table of tools/oracles/qibla_oracle.js (turf's bearing,
// great circle and distance, the ellipsoid's azimuth, spherical Mercator and
// a rotation-matrix model of the device); regenerate it with
// `node qibla_oracle.js fixtures`.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/qibla/domain/compass_heading.h"
#include "features/qibla/domain/qibla.h"

namespace orvanta::qibla {
namespace {

// Reads and parses the file again on each call. A missing or damaged file makes the parse throw,
// so the test fails instead of passing over no rows.
nlohmann::json table() {
  std::ifstream file(ORVANTA_FIXTURES_DIR "/qibla/oracle_cases.json");
  return nlohmann::json::parse(file);
}

// The remainder lies between -180 and 180, so 359.9 and 0.1 are 0.2 apart and not 359.8.
double bearingGap(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST(QiblaOracleFixtures, BearingsMatchTheSameSphericalFormula) {
  const auto cases = table()["bearings"];
  // A table cut short would let the loop pass with little or nothing compared, so its size is
  // checked first.
  ASSERT_GT(cases.size(), 300u);
  for (const auto& c : cases) {
    const auto direction = directionFrom(c[0].get<double>(), c[1].get<double>());
    ASSERT_TRUE(direction) << c.dump();
    // The table keeps 15 significant digits.
    EXPECT_LT(bearingGap(direction->bearing, c[2].get<double>()), 1e-9) << c.dump();
  }
}

// A row holds the start's latitude and longitude, then the list of expected points. Longitudes are
// compared around the circle because 180 and -180 are the same meridian.
TEST(QiblaOracleFixtures, PathsMatchTheGreatCircleAndUnwrapWhereItIsSplit) {
  for (const auto& c : table()["paths"]) {
    const auto path = pathToKaaba(c[0].get<double>(), c[1].get<double>());
    const auto& expected = c[2];
    ASSERT_EQ(path.size(), expected.size()) << c.dump();
    for (std::size_t i = 0; i < path.size(); ++i) {
      EXPECT_NEAR(path[i].latitude, expected[i][0].get<double>(), 1e-6) << c[0] << "," << c[1] << " point " << i;
      EXPECT_LT(bearingGap(path[i].longitude, expected[i][1].get<double>()), 1e-6) << c[0] << "," << c[1] << " point " << i;
    }
  }
}

TEST(QiblaOracleFixtures, TheHalfKilometreRadius) {
  for (const auto& c : table()["radius"]) {
    // The third value is true where no direction is expected, hence the negation.
    EXPECT_EQ(!directionFrom(c[0].get<double>(), c[1].get<double>()), c[2].get<bool>()) << c.dump();
  }
}

// Beyond 12000 km the sphere and the ellipsoid part by up to a few degrees.
TEST(QiblaOracleFixtures, TheSphereStaysWithinADegreeOfTheEllipsoid) {
  for (const auto& c : table()["geodesic"]) {
    const double latitude = c[0].get<double>(), km = c[3].get<double>();
    // Very near the Kaaba, near its antipode and near the poles a tiny shift of position turns the
    // bearing a lot, so the two models cannot be compared there.
    if (km < 50 || km > 19000 || std::abs(latitude) > 89) continue;
    const auto direction = directionFrom(latitude, c[1].get<double>());
    ASSERT_TRUE(direction) << c.dump();
    EXPECT_LT(bearingGap(direction->bearing, c[2].get<double>()), km > 12000 ? 3.0 : 1.0) << c.dump();
  }
}

TEST(QiblaOracleFixtures, NorthUpScreenAnglesAreTheAxisAngles) {
  for (const auto& c : table()["mercator"]) {
    const auto direction = directionFrom(c[0].get<double>(), c[1].get<double>());
    ASSERT_TRUE(direction);
    // The last two values of a row are the step on the screen, x then y, and its angles must match
    // those computed on the sphere.
    const auto angles = anglesFromScreenDelta(c[2].get<double>(), c[3].get<double>());
    EXPECT_NEAR(angles.fromVertical, direction->fromNorthSouth, 0.01) << c.dump();
    EXPECT_NEAR(angles.fromHorizontal, direction->fromEastWest, 0.01) << c.dump();
  }
}

// Each row holds the acceleration vector, the magnetic field vector and the heading they should
// give.
TEST(QiblaOracleFixtures, CompassHeadingsOfRandomOrientations) {
  const auto cases = table()["compass"];
  ASSERT_GE(cases.size(), 400u);
  for (const auto& c : cases) {
    const SensorVector a{c[0][0].get<double>(), c[0][1].get<double>(), c[0][2].get<double>()};
    const SensorVector m{c[1][0].get<double>(), c[1][1].get<double>(), c[1][2].get<double>()};
    const auto heading = tiltCompensatedHeading(a, m);
    ASSERT_TRUE(heading) << c.dump();
    EXPECT_LT(bearingGap(*heading, c[2].get<double>()), 1e-6) << c.dump();
  }
}

}  // namespace
}  // namespace orvanta::qibla
