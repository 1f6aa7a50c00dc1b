/*
 * Checks the search for the times the Moon spends in Scorpio, which it enters at an ecliptic
 * longitude of 210 degrees. periods pairs an entry with the leaving after it, crossings returns
 * single boundaries, and the longitude function serves to confirm where a boundary lies.
 * Boundaries carry local times and dates, so the fixture loads the time zones once before the
 * first test runs.
 */
#include "core/astronomy/moon_in_scorpio.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/prayer/instant.h"
#include "core/time/time_zones.h"

namespace orvanta::astronomy {
namespace {

// The parse result is dereferenced unchecked, so the text must be a valid instant.
Instant at(const char* text) { return *parseInstant(text); }

std::string localText(const ScorpioBoundary& b) {
  // Cutting the local time to whole days and relabelling the count as sys_days changes no value,
  // so the printed date is the local one, not the UTC one.
  const auto day = std::chrono::floor<std::chrono::days>(b.local);
  const std::chrono::year_month_day ymd{std::chrono::sys_days(day.time_since_epoch())};
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u %s", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()),
                b.clock().c_str());
  return out;
}

class AstronomyMoonInScorpio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TimeZones::load(); }
};

TEST_F(AstronomyMoonInScorpio, FindsThePeriodsOfApril2025InTehranTime) {
  const auto periods = MoonInScorpio::periods(at("2025-04-10T00:00Z"), at("2025-04-20T00:00Z"));
  ASSERT_EQ(periods.size(), 1u);
  const auto& p = periods[0];
  EXPECT_TRUE(p.enter.entering);
  EXPECT_FALSE(p.leave.entering);
  // Instants count microseconds. Dividing by 1e6 gives seconds, and a minute either way is
  // accepted.
  EXPECT_NEAR(double((p.enter.instant - at("2025-04-13T13:56:37Z")).count()) / 1e6, 0, 60);
  EXPECT_NEAR(double((p.leave.instant - at("2025-04-16T02:39:37Z")).count()) / 1e6, 0, 60);
  // 13:56:37 UTC plus Tehran's 3:30 is 17:26:37, and 17:27 is the nearest minute.
  EXPECT_EQ(localText(p.enter), "2025-04-13 17:27");
  EXPECT_EQ(localText(p.leave), "2025-04-16 06:10");
  EXPECT_EQ(p.enter.date, CalendarDate(CalendarSystem::persian, 1404, 1, 24));
  EXPECT_EQ(p.leave.date, CalendarDate(CalendarSystem::persian, 1404, 1, 27));
  // Whole milliseconds.
  EXPECT_EQ(p.enter.instant.time_since_epoch().count() % 1000, 0);

  const auto march = MoonInScorpio::periods(at("2025-03-16T00:00Z"), at("2025-03-20T00:00Z"));
  ASSERT_EQ(march.size(), 1u);
  EXPECT_EQ(localText(march[0].enter), "2025-03-17 11:02");
  EXPECT_EQ(localText(march[0].leave), "2025-03-19 23:51");
  // 17 March comes before the Persian new year of 21 March 2025, so the year is still 1403.
  EXPECT_EQ(march[0].enter.date.year(), 1403);
}

TEST_F(AstronomyMoonInScorpio, APeriodStraddlingTheWindowStartCountsOneEndingAtItDoesNot) {
  const auto p = MoonInScorpio::periods(at("2025-04-10T00:00Z"), at("2025-04-20T00:00Z")).at(0);
  const Instant middle = p.enter.instant + (p.leave.instant - p.enter.instant) / 2;
  // No crossing lies inside this hour, yet the period is found, so the search must also look
  // outside the window.
  EXPECT_EQ(MoonInScorpio::periods(middle, middle + std::chrono::hours(1)).size(), 1u);
  EXPECT_TRUE(MoonInScorpio::periods(p.leave.instant, p.leave.instant + std::chrono::hours(1)).empty());
  // A window that ends at the entry does not count the period, although crossings below does
  // include a moment equal to its window's end.
  EXPECT_TRUE(MoonInScorpio::periods(p.enter.instant - std::chrono::hours(1), p.enter.instant).empty());
}

TEST_F(AstronomyMoonInScorpio, AStepEndingExactlyOnTheTargetHoldsTheCrossing) {
  const auto p = MoonInScorpio::periods(at("2025-04-10T00:00Z"), at("2025-04-20T00:00Z")).at(0);
  // A window that ends exactly at the crossing's millisecond finds it in its
  // last step; the window that starts there finds nothing more.
  const auto before = MoonInScorpio::crossings(p.enter.instant - std::chrono::hours(3), p.enter.instant);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].instant, p.enter.instant);
  const double lon = MoonInScorpio::geocentricEclipticLongitudeDegrees(p.enter.instant);
  EXPECT_GE(lon, 210.0);
  // One millisecond earlier the Moon is still below 210 degrees, so the reported instant is the
  // first millisecond at or past the target.
  EXPECT_LT(MoonInScorpio::geocentricEclipticLongitudeDegrees(p.enter.instant - std::chrono::milliseconds(1)), 210.0);
}

TEST_F(AstronomyMoonInScorpio, LongitudeStaysInRangeAndMovesAboutThirteenDegreesADay) {
  Instant t = at("2030-01-01T00:00Z");
  // Sixty half-day steps span 30 days, more than one full circuit of the Moon, so the jump from
  // 360 to 0 is covered.
  for (int i = 0; i < 60; ++i, t += std::chrono::hours(12)) {
    const double a = MoonInScorpio::geocentricEclipticLongitudeDegrees(t);
    const double b = MoonInScorpio::geocentricEclipticLongitudeDegrees(t + std::chrono::hours(24));
    ASSERT_GE(a, 0.0);
    ASSERT_LT(a, 360.0);
    // Adding 360 handles that jump: from 355 to 8 degrees, 8 - 355 + 360 gives 13, where the plain
    // difference would be -347.
    const double step = std::fmod(b - a + 360, 360);
    EXPECT_GT(step, 11.0);
    EXPECT_LT(step, 16.0);
  }
}

}  // namespace
}  // namespace orvanta::astronomy
