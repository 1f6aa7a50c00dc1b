/*
 * Tests when the speaking clock chimes and what it plays. Fixed UTC cases pin down the hour
 * window, weekdays, slot boundaries and sounds; a broad sweep then compares nextChime with a plain
 * minute-by-minute scan in four time zones. The scan shares slotChimes with the tests above it, so
 * those cases must hold before agreement between the two means much. ZoneTime comes from the zone
 * database where that is available and from a written-out table otherwise, with the same
 * interface.
 */
#include "runner/core/adhan/speaking_clock.h"

#include <gtest/gtest.h>

#include <vector>

// The Windows build of these tests (MinGW under Wine) has no zone database.
#if __has_include(<date/tz.h>)
#include <date/tz.h>
// Selects one of the two ZoneTime classes below.
#define ORVANTA_TEST_HAS_ZONE_DATABASE 1
#endif

#include "host_fakes.h"

namespace orvanta::runner {
namespace {

using testing::FixedOffsetTime;

// 2026-01-02 00:00 UTC, a Friday.
constexpr std::int64_t kFriday = 1767312000000;
constexpr std::int64_t kMinuteMs = 60000;
constexpr std::int64_t kHour = 60 * kMinuteMs;

// Days, title and volume keep their defaults.
ClockSettings everyQuarter(int from, int to) {
  ClockSettings s;
  s.from = from;
  s.to = to;
  s.minutes = {0, 15, 30, 45};
  return s;
}

TEST(SpeakingClock, ChimeWindows) {
  const FixedOffsetTime utc;
  ClockSettings fridaysHalfHours;
  fridaysHalfHours.minutes = {0, 30};
  // Weekdays count from Monday as 1, so 5 is Friday.
  fridaysHalfHours.days = {5};
  ClockSettings oddMinute;
  oddMinute.minutes = {10};

  // `at` is in milliseconds after Friday midnight. The last hour of a window chimes on the hour
  // only, so with 7 to 22, 22:00 chimes and 22:15 does not. When `from` is greater than `to` the
  // window runs over midnight, and when they are equal just that one full hour remains.
  const struct {
    const char* name;
    ClockSettings settings;
    std::int64_t at;
    bool chimes;
  } cases[] = {
      {"07:00 opens the day window", everyQuarter(7, 22), 7 * kHour, true},
      {"22:00 closes it", everyQuarter(7, 22), 22 * kHour, true},
      {"06:45 is before", everyQuarter(7, 22), 6 * kHour + 45 * kMinuteMs, false},
      {"22:15 is after", everyQuarter(7, 22), 22 * kHour + 15 * kMinuteMs, false},
      {"23:30 inside a window over midnight", everyQuarter(22, 6), 23 * kHour + 30 * kMinuteMs, true},
      {"06:00 ends it", everyQuarter(22, 6), 6 * kHour, true},
      {"06:15 is outside", everyQuarter(22, 6), 6 * kHour + 15 * kMinuteMs, false},
      {"21:45 is outside", everyQuarter(22, 6), 21 * kHour + 45 * kMinuteMs, false},
      {"09:00 in a one-hour window", everyQuarter(9, 9), 9 * kHour, true},
      {"09:15 is not", everyQuarter(9, 9), 9 * kHour + 15 * kMinuteMs, false},
      {"Friday 10:30", fridaysHalfHours, 10 * kHour + 30 * kMinuteMs, true},
      {"Friday 10:15 is not a chosen minute", fridaysHalfHours, 10 * kHour + 15 * kMinuteMs, false},
      {"Saturday 10:30", fridaysHalfHours, 24 * kHour + 10 * kHour + 30 * kMinuteMs, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slotChimes(c.settings, utc, kFriday + c.at), c.chimes) << c.name;
  }
  // A minute that is no quarter-hour start never chimes.
  EXPECT_EQ(nextChime(oddMinute, utc, kFriday), std::nullopt);
  // An empty set of days means no day at all, not every day.
  ClockSettings noDays;
  noDays.days = {};
  EXPECT_EQ(nextChime(noDays, utc, kFriday), std::nullopt);
}

TEST(SpeakingClock, SlotAndNextChimeBoundaries) {
  const FixedOffsetTime utc;
  const auto s = everyQuarter(0, 23);
  // A slot starts at the quarter hour at or before the given time: 07:14:59.999 still belongs to
  // 07:00.
  EXPECT_EQ(slotAt(s, utc, kFriday + 7 * kHour + 14 * kMinuteMs + 59999), (ChimeSlot{kFriday + 7 * kHour, true}));
  EXPECT_EQ(nextChime(s, utc, kFriday + 7 * kHour), kFriday + 7 * kHour);  // on a boundary
  // The result can therefore lie up to 999 ms before the time passed in.
  EXPECT_EQ(nextChime(s, utc, kFriday + 7 * kHour + 999), kFriday + 7 * kHour);  // milliseconds dropped
  EXPECT_EQ(nextChime(s, utc, kFriday + 7 * kHour + 1000), kFriday + 7 * kHour + 15 * kMinuteMs);
}

TEST(SpeakingClock, ChimeSoundsAndBody) {
  const FixedOffsetTime utc;
  ClockSettings s = everyQuarter(0, 23);
  s.title = "ساعت";
  s.volume = 0.6;
  // The full and half hours each have one recording. At 15 and 45 minutes the full-hour recording
  // is followed by one for the minutes. File names pad the hour to two digits; the body does not.
  const struct {
    int hour, minute;
    std::vector<std::string> sounds;
    const char* body;
  } cases[] = {
      {7, 0, {"raw:voice_middle_clock_0700"}, "7:00"},
      {7, 15, {"raw:voice_middle_clock_0700", "raw:voice_middle_minute_15"}, "7:15"},
      {13, 30, {"raw:voice_middle_clock_1330"}, "13:30"},
      {7, 45, {"raw:voice_middle_clock_0700", "raw:voice_middle_minute_45"}, "7:45"},
  };
  for (const auto& c : cases) {
    const std::int64_t at = kFriday + c.hour * kHour + c.minute * kMinuteMs;
    const auto e = chimeEvent(s, utc, at);
    EXPECT_EQ(e.sounds, c.sounds) << c.body;
    EXPECT_EQ(e.body, c.body);
    EXPECT_EQ(e.id, kChimeEventId);
    EXPECT_EQ(e.at, at);
    EXPECT_EQ(e.kind, "clock");
    EXPECT_EQ(e.title, "ساعت");
    EXPECT_EQ(e.volume, 0.6);
    EXPECT_FALSE(e.showNotification);
  }
}

#ifdef ORVANTA_TEST_HAS_ZONE_DATABASE
// Local time from the IANA database.
class ZoneTime : public LocalTime {
 public:
  // locate_zone throws for an unknown name. The zone belongs to the library's database, so the
  // pointer is not freed here.
  explicit ZoneTime(const char* name) : zone_(date::locate_zone(name)) {}
  LocalFields at(std::int64_t s) const override {
    const auto local = zone_->to_local(date::sys_seconds{std::chrono::seconds{s}});
    const auto day = date::floor<date::days>(local);
    const date::hh_mm_ss<std::chrono::seconds> hms{local - day};
    // ISO numbering, Monday 1 to Sunday 7, matches FixedOffsetTime.
    const unsigned wd = date::weekday{day}.iso_encoding();
    return LocalFields{static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                       static_cast<int>(hms.seconds().count()), static_cast<int>(wd)};
  }

