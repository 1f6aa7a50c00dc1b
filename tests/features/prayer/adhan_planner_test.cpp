/*
 * Pins how settings, prayer times and the current instant become a list of timed sound events, and
 * with it the speaking clock's config, the JSON form of an event and the voice clip names. The
 * schedule tests build settings with one enabled time and pass them through planFor, whose fake
 * days repeat the same local times. Expected counts are therefore events per day times 15 days,
 * less those already past, on excluded weekdays or without a time.
 */
#include "features/prayer/domain/adhan_planner.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "core/l10n/app_localizations.h"
#include "core/prayer/zoned_times.h"
#include "features/prayer/domain/voice_clips.h"

namespace orvanta {
namespace {

using namespace std::chrono;
using PT = PrayerTime;
using Strings = std::vector<std::string>;

constexpr const char* kZone = "Asia/Tehran";  // +03:30 all year
const IsoDay kMonday = IsoDates::of(2025, 3, 10);
const AdhanPlace kTehran{"Tehran", kZone};

// Every day has the same local times, except the days a test takes out.
struct FakeDays {
  std::map<PT, std::pair<int, int>> times;
  std::set<IsoDay> without;
  PrayerTimesDay operator()(IsoDay day) const {
    PrayerTimesDay out;
    const year_month_day ymd(day);
    out.year = int(ymd.year());
    out.month = int(unsigned(ymd.month()));
    out.day = int(unsigned(ymd.day()));
    // A day taken out keeps its date but has no times, as when a time does not occur on it.
    if (without.contains(day)) return out;
    for (const auto& [time, hm] : times) out.times[indexOf(time)] = ZonedTimes::toUtc(day, hm.first, hm.second, kZone);
    return out;
  }
};

Instant localAt(IsoDay day, int hour, int minute) { return ZonedTimes::toUtc(day, hour, minute, kZone); }

// Enables a single time, so that each event in the plan comes from the alert under test.
PrayerSettings only(PT time, PrayerAlert alert, const PrayerMethod& method = PrayerMethod::tehran()) {
  PrayerSettings s;
  s.method = method;
  s.enabledTimes = {time};
  return s.withAlert(time, alert);
}

const CalendarDateFormatter kEnglish(AppLanguage::english);

std::vector<AdhanScheduleEvent> planFor(const PrayerSettings& settings, const FakeDays& fake, Instant now) {
  // Only these two times get an adhan sound, so the tests that compare adhan sounds use maghrib or
  // isha.
  const AdhanPlanner::AdhanSounds sounds = {{PT::maghrib, {"raw:adhan_falnor_miras"}},
                                            {PT::isha, {"file:/x/serav.mp3"}}};
  return AdhanPlanner::plan(sounds, fake, kEnglish, kTehran, now, settings);
}

// Looked up and not spelled out, so a reworded translation does not break the title checks.
std::string name(std::string_view key) { return std::string(AppLocalizations(AppLanguage::english).prayerTimeName(key)); }

TEST(AdhanPlannerSchedule, MaghribWithTwoPreAlertsAndItsAdhan) {
  const FakeDays fake{{{PT::maghrib, {18, 4}}}, {}};
  // Starting 10 minutes ahead and repeating every 5 gives alerts at 17:54 and 17:59, then the
  // adhan at 18:04.
  const auto settings = only(PT::maghrib, PrayerAlert{}.withPreStartMinutes(10).withPreRepeatMinutes(5));
  const auto events = planFor(settings, fake, localAt(kMonday, 17, 50));
  ASSERT_EQ(events.size(), 45u) << "three events on each of 15 days";
  const AdhanScheduleEvent pre10{210000, localAt(kMonday, 17, 54), "pre", {"raw:voice_middle_pre_10_maghrib"},
                                 "10 min until " + name("maghrib"), "Tehran · 18:04", 0.8, true, "maghrib", 10};
  const AdhanScheduleEvent pre5{210001, localAt(kMonday, 17, 59), "pre", {"raw:voice_middle_pre_5_maghrib"},
                                "5 min until " + name("maghrib"), "Tehran · 18:04", 0.8, true, "maghrib", 5};
  const AdhanScheduleEvent adhan{210002, localAt(kMonday, 18, 4), "adhan",
                                 Strings{"raw:voice_middle_name_maghrib", "raw:adhan_falnor_miras"},
                                 name("maghrib"), "Tehran · 18:04", 1.0, true, "maghrib", 0};
  EXPECT_EQ(events[0], pre10);
  EXPECT_EQ(events[1], pre5);
  EXPECT_EQ(events[2], adhan);
  // The 45 events are numbered without gaps from 210000, so the last is 210000 + 44.
  EXPECT_EQ(events.back().id, 210044);
  EXPECT_EQ(events.back().at, localAt(kMonday + days{14}, 18, 4));

  // Later the same afternoon only what is still ahead remains of today.
  const auto later = planFor(settings, fake, localAt(kMonday, 17, 56));
  // At 17:56 the 17:54 alert is past, which leaves 45 - 1 = 44.
  ASSERT_EQ(later.size(), 44u);
  EXPECT_EQ(later[0].lead, 5);
  // Numbering starts afresh with the first event still ahead: the 5 minute alert had id 210001 in
  // the earlier plan and has 210000 here. An id belongs to a plan, not to a moment.
  EXPECT_EQ(later[0].id, 210000);
  EXPECT_EQ(later[1].kind, "adhan");
  EXPECT_EQ(later[2].at, localAt(kMonday + days{1}, 17, 54));
}

TEST(AdhanPlannerSchedule, TimesWithoutAdhanSpeakOnlyWhenTheyHavePreAlerts) {
  const FakeDays fake{{{PT::sunrise, {6, 10}}, {PT::midnight, {23, 40}}}, {}};
  const Instant now = localAt(kMonday, 1, 0);

  const auto sunrise = planFor(only(PT::sunrise, PrayerAlert{}.withPreStartMinutes(15).withPreVolume(0.5)), fake, now);
  // Two events a day, the alert at 05:55 and the arrival at 06:10, over 15 days.
  ASSERT_EQ(sunrise.size(), 30u);
  EXPECT_EQ(sunrise[0].kind, "pre");
  EXPECT_EQ(sunrise[0].at, localAt(kMonday, 5, 55));
  EXPECT_EQ(sunrise[1].kind, "arrival");
  EXPECT_EQ(sunrise[1].sounds, Strings{"raw:voice_middle_name_sunrise"});
  // The arrival of a time without adhan takes the volume of its pre-alert.
  EXPECT_DOUBLE_EQ(sunrise[1].volume, 0.5);
  EXPECT_EQ(sunrise[1].lead, 0);

  EXPECT_TRUE(planFor(only(PT::sunrise, PrayerAlert{}), fake, now).empty()) << "no pre-alert: nothing at all";

  const auto midnight = planFor(only(PT::midnight, PrayerAlert{}.withPreStartMinutes(20)), fake, now);
  // Midnight gets its pre-alert only; no arrival is spoken, so there is one event a day.
  ASSERT_EQ(midnight.size(), 15u);
  for (const auto& e : midnight) EXPECT_EQ(e.kind, "pre") << e.toString();
}

TEST(AdhanPlannerSchedule, IshaUnderASunriseNightUsesTheStandardKey) {
  const FakeDays fake{{{PT::isha, {19, 30}}}, {}};
  const auto events = planFor(only(PT::isha, PrayerAlert{}.withPreStartMinutes(5), PrayerMethod::byId("mwl")), fake,
                              localAt(kMonday, 12, 0));
  ASSERT_GE(events.size(), 2u);
  // The method changes the key behind the clip and the title, while prayerTime stays plain isha.
  // Clip names carry the key in lower case.
  EXPECT_EQ(events[0].sounds, Strings{"raw:voice_middle_pre_5_ishastandard"});
  EXPECT_EQ(events[1].sounds, (Strings{"raw:voice_middle_name_ishastandard", "file:/x/serav.mp3"}));
  EXPECT_EQ(events[1].prayerTime, "isha");
  EXPECT_EQ(events[1].title, name("ishaStandard"));
}

TEST(AdhanPlannerSchedule, WeekdaysAbsentTimesAndTheLocalDayDecide) {
  FakeDays fake{{{PT::fajr, {5, 0}}}, {}};
  // 00:30 in Tehran is still the previous day in UTC: today is the place's day.
  const Instant now = localAt(kMonday, 0, 30);
  const auto all = planFor(only(PT::fajr, PrayerAlert{}), fake, now);
  ASSERT_EQ(all.size(), 15u);
  EXPECT_EQ(all.front().at, localAt(kMonday, 5, 0));
  // The window runs from 10 to 24 March. Counted from the UTC date, still 9 March, it would end a
  // day early.
  EXPECT_EQ(all.back().at, localAt(kMonday + days{14}, 5, 0));

  // No Fridays (ISO 5), judged in the settings' zone.
  const auto noFridays = planFor(only(PT::fajr, PrayerAlert{}.withWeekdays({1, 2, 3, 4, 6, 7})), fake, now);
  // Two Fridays fall in the window, 14 and 21 March, so 15 - 2 = 13.
  EXPECT_EQ(noFridays.size(), 13u);
  for (const auto& e : noFridays) EXPECT_NE(ZonedTimes::localDateTime(e.at, kZone).weekday, 5) << e.toString();

  fake.without = {kMonday + days{2}};
  EXPECT_EQ(planFor(only(PT::fajr, PrayerAlert{}), fake, now).size(), 14u) << "a day without the time";

  PrayerSettings off = only(PT::fajr, PrayerAlert{});
  off.notifications = false;
  EXPECT_TRUE(planFor(off, fake, now).empty());
}

TEST(AdhanPlannerSchedule, NativeArrivalTimesFollowTheEnabledOrder) {
  PrayerSettings s;
  s.enabledTimes = {PT::maghrib, PT::sunrise, PT::fajr, PT::midnight};
  s = s.withAlert(PT::sunrise, PrayerAlert{}.withPreStartMinutes(10)).withAlert(PT::fajr, PrayerAlert{}.withAdhan(false));
  // Maghrib stays for its adhan and sunrise for its pre-alert. Fajr with its adhan off and
  // midnight have neither, so they drop out, and the rest keep the order of enabledTimes.
  EXPECT_EQ(AdhanPlanner::nativeArrivalTimes(s, true), (std::vector<PT>{PT::maghrib, PT::sunrise}));
  EXPECT_TRUE(AdhanPlanner::nativeArrivalTimes(s, false).empty());
}

TEST(AdhanPlannerClock, ConfigMapsKeepTheirKeysAndLeaveOutDefaults) {
  PrayerSettings s;
  EXPECT_FALSE(AdhanPlanner::clock(s, AppLanguage::persian));
  s.clockMode = SpeakingClockMode::hourly;
  const auto hourly = AdhanPlanner::clock(s, AppLanguage::persian);
  ASSERT_TRUE(hourly);
  // Compared as text to pin the key order too. No minutes or weekdays were chosen, so those keys
  // are absent.
  EXPECT_EQ(hourly->toJson().dump(),
            R"({"step":60,"from":7,"to":22,"title":"زمان‌گو","locale":"fa","volume":0.8})");

  s.clockMode = SpeakingClockMode::halfHourly;
  s.clockMinutes = {45, 15};
  s.clockWeekdays = {6, 7};
  const auto chosen = AdhanPlanner::clock(s, AppLanguage::english);
  ASSERT_TRUE(chosen);
  const auto json = chosen->toJson();
  // Chosen minutes win over the mode: half-hourly alone would not give a step of 15. They come out
  // sorted although given as 45, 15.
  EXPECT_EQ(json["step"], 15);
  EXPECT_EQ(json["minutes"], nlohmann::ordered_json({15, 45}));
  EXPECT_EQ(json["days"], nlohmann::ordered_json({6, 7}));
  EXPECT_EQ(json["title"], "Speaking clock");
}

TEST(AdhanPlannerEvents, MapFormFloorsTheInstantToMilliseconds) {
  // The instant ends in 999 microseconds, so rounding to the nearest millisecond would give
  // 1767225600001 where the floor gives 1767225600000.
  const AdhanScheduleEvent e{210003, Instant(microseconds{1767225600000999}), "pre", {"raw:a"}, "t", "b", 0.5, true,
                             "fajr", 5};
  EXPECT_EQ(e.toJson().dump(),
            R"({"id":210003,"at":1767225600000,"kind":"pre","sounds":["raw:a"],"title":"t","body":"b","volume":0.5,)"
            R"("showNotification":true,"prayerTime":"fajr","lead":5})");
}

TEST(AdhanPlannerVoiceClips, NamesAndTheFullList) {
  const auto& all = VoiceClips::all();
  // The exact count makes any clip added to or lost from the list show up here.
  ASSERT_EQ(all.size(), 178u);
  EXPECT_EQ(all[0], "voice_middle_name_fajr");
  EXPECT_EQ(all[1], "voice_middle_pre_5_fajr");
  EXPECT_EQ(all.back(), "voice_middle_clock_2330");
  EXPECT_NE(std::find(all.begin(), all.end(), "voice_middle_name_asrstandard"), all.end());
  // Hour and minute are padded to two digits each, so 7:00 becomes 0700.
  EXPECT_EQ(VoiceClips::clock(7, 0), "voice_middle_clock_0700");
  EXPECT_EQ(VoiceClips::clock(13, 30), "voice_middle_clock_1330");
  EXPECT_EQ(VoiceClips::preAlert(60, "ishaStandard"), "voice_middle_pre_60_ishastandard");
}

}  // namespace
}  // namespace orvanta
