/*
 * Checks how settings and a date give a shift: the days between the start date and the asked date,
 * taken modulo the cycle length, select the entry of the cycle. Dates before the start count
 * backwards through the same cycle. The tests also cover the far ends of the date range and the
 * settings that give no shift.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/work_shift/domain/work_shift_day.h"

namespace orvanta {
namespace {

using K = WorkShiftKind;

// With honor true a switched-off rota gives nothing; with false the switch is ignored.
std::optional<K> shiftOn(const WorkShiftSettingsPtr& settings, int year, int month, int day, bool honor = true) {
  return workShiftForDate(*settings, IsoDates::of(year, month, day), honor);
}

TEST(WorkShiftDayRule, TheStartIsDayZeroAndTheCycleRunsBothWays) {
  // d2r1 from 10 January 2024.
  const auto settings = WorkShiftSettings::make(true, "2024-01-10", "d2r1", {K::day});
  // The 10th is entry 0 of day, day, rest. The 9th is -1, which wraps to entry 2, rest; the 7th is
  // -3, which wraps to entry 0, day.
  const std::vector<std::pair<int, K>> january = {
      {7, K::day}, {8, K::day}, {9, K::rest}, {10, K::day}, {11, K::day}, {12, K::rest}, {13, K::day},
  };
  for (const auto& [day, kind] : january) EXPECT_EQ(shiftOn(settings, 2024, 1, day), kind) << day;

  // DENRR from 1 March 2024, across the leap day.
  const auto denrr = WorkShiftSettings::make(true, "2024-03-01", "d1e1n1r2", {K::day});
  EXPECT_EQ(shiftOn(denrr, 2024, 3, 1), K::day);
  EXPECT_EQ(shiftOn(denrr, 2024, 3, 6), K::day);
  EXPECT_EQ(shiftOn(denrr, 2024, 2, 29), K::rest);
  // 26 February is four days before 1 March because of the 29th: -4 wraps to entry 1 of five,
  // evening. Without the leap day it would be entry 2, night.
  EXPECT_EQ(shiftOn(denrr, 2024, 2, 26), K::evening);
}

TEST(WorkShiftDayRule, ReachesTheEndsOfTheDateRange) {
  const auto settings = WorkShiftSettings::make(true, "0001-01-01", "custom", {K::day, K::rest, K::night});
  // 3,652,058 days from 0001-01-01 to 9999-12-31; 3652058 mod 3 = 2.
  EXPECT_EQ(shiftOn(settings, 9999, 12, 31), K::night);
  const auto late = WorkShiftSettings::make(true, "9999-12-31", "custom", {K::day, K::rest, K::night});
  // The same distance backwards: -3,652,058 modulo 3 wraps to entry 1, rest.
  EXPECT_EQ(shiftOn(late, 1, 1, 1), K::rest);
}

TEST(WorkShiftDayRule, NothingWithoutStartDateOrCycleAndWhileOffForTheCalendar) {
  EXPECT_FALSE(shiftOn(WorkShiftSettings::makeDefault(), 2024, 3, 5));
  // Here and in the next two lines the switch is ignored, so the result is empty because of the
  // settings: no cycle, an id without a cycle, or a date that does not exist.
  EXPECT_FALSE(shiftOn(WorkShiftSettings::make(true, "2024-03-01", "none", {K::day}), 2024, 3, 5, false));
  EXPECT_FALSE(shiftOn(WorkShiftSettings::make(true, "2024-03-01", "unknown", {K::day}), 2024, 3, 5, false));
  EXPECT_FALSE(shiftOn(WorkShiftSettings::make(true, "2024-02-30", "d1r1", {K::day}), 2024, 3, 5, false));
  const auto off = WorkShiftSettings::make(false, "2024-03-01", "d1e1n1r2", {K::day});
  EXPECT_FALSE(shiftOn(off, 2024, 3, 5));
  // 5 March is four days after the start, the fifth entry of the cycle.
  EXPECT_EQ(shiftOn(off, 2024, 3, 5, false), K::rest);
  // A legacy id keeps working through its own cycle.
  const auto legacy = WorkShiftSettings::make(true, "2024-03-01", "evening_rest_rest", {K::day});
  EXPECT_EQ(shiftOn(legacy, 2024, 3, 1), K::evening);
  EXPECT_EQ(shiftOn(legacy, 2024, 2, 29), K::rest);
}

}  // namespace
}  // namespace orvanta
