/*
 * Covers the qibla calculations without any window: the bearing from a place, its text form, the
 * great circle path to the Kaaba and their projection onto a map view. The results feed each
 * other, since directionFrom and pathToKaaba supply what screenQibla needs together with a
 * projection and the view size. Near the Kaaba there is no direction, and the path shrinks to a
 * single point at the Kaaba itself. Several tests aim at the places where the formulas break down:
 * the antipode, the antimeridian and the poles.
 */
#include "features/qibla/domain/qibla.h"

#include <cmath>

#include <gtest/gtest.h>

#include "features/qibla/domain/qibla_texts.h"
#include "features/qibla/domain/screen_qibla.h"

namespace orvanta::qibla {
namespace {

// The angle is the one to the nearer end of the north-south axis, so it stays within 0 to 90:
// Tehran has 218.4753 - 180 = 38.4753 and Jakarta 360 - 295.1517 = 64.8483. A null dms means the
// text is not checked for that place.
struct Place {
  const char* name;
  double latitude, longitude;
  double bearing, fromNorthSouth;
  const char* dms;
};

TEST(QiblaDirection, KnownPlacesHaveTheirBearingAndAxisAngles) {
  const Place places[] = {
      {"Tehran", 35.6944, 51.4215, 218.4753, 38.4753, "218° 28′ 31″"},
      {"London", 51.5074, -0.1278, 118.9872, 61.0128, "118° 59′ 14″"},
      {"Jakarta", -6.2088, 106.8456, 295.1517, 64.8483, nullptr},
      {"Medina", 24.4672, 39.6024, 176.0835, 3.9165, nullptr},
  };
  for (const Place& p : places) {
    const auto direction = directionFrom(p.latitude, p.longitude);
    ASSERT_TRUE(direction) << p.name;
    // Half a unit of the fourth decimal, the precision of the table above.
    EXPECT_NEAR(direction->bearing, p.bearing, 0.00005) << p.name;
    EXPECT_NEAR(direction->fromNorthSouth, p.fromNorthSouth, 0.00005) << p.name;
    EXPECT_DOUBLE_EQ(direction->fromEastWest, 90 - direction->fromNorthSouth) << p.name;
    if (p.dms) EXPECT_EQ(qiblaDms(AppLanguage::english, direction->bearing), p.dms) << p.name;
  }
}

TEST(QiblaDirection, NoDirectionWithinHalfAKilometreOfTheKaaba) {
  // 0.004° of latitude north is about 0.44 km.
  EXPECT_NEAR(distanceKm({kKaaba.latitude + 0.004, kKaaba.longitude}, kKaaba), 0.4448, 0.001);
  EXPECT_FALSE(directionFrom(kKaaba.latitude + 0.004, kKaaba.longitude));
  EXPECT_FALSE(directionFrom(kKaaba.latitude, kKaaba.longitude));
  EXPECT_TRUE(directionFrom(kKaaba.latitude + 0.005, kKaaba.longitude));  // 0.56 km
  // Coordinates that are not finite give an empty result instead of spreading NaN into the
  // drawing.
  EXPECT_FALSE(directionFrom(NAN, 10));
  EXPECT_TRUE(pathToKaaba(INFINITY, 10).empty());
}

TEST(QiblaText, DegreesMinutesSecondsInEachLanguagesDigits) {
  struct Case {
    double bearing;
    AppLanguage language;
    const char* text;
  };
  // For 218.4753 the fraction 0.4753 · 60 = 28.518 gives 28 minutes, and 0.518 · 60 = 31.08 gives
  // 31 seconds. Bearings outside 0 to 360 are wrapped first, so -10 reads as 350 and 720.5 as half
  // a degree.
  const Case cases[] = {
      {218.4753, AppLanguage::english, "218° 28′ 31″"},
      {218.4753, AppLanguage::persian, "۲۱۸° ۲۸′ ۳۱″"},
      {218.4753, AppLanguage::arabic, "٢١٨° ٢٨′ ٣١″"},
      // 59.9994″ rounds to 60: the seconds carry into the minutes, and 60
      // minutes into the degrees, which wrap at 360.
      {359.99999, AppLanguage::english, "0° 0′ 0″"},
      {10.999999, AppLanguage::english, "11° 0′ 0″"},
      {12.5 + 59.9999 / 3600, AppLanguage::english, "12° 31′ 0″"},
      {-10, AppLanguage::english, "350° 0′ 0″"},
      {720.5, AppLanguage::english, "0° 30′ 0″"},
  };
  for (const Case& c : cases) EXPECT_EQ(qiblaDms(c.language, c.bearing), c.text) << c.bearing;
}

TEST(QiblaText, HeadingsRoundToWholeDegreesWithTheirSector) {
  struct Case {
    double heading;
    const char* text;
  };
  // Each sector is 45° wide around its direction and includes its lower edge: N runs from 337.5 up
  // to but not including 22.5. The number rounds halves upwards, and a result of 360 is shown as
  // 0, as for 359.5.
  const Case cases[] = {{359.6, "0° N"},   {359.5, "0° N"},    {22.4, "22° N"},   {22.5, "23° NE"},
                        {337.5, "338° N"}, {-10, "350° N"},    {90, "90° E"},     {202.4, "202° S"},
                        {202.5, "203° SW"}, {292.5, "293° NW"}, {0, "0° N"}};
  for (const Case& c : cases) EXPECT_EQ(qiblaHeading(AppLanguage::english, c.heading), c.text) << c.heading;
  // The sector letters stay Latin; the number takes the language's digits.
  EXPECT_EQ(qiblaHeading(AppLanguage::persian, 22.5), "۲۳° NE");
  EXPECT_EQ(qiblaDegrees(AppLanguage::persian, 251.5), "۲۵۲°");
  EXPECT_EQ(qiblaDegrees(AppLanguage::english, 251.5), "252°");
  EXPECT_EQ(qiblaDegrees(AppLanguage::arabic, 38.4753), "٣٨°");
}

TEST(QiblaScreenAngles, AVectorsAnglesToTheScreenAxes) {
  struct Case {
    double dx, dy, fromVertical;
  };
  // Only the size of the angle counts, not the side, so both values stay within 0 to 90. For (-3,
  // 4) it is atan(3 / 4) = 36.8699. A zero vector has no direction and is given as 0 from the
  // vertical, and so 90 from the horizontal.
  const Case cases[] = {{0, -10, 0}, {10, 10, 45}, {-3, 4, 36.8699}, {10, 0, 90}, {0, 10, 0}, {-5, -5, 45}, {0, 0, 0}};
  for (const Case& c : cases) {
    const auto angles = anglesFromScreenDelta(c.dx, c.dy);
    EXPECT_NEAR(angles.fromVertical, c.fromVertical, 0.0001) << c.dx << "," << c.dy;
    EXPECT_NEAR(angles.fromHorizontal, 90 - c.fromVertical, 0.0001) << c.dx << "," << c.dy;
  }
}

TEST(QiblaPath, FortyNinePointsFromThePlaceToTheKaaba) {
  const auto path = pathToKaaba(35.6944, 51.4215);
  // 48 steps have 49 ends, and both the place and the Kaaba are among the points.
  ASSERT_EQ(path.size(), 49u);
  EXPECT_NEAR(path.front().latitude, 35.6944, 1e-9);
  EXPECT_NEAR(path.front().longitude, 51.4215, 1e-9);
  EXPECT_NEAR(path.back().latitude, kKaaba.latitude, 1e-9);
  EXPECT_NEAR(path.back().longitude, kKaaba.longitude, 1e-9);
  // Equal steps along the great circle.
  const double step = distanceKm(path[0], path[1]);
  for (std::size_t i = 1; i + 1 < path.size(); ++i) EXPECT_NEAR(distanceKm(path[i], path[i + 1]), step, 1e-6);
  // At the Kaaba itself: the one point.
  EXPECT_EQ(pathToKaaba(kKaaba.latitude, kKaaba.longitude).size(), 1u);
}

TEST(QiblaPath, AtTheAntipodeThePathFollowsTheBearingInsteadOfDividingByZero) {
  // The opposite point of the globe: the latitude negated and the longitude half a turn away.
  const GeoPoint antipode{-kKaaba.latitude, kKaaba.longitude - 180};
  const auto path = pathToKaaba(antipode.latitude, antipode.longitude);
  ASSERT_EQ(path.size(), 49u);
  for (const auto& p : path) {
    ASSERT_TRUE(std::isfinite(p.latitude) && std::isfinite(p.longitude));
    EXPECT_LE(std::abs(p.longitude), 180.0);
  }
  // The ends are compared exactly here, so they must be the given points themselves and not
  // results of the trigonometry.
  EXPECT_EQ(path.front(), antipode);
  EXPECT_EQ(path.back(), kKaaba);
  // Half the world in 48 equal steps, leaving along the direction's bearing.
  const double step = distanceKm(path[0], path[1]);
  // Half the circumference is π times the radius, and a 48th of it is about 417 km.
  EXPECT_NEAR(step, kEarthDiameterKm / 2 * 3.141592653589793 / 48, 0.01);
  for (std::size_t i = 1; i + 1 < path.size(); ++i) EXPECT_NEAR(distanceKm(path[i], path[i + 1]), step, 0.01) << i;
  const auto direction = directionFrom(antipode.latitude, antipode.longitude);
  ASSERT_TRUE(direction);
  // From the antipode any great circle leads to the Kaaba. The path has to take the one that the
  // direction names, or the line and the shown bearing would disagree.
  EXPECT_NEAR(initialBearing(path[0], path[1]), direction->bearing, 1e-6);
}

TEST(QiblaPath, FromThePacificTheLineIsUnwrappedAcrossTheAntimeridian) {
  const GeoPoint places[] = {{61.2181, -149.9003}, {21.3069, -157.8583}, {-13.8333, -171.7667}, {-17.6509, -149.426}};
  for (const GeoPoint& place : places) {
    const auto path = pathToKaaba(place.latitude, place.longitude);
    bool jumps = false;
    for (std::size_t i = 1; i < path.size(); ++i) {
      EXPECT_LE(std::abs(path[i].longitude), 180.0);
      // Neighbouring points lie close together, so a difference above 180 can only come from the
      // change of sign at the antimeridian, as from -179 to 179.
      jumps = jumps || std::abs(path[i].longitude - path[i - 1].longitude) > 180;
    }
    EXPECT_TRUE(jumps) << "the returned path crosses the antimeridian from " << place.latitude;
    // A line drawn through the raw path would run back across the whole map at the jump.
    // Unwrapping removes it, and the longitudes may then leave the range -180 to 180.
    const auto line = unwrapLongitudes(path);
    ASSERT_EQ(line.size(), path.size());
    for (std::size_t i = 1; i < line.size(); ++i) {
      EXPECT_LE(std::abs(line[i].longitude - line[i - 1].longitude), 180.0) << i;
      // A remainder of zero means the point moved by whole turns only, so it is still the same
      // place.
      EXPECT_NEAR(std::remainder(line[i].longitude - path[i].longitude, 360.0), 0, 1e-9) << i;
      EXPECT_EQ(line[i].latitude, path[i].latitude);
    }
  }
}

// Web Mercator at zoom `zoom`, north up, centred on `center` in a w × h view.
Projection northUp(GeoPoint center, double zoom, double w, double h) {
  // The captures are copies, so the projection stays valid after northUp returns. The centre
  // itself lands at w / 2, h / 2.
  return [=](GeoPoint p) {
    const auto c = projectToWorld(center, zoom), q = projectToWorld(p, zoom);
    return ScreenPoint{q.x - c.x + w / 2, q.y - c.y + h / 2};
  };
}

TEST(ScreenQibla, NorthUpTheScreenAnglesAreTheDirectionsAxisAngles) {
  const GeoPoint tehran{35.6944, 51.4215};
  const auto direction = directionFrom(tehran.latitude, tehran.longitude);
  const auto path = pathToKaaba(tehran.latitude, tehran.longitude);
  // Web Mercator keeps angles at a point, so the zoom must not change them. The pin is the map's
  // centre and stays in the middle of the 600 × 400 view.
  for (double zoom : {2.0, 5.0, 9.5, 18.0}) {
    const auto shown = screenQibla(tehran, direction, path, northUp(tehran, zoom, 600, 400), 600, 400);
    ASSERT_TRUE(shown) << zoom;
    EXPECT_NEAR(shown->angles.fromVertical, direction->fromNorthSouth, 0.01) << zoom;
    EXPECT_NEAR(shown->angles.fromHorizontal, direction->fromEastWest, 0.01) << zoom;
    EXPECT_NEAR(shown->pin.x, 300, 1e-9);
    EXPECT_NEAR(shown->pin.y, 200, 1e-9);
  }
}

TEST(ScreenQibla, TheArrowHeadIsThereOnlyWhileTheKaabaIsInView) {
  const GeoPoint tehran{35.6944, 51.4215};
  const auto direction = directionFrom(tehran.latitude, tehran.longitude);
  const auto path = pathToKaaba(tehran.latitude, tehran.longitude);
  // Zoom 3 around the Gulf shows both; zoom 9 at Tehran shows no Kaaba.
  const auto wide = screenQibla(tehran, direction, path, northUp({28, 45}, 3, 600, 400), 600, 400);
  ASSERT_TRUE(wide && wide->arrowBase && wide->arrowDirection);
  EXPECT_NEAR(std::hypot(wide->arrowDirection->x, wide->arrowDirection->y), 1, 1e-12);
  const auto kaaba = northUp({28, 45}, 3, 600, 400)(kKaaba);
  // The base of the arrow head lies 36 pixels from the Kaaba's place on the screen, and the
  // direction is a unit vector.
  EXPECT_NEAR(std::hypot(kaaba.x - wide->arrowBase->x, kaaba.y - wide->arrowBase->y), 36, 1e-9);
  // Towards the south-west, as the path arrives.
  EXPECT_LT(wide->arrowDirection->x, 0);
  // Screen y grows downwards, so a positive value points south.
  EXPECT_GT(wide->arrowDirection->y, 0);
  const auto close = screenQibla(tehran, direction, path, northUp(tehran, 9, 600, 400), 600, 400);
  // With the Kaaba out of view there is still a result, and only the two arrow fields are empty.
  ASSERT_TRUE(close);
  EXPECT_FALSE(close->arrowBase);
  EXPECT_FALSE(close->arrowDirection);
  // No direction, no view: nothing.
  EXPECT_FALSE(screenQibla(tehran, std::nullopt, path, northUp(tehran, 9, 600, 400), 600, 400));
  // A view without width has nothing to draw on, even when the direction and the path are there.
  EXPECT_FALSE(screenQibla(tehran, direction, path, northUp(tehran, 9, 600, 400), 0, 400));
}

TEST(ScreenQibla, TheStepAheadStaysFiniteNearThePoles) {
  for (double latitude : {89.999, -89.999, 90.0, -90.0, 84.99}) {
    for (double bearing : {0.0, 45.0, 180.0, 270.0}) {
      // A degree of longitude shrinks with the cosine of the latitude. At 89.999° an unlimited
      // step of 0.2 km to the east would be about 103° of longitude, and at the pole it would have
      // no bound. The checks below hold the step to about 0.009° and the latitude to 85.
      const GeoPoint step = ahead({latitude, 10}, bearing);
      EXPECT_TRUE(std::isfinite(step.latitude) && std::isfinite(step.longitude));
      EXPECT_LE(std::abs(step.latitude), 85.0);
      // At most 0.2 km / (111.32 km · 0.2) of longitude.
      EXPECT_LE(std::abs(step.longitude - 10), 0.2 / (111.32 * 0.2) + 1e-12);
    }
  }
}

}  // namespace
}  // namespace orvanta::qibla
