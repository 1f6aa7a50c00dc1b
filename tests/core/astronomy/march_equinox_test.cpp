#include "core/astronomy/march_equinox.h"

#include <gtest/gtest.h>

#include "core/astronomy/delta_t.h"
#include "core/prayer/instant.h"

namespace orvanta::astronomy {
namespace {

std::string utc(int year) {
  const auto t = MarchEquinox::approximateUtc(year);
  return t ? formatInstant(Instant(*t)) : "none";
}

TEST(AstronomyMarchEquinox, MatchesPublishedMomentsAndRefusesYearsOutOfRange) {
  EXPECT_EQ(utc(2024), "2024-03-20T03:06:30.000000Z");
  EXPECT_EQ(utc(2025), "2025-03-20T09:01:31.000000Z");
  EXPECT_EQ(utc(2026), "2026-03-20T14:45:30.000000Z");
  EXPECT_EQ(utc(0), "none");
  EXPECT_EQ(utc(3001), "none");
  EXPECT_NE(utc(1), "none");
  EXPECT_NE(utc(3000), "none");
}

TEST(AstronomyMarchEquinox, SwitchesPolynomialsAfterTheYear1000) {
  // Both polynomials agree to within minutes at the seam; the first one
  // serves 1000 and the second 1001, so the year lengths either side stay
  // close to a tropical year.
  const auto y999 = *MarchEquinox::approximateUtc(999);
  const auto y1000 = *MarchEquinox::approximateUtc(1000);
  const auto y1001 = *MarchEquinox::approximateUtc(1001);
  const double tropicalYearSeconds = 365.2422 * 86400;
  EXPECT_NEAR(double((y1000 - y999).count()), tropicalYearSeconds, 3600);
  EXPECT_NEAR(double((y1001 - y1000).count()), tropicalYearSeconds, 3600);
  const double jde1000 = *MarchEquinox::julianEphemerisDay(1000);
  EXPECT_NEAR(jde1000, 1721139.29189 + 365242.1374 + 0.06134 + 0.00111 - 0.00071, 0.01);
}

TEST(AstronomyDeltaT, FollowsTheCanonsPiecesAndTheirEnds) {
  // Values from the canon's own tables (seconds, to about a second).
  EXPECT_NEAR(deltaTSeconds(2000), 63.86, 0.01);
  EXPECT_NEAR(deltaTSeconds(1900), -2.79, 0.01);
  EXPECT_NEAR(deltaTSeconds(1000), 1574.2, 0.01);
  EXPECT_NEAR(deltaTSeconds(0), 10583.6, 0.01);
  EXPECT_NEAR(deltaTSeconds(2200), -20 + 32 * 3.8 * 3.8, 1e-9);
  // Below −500 the −500..500 polynomial goes on.
  const double u = -6.0;
  const double expected =
      10583.6 - 1014.41 * u + 33.78311 * u * u - 5.952053 * u * u * u - 0.1798452 * u * u * u * u +
      0.022174192 * u * u * u * u * u + 0.0090316521 * u * u * u * u * u * u;
  EXPECT_NEAR(deltaTSeconds(-600), expected, 1e-6);
}

}  // namespace
}  // namespace orvanta::astronomy