 private:
  const date::time_zone* zone_;
};
#else
// Local time of the same zones in 2026, written out: the offset in minutes
// from each change on (UTC seconds).
class ZoneTime : public LocalTime {
 public:
  // An unknown name falls through to the last branch and gets 210 minutes, so a new zone in the
  // tests needs a branch of its own.
  explicit ZoneTime(const char* name) {
    const std::string zone = name;
    if (zone == "Europe/Berlin") {
      steps_ = {{0, 60}, {1774746000, 120}, {1792890000, 60}};
    } else if (zone == "America/St_Johns") {
      steps_ = {{0, -210}, {1772947800, -150}, {1793507400, -210}};
    } else if (zone == "Asia/Kathmandu") {
      steps_ = {{0, 345}};
    } else {
      steps_ = {{0, 210}};  // Asia/Tehran, without daylight saving time since 2022
    }
  }
  LocalFields at(std::int64_t s) const override {
    int offset = steps_.front().second;
    // The last step that has begun wins, so steps must be in ascending order. For Berlin,
    // 1774745999 still gives 60 minutes and 1774746000 gives 120.
    for (const auto& [from, minutes] : steps_) {
      if (s >= from) offset = minutes;
    }
    return testing::FixedOffsetTime(offset).at(s);
  }

 private:
  std::vector<std::pair<std::int64_t, int>> steps_;
};
#endif

// Every minute from `from` on, for 8 days: the first minute whose local time
// chimes, if it lies within the look-ahead.
std::optional<std::int64_t> bruteNextChime(const ClockSettings& s, const LocalTime& local, std::int64_t from) {
  // Milliseconds are dropped before rounding up, as nextChime does: 60001 gives 60000, while 61000
  // gives 120000.
  const std::int64_t start = (from / 1000 + 59) / 60 * 60 * 1000;  // first whole minute at or after from
  const std::int64_t horizon = from / 1000 * 1000 + kChimeLookAheadSlots * kChimeSlotMs;
  // Eight days contain each weekday at least once, so a weekly chime is found wherever the scan
  // starts.
  for (std::int64_t t = start; t < start + 8 * 24 * kHour; t += kMinuteMs) {
    const auto f = local.at(t / 1000);
    // Tests the local minute, because zone offsets need not be whole hours.
    if (f.minute % 15 != 0) continue;
    if (!slotChimes(s, local, t)) continue;
    // The first chime ends the scan either way; beyond the look-ahead the answer is none, not a
    // later chime.
    return t < horizon ? std::optional(t) : std::nullopt;
  }
  return std::nullopt;
}

TEST(SpeakingClock, NextChimeAgreesWithAMinuteScanAcrossZones) {
  // Covers a daytime window, one over midnight, the defaults, a single hour on two days, and
  // quarter minutes on one weekday.
  std::vector<ClockSettings> settings;
  settings.push_back(everyQuarter(7, 22));
  settings.push_back(everyQuarter(22, 6));
  ClockSettings hours;  // defaults: on the hour, 7..22
  settings.push_back(hours);
  ClockSettings weekend = everyQuarter(9, 9);
  weekend.days = {6, 7};
  settings.push_back(weekend);
  ClockSettings quarterPast;
  quarterPast.minutes = {15, 45};
  quarterPast.from = 0;
  quarterPast.to = 23;
  quarterPast.days = {3};
  settings.push_back(quarterPast);

  // Around the spring and autumn clock changes of the zones that have them.
  const std::int64_t starts[] = {1774652400000 /* 2026-03-27 23:00 UTC */, 1792364400000 /* 2026-10-18 */,
                                 1772323200000 /* 2026-03-01 */};
  // Two zones change their clocks and two do not, and three have offsets that are not whole hours.
  for (const char* zone : {"Asia/Tehran", "Europe/Berlin", "America/St_Johns", "Asia/Kathmandu"}) {
    const ZoneTime local(zone);
    for (const auto& s : settings) {
      // Each start yields 27 instants across eight days, and the uneven step keeps them from
      // landing at the same time of day.
      for (std::int64_t start : starts) {
        // A spread of starting instants with odd seconds and milliseconds.
        for (std::int64_t from = start; from < start + 8 * 24 * kHour; from += 7 * kHour + 13 * kMinuteMs + 7777) {
          ASSERT_EQ(nextChime(s, local, from), bruteNextChime(s, local, from))
              << zone << " from " << from << " window " << s.from << ".." << s.to;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvanta::runner
