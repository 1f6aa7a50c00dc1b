/*
 * Checks computed prayer times for fixed dates and places by the relations between them, not by
 * stored clock values. The calculations go through computeAt, which turns a method id into its
 * table row and passes everything on to PrayerTimesEngine::compute. The resulting day is indexed
 * by prayer and holds an optional instant, empty where the sun does not reach the needed angle.
 * Rounding and text conversion are tested separately on instants written as text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/prayer/prayer_times_engine.h"

namespace orvanta {
namespace {

using namespace std::chrono;
using PT = PrayerTime;

PrayerTimesDay computeAt(int y, int m, int d, double lat, double lon, std::string_view method,
                         AsrVirtueMethod asr = AsrVirtueMethod::shadowTwoSevenths,
                         const PrayerAdjustments& adjustments = {}, int shift = 0, bool ramadan = false) {
  return PrayerTimesEngine::compute(y, m, d, lat, lon, PrayerMethod::byId(method), asr, adjustments, shift, ramadan);
}

// Negative when `to` comes before `from`. Both times must exist, because the optionals are
// dereferenced unchecked.
microseconds between(const PrayerTimesDay& day, PT from, PT to) { return *day[to] - *day[from]; }

// Only for text known to parse, since an empty result would be dereferenced.
Instant at(const char* text) { return *parseInstant(text); }

TEST(PrayerMethodTable, RowsAndLookup) {
  ASSERT_EQ(PrayerMethod::all().size(), 7u);
  EXPECT_EQ(PrayerMethod::all().front().id, "tehran");
  EXPECT_EQ(PrayerMethod::all().back().id, "ummAlQura");
  // Lookup is case-sensitive and has a fallback: "Tehran", an empty id and no id at all each give
  // the tehran row.
  for (std::optional<std::string_view> id : {std::optional<std::string_view>("Tehran"), std::optional<std::string_view>(""),
                                             std::optional<std::string_view>()}) {
    EXPECT_EQ(PrayerMethod::byId(id).id, "tehran");
  }
  const PrayerMethod& ummAlQura = PrayerMethod::byId("ummAlQura");
  // This row sets isha by minutes after maghrib, so its angle stays unset.
  EXPECT_EQ(ummAlQura.ishaMinutes, 90);
  EXPECT_FALSE(ummAlQura.ishaAngle);
  EXPECT_EQ(PrayerMethod::byId("leva").maghribAngle, 4.0);
  EXPECT_EQ(PrayerMethod::byId("mwl").midnightDefinition, MidnightDefinition::sunsetToSunrise);
}

TEST(PrayerTimesEngine, TwilightThatNeverEndsIsAShareOfTheNight) {
  // At 58° N in midsummer the sun never sinks 14° or 17.7°; sunrise and sunset exist.
  const auto day = computeAt(2024, 6, 21, 58.0, 10.0, "tehran");
  ASSERT_TRUE(day[PT::sunrise] && day[PT::sunset]);
  // The same day's sunrise plus 24 hours stands for the next one. The expected share is angle/60
  // of the night: in a six-hour night, fajr 106.2 minutes before sunrise, isha 84 and maghrib 27
  // minutes after sunset.
  const double night = duration<double, std::micro>(*day[PT::sunrise] + hours{24} - *day[PT::sunset]).count();
  const double fajrLead = duration<double, std::micro>(between(day, PT::fajr, PT::sunrise)).count();
  const double ishaLag = duration<double, std::micro>(between(day, PT::sunset, PT::isha)).count();
  EXPECT_NEAR(fajrLead, 17.7 / 60 * night, 2);
  EXPECT_NEAR(ishaLag, 14.0 / 60 * night, 2);
  const double maghribLag = duration<double, std::micro>(between(day, PT::sunset, PT::maghrib)).count();
  // The sun does pass 4.5° here, as its lowest point is about 90 - 58 - 23.4 = 8.6° below the
  // horizon. It takes longer than the share allows, so maghrib is capped too.
  EXPECT_NEAR(maghribLag, 4.5 / 60 * night, 2);

  // Further south the same night reaches 4.5° in less than its share: no correction there.
  const auto south = computeAt(2024, 6, 21, 50.0, 10.0, "tehran");
  const double southNight = duration<double, std::micro>(*south[PT::sunrise] + hours{24} - *south[PT::sunset]).count();
  const double southLag = duration<double, std::micro>(between(south, PT::sunset, PT::maghrib)).count();
  // Subtracting 1e6 microseconds demands a gap of more than a second, so a capped value cannot
  // pass by rounding.
  EXPECT_LT(southLag, 4.5 / 60 * southNight - 1e6);
}

TEST(PrayerTimesEngine, PolarDayAndNightLeaveUnreachableTimesAbsent) {
  const auto summer = computeAt(2024, 6, 21, 78.2, 15.6, "mwl");
  for (PT t : {PT::fajr, PT::sunrise, PT::sunset, PT::maghrib, PT::isha, PT::midnight}) {
    EXPECT_FALSE(summer[t]) << toString(t);
  }
  EXPECT_TRUE(summer[PT::dhuhr]);

  // Here the sun is about 11.6° below the horizon at noon and 35° at midnight, so it crosses 14°
  // and 17.7° but neither 4.5° nor the horizon.
  const auto winter = computeAt(2024, 12, 21, 78.2, 15.6, "tehran");
  for (PT t : {PT::sunrise, PT::sunset, PT::maghrib, PT::midnight}) EXPECT_FALSE(winter[t]) << toString(t);
  // Without sunrise and sunset nothing is corrected: fajr and isha stand on their own angles.
  EXPECT_TRUE(winter[PT::dhuhr]);
  EXPECT_TRUE(winter[PT::fajr]);
  EXPECT_TRUE(winter[PT::isha]);
}

TEST(PrayerTimesEngine, IshaByMinutesIsLongerOnlyInRamadanForUmmAlQura) {
  const auto ordinary = computeAt(2025, 3, 10, 21.4225, 39.8262, "ummAlQura");
  // Both calls use the same date, so the longer gap comes from the ramadan flag alone.
  const auto ramadan = computeAt(2025, 3, 10, 21.4225, 39.8262, "ummAlQura", AsrVirtueMethod::shadowTwoSevenths, {}, 0, true);
  EXPECT_EQ(between(ordinary, PT::maghrib, PT::isha), minutes{90});
  EXPECT_EQ(between(ramadan, PT::maghrib, PT::isha), minutes{120});
  EXPECT_EQ(ordinary[PT::maghrib], ramadan[PT::maghrib]);
  EXPECT_EQ(ordinary[PT::maghrib], ordinary[PT::sunset]);
  // Angle-based methods ignore Ramadan.
  EXPECT_EQ(computeAt(2025, 3, 10, 21.4, 39.8, "mwl"),
            computeAt(2025, 3, 10, 21.4, 39.8, "mwl", AsrVirtueMethod::shadowTwoSevenths, {}, 0, true));
}

TEST(PrayerTimesEngine, FixedAsrFollowsAdjustedDhuhrAndCountsTheShiftOnce) {
  const auto plain = computeAt(2024, 5, 1, 35.7, 51.4, "tehran");
  const auto fixed = computeAt(2024, 5, 1, 35.7, 51.4, "tehran", AsrVirtueMethod::fixedAfterDhuhr,
                               {{PT::asr, 5}, {PT::dhuhr, 2}}, 60);
  // Fixed asr is 170 minutes after the adjusted dhuhr, plus its own 5: 237 minutes past the plain
  // dhuhr. Applying the shift again to asr would give 297.
  EXPECT_EQ(*fixed[PT::asr], *plain[PT::dhuhr] + minutes{60 + 2 + 170 + 5});
  EXPECT_EQ(*fixed[PT::dhuhr], *plain[PT::dhuhr] + minutes{62});
}

TEST(PrayerTimesEngine, ShiftMovesEveryTimeAndAdjustmentsOnlyTheirOwn) {
  const auto plain = computeAt(2024, 9, 1, 32.6, 51.7, "leva");
  const auto shifted = computeAt(2024, 9, 1, 32.6, 51.7, "leva", AsrVirtueMethod::shadowTwoSevenths, {}, 60);
  const auto adjusted = computeAt(2024, 9, 1, 32.6, 51.7, "leva", AsrVirtueMethod::shadowTwoSevenths,
                                  {{PT::isha, -7}, {PT::fajr, 0}});
  for (PT t : kAllPrayerTimes) {
    const microseconds shift = *shifted[t] - *plain[t];
    // The microsecond of slack leaves room for rounding to whole microseconds.
    EXPECT_LE(abs(shift - minutes{60}), microseconds{1}) << toString(t);
    const microseconds moved = *adjusted[t] - *plain[t];
    EXPECT_LE(abs(moved - (t == PT::isha ? minutes{-7} : minutes{0})), microseconds{1}) << toString(t);
  }
}

TEST(PrayerTimesEngine, MidnightHalvesTheMethodsNight) {
  const auto tehran = computeAt(2024, 1, 15, 35.7, 51.4, "tehran");
  // The night ends at fajr for tehran and at sunrise for mwl. Doubling the half doubles its
  // rounding error as well, hence two microseconds of slack.
  EXPECT_LE(abs(2 * between(tehran, PT::sunset, PT::midnight) - (*tehran[PT::fajr] + hours{24} - *tehran[PT::sunset])),
            microseconds{2});
  const auto mwl = computeAt(2024, 1, 15, 35.7, 51.4, "mwl");
  EXPECT_LE(abs(2 * between(mwl, PT::sunset, PT::midnight) - (*mwl[PT::sunrise] + hours{24} - *mwl[PT::sunset])),
            microseconds{2});
  // Far west the night's middle falls on the next UTC day.
  const auto west = computeAt(2024, 1, 15, 35.0, -120.0, "mwl");
  // Longitude -120° is eight hours behind UTC, which puts the middle of this night near 08:00 UTC
  // on the 16th.
  EXPECT_EQ(floor<days>(*west[PT::midnight]), sys_days{2024y / 1 / 16});
}

TEST(PrayerTimesEngine, RoundToMinuteByTime) {
  struct Case {
    PT time;
    const char* in;
    const char* out;
  };
  // Fajr drops to its minute, maghrib rises unless already whole, and dhuhr goes to the nearest
  // minute with 30 seconds rounding up. Instants before 1970 are negative counts, where plain
  // integer division would turn 04:59:59.9 into 05:00.
  const Case cases[] = {
      {PT::fajr, "2024-03-20T04:59:59.900000Z", "2024-03-20T04:59:00.000000Z"},
      {PT::maghrib, "2024-03-20T18:00:00.000001Z", "2024-03-20T18:01:00.000000Z"},
      {PT::maghrib, "2024-03-20T18:00:00.000000Z", "2024-03-20T18:00:00.000000Z"},
      {PT::dhuhr, "2024-03-20T12:10:30.000000Z", "2024-03-20T12:11:00.000000Z"},
      {PT::dhuhr, "2024-03-20T12:10:29.999999Z", "2024-03-20T12:10:00.000000Z"},
      {PT::midnight, "2024-03-20T23:59:45.000000Z", "2024-03-21T00:00:00.000000Z"},
      // Before 1970 the same rules hold (no truncation towards the epoch).
      {PT::fajr, "1969-12-31T04:59:59.900000Z", "1969-12-31T04:59:00.000000Z"},
      {PT::isha, "1969-12-31T19:10:29.000000Z", "1969-12-31T19:10:00.000000Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatInstant(PrayerTimesEngine::roundToMinute(at(c.in), c.time)), c.out) << c.in;
  }
}

TEST(Instant, ParsesWhatItFormatsAndRejectsMalformedText) {
  EXPECT_EQ(formatInstant(at("2024-03-20T02:13:45.123456Z")), "2024-03-20T02:13:45.123456Z");
  // The offset is subtracted to reach UTC, 05:43 - 03:30 = 02:13, and omitted seconds count as
  // zero.
  EXPECT_EQ(formatInstant(at("2024-03-20T05:43+03:30")), "2024-03-20T02:13:00.000000Z");
  EXPECT_EQ(formatInstant(at("2024-03-20T02:13:45.5Z")), "2024-03-20T02:13:45.500000Z");
  // Text is also refused for a fraction point without digits, for anything after the zone and for
  // a missing zone.
  for (const char* bad : {"", "2024-03-20", "2024-02-30T00:00Z", "2024-03-20T25:00Z", "2024-03-20T02:13:45.Z",
                          "2024-03-20T02:13Zjunk", "2024-03-20T02:13"}) {
    EXPECT_FALSE(parseInstant(bad)) << bad;
  }
}

}  // namespace
}  // namespace orvanta
