/*
 * Checks the settings value types alone, without a store or providers: how an alert is read from
 * and written to JSON, and what the settings derive from their fields. The with... calls return
 * changed copies, so a test chains them from the defaults and the original stays as it was. Sets
 * and the alert list keep insertion order, but equality and hashing must ignore it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {
namespace {

using PT = PrayerTime;
using Json = nlohmann::ordered_json;

TEST(PrayerAlert, ReadsWhatIsValidAndDefaultsTheRest) {
  struct Case {
    const char* json;
    PrayerAlert expected;
  };
  const PrayerAlert d = PrayerAlert::defaults();
  // Volumes are clamped (0 becomes 0.1, 7 becomes 1.0), while minutes that are not an offered
  // choice, such as 25 or 20, fall back to the default. A whole number written as 10.0 is
  // accepted. A day list with nothing valid in it gives an empty set, but a value that is no list
  // gives the default days.
  const Case cases[] = {
      {R"({})", d},
      {R"({"adhan": null, "muezzin": null})", d},
      {R"({"adhanVolume": 0})", d.withAdhanVolume(0.1)},
      {R"({"adhanVolume": 7})", d.withAdhanVolume(1.0)},
      {R"({"adhanVolume": "0.5"})", d},
      {R"({"preVolume": 0.55})", d.withPreVolume(0.55)},
      {R"({"preVolume": true})", d},
      {R"({"preStart": 25, "preRepeat": 20})", d},
      {R"({"preStart": 45, "preRepeat": 15})", d.withPreStartMinutes(45).withPreRepeatMinutes(15)},
      {R"({"preStart": 10.0})", d.withPreStartMinutes(10)},
      {R"({"days": []})", d.withWeekdays({})},
      {R"({"days": [0, 8, "x"]})", d.withWeekdays({})},
      {R"({"days": [1.9, 1]})", d.withWeekdays({1})},
      {R"({"days": [7, 3, 3, 1e300]})", d.withWeekdays({3, 7})},
      {R"({"days": "1,2"})", d},
      {R"({"adhan": false, "muezzin": "dovren-kadal"})", d.withAdhan(false).withMuezzinId("dovren-kadal")},
  };
  for (const Case& c : cases) EXPECT_EQ(PrayerAlert::fromJson(Json::parse(c.json)), c.expected) << c.json;
}

// These two fields are strict: null counts as missing, as the cases above show, but another wrong
// type rejects the whole alert, as does JSON that is not an object. tryFromJson turns that failure
// into an empty result.
TEST(PrayerAlert, WrongTypesOfAdhanOrMuezzinFailTheRead) {
  for (const char* text : {R"({"adhan": "yes"})", R"({"muezzin": 3})", R"([])", R"(5)"}) {
    const Json json = Json::parse(text);
    EXPECT_THROW(PrayerAlert::fromJson(json), std::invalid_argument) << text;
    EXPECT_FALSE(PrayerAlert::tryFromJson(json)) << text;
  }
}

TEST(PrayerAlert, WritesItsJsonInKeyOrderWithSortedDays) {
  const PrayerAlert alert = PrayerAlert::defaults().withPreStartMinutes(10).withPreRepeatMinutes(5).withWeekdays({5, 1, 3});
  // Compared as exact text, so the order of the keys is part of the stored form. The days went in
  // as 5, 1, 3 and come out sorted.
  EXPECT_EQ(alert.toJson().dump(),
            R"({"adhan":true,"muezzin":"falnor-miras","adhanVolume":1.0,"preStart":10,"preRepeat":5,"preVolume":0.8,"days":[1,3,5]})");
  EXPECT_EQ(PrayerAlert::fromJson(alert.toJson()), alert);
}

TEST(PrayerAlert, PreAlertLeads) {
  const auto leads = [](int start, int repeat) {
    return PrayerAlert::defaults().withPreStartMinutes(start).withPreRepeatMinutes(repeat).preAlertMinutes();
  };
  // Leads count down from the start by the repeat step while they stay above zero: 20 with step 15
  // gives 20 and 5. Step 0 means a single alert, and start 0 means none, whatever the step.
  EXPECT_EQ(leads(0, 10), std::vector<int>{});
  EXPECT_EQ(leads(15, 0), std::vector<int>{15});
  EXPECT_EQ(leads(30, 10), (std::vector<int>{30, 20, 10}));
  EXPECT_EQ(leads(45, 15), (std::vector<int>{45, 30, 15}));
  EXPECT_EQ(leads(20, 15), (std::vector<int>{20, 5}));
}

TEST(PrayerSettings, AlertsAndAnnouncementsByTime) {
  const PrayerSettings fresh;
  EXPECT_EQ(fresh.alertOf(PT::sunrise), PrayerAlert::defaults());
  // The default alert has its adhan on, yet sunrise has no adhan, so the time itself is checked
  // besides the alert.
  EXPECT_FALSE(fresh.adhanAt(PT::sunrise));
  EXPECT_TRUE(fresh.adhanAt(PT::maghrib));

  const PrayerAlert quietWithLead = PrayerAlert::defaults().withAdhan(false).withPreStartMinutes(10);
  // The arrival is spoken when a pre-alert is set and no adhan will sound. Turning the adhan on or
  // the lead to 0 silences it. Sunrise speaks even with the adhan switched on, because none sounds
  // there, and midnight does not speak.
  EXPECT_TRUE(fresh.withAlert(PT::maghrib, quietWithLead).speaksAtArrival(PT::maghrib));
  EXPECT_FALSE(fresh.withAlert(PT::maghrib, quietWithLead.withAdhan(true)).speaksAtArrival(PT::maghrib));
  EXPECT_FALSE(fresh.withAlert(PT::maghrib, quietWithLead.withPreStartMinutes(0)).speaksAtArrival(PT::maghrib));
  EXPECT_TRUE(fresh.withAlert(PT::sunrise, quietWithLead.withAdhan(true)).speaksAtArrival(PT::sunrise));
  EXPECT_FALSE(fresh.withAlert(PT::midnight, quietWithLead).speaksAtArrival(PT::midnight));
}

TEST(PrayerSettings, WithAlertReplacesInPlaceAndAddsLast) {
  const PrayerAlert a = PrayerAlert::defaults().withPreStartMinutes(5);
  const PrayerAlert b = PrayerAlert::defaults().withAdhan(false);
  // Isha is set twice: the second alert takes the first one's place, so Isha stays ahead of Fajr.
  const PrayerSettings s = PrayerSettings{}.withAlert(PT::isha, a).withAlert(PT::fajr, a).withAlert(PT::isha, b);
  std::vector<PT> order;
  for (const auto& [time, alert] : s.alerts) order.push_back(time);
  EXPECT_EQ(order, (std::vector<PT>{PT::isha, PT::fajr}));
  EXPECT_EQ(s.alertOf(PT::isha), b);
}

TEST(PrayerSettings, ZoneCopiesAndFallback) {
  const PrayerSettings zoned = PrayerSettings{}.withTimeZoneId("Europe/London");
  EXPECT_EQ(zoned.timeZoneFor("Asia/Tehran"), "Europe/London");
  // Going back to the device zone clears the stored one instead of copying the device's name, so
  // the fallback given to timeZoneFor() decides.
  EXPECT_EQ(zoned.withDeviceTimeZone().timeZoneId, std::nullopt);
  EXPECT_EQ(zoned.withDeviceTimeZone().timeZoneFor("Asia/Tehran"), "Asia/Tehran");
}

TEST(PrayerSettings, EffectiveClockMinutes) {
  const PrayerSettings s;
  // Off mode still yields minute 0, so these minutes do not tell whether the clock is on. Stored
  // minutes win over the mode in all three modes.
  EXPECT_EQ(s.effectiveClockMinutes(), OrderedSet<int>{0});
  EXPECT_EQ(s.withClockMode(SpeakingClockMode::hourly).effectiveClockMinutes(), OrderedSet<int>{0});
  EXPECT_EQ(s.withClockMode(SpeakingClockMode::halfHourly).effectiveClockMinutes(), (OrderedSet<int>{0, 30}));
  for (auto mode : {SpeakingClockMode::off, SpeakingClockMode::hourly, SpeakingClockMode::halfHourly}) {
    EXPECT_EQ(s.withClockMode(mode).withClockMinutes({15}).effectiveClockMinutes(), OrderedSet<int>{15});
  }
}

TEST(PrayerSettings, EqualityIgnoresSetAndMapOrderAndHashAgrees) {
  const PrayerAlert a = PrayerAlert::defaults().withPreStartMinutes(5);
  const PrayerSettings one = PrayerSettings{}
                                 .withEnabledTimes({PT::fajr, PT::isha})
                                 .withClockWeekdays({1, 2})
                                 .withAlert(PT::fajr, a)
                                 .withAlert(PT::asr, a);
  const PrayerSettings two = PrayerSettings{}
                                 .withEnabledTimes({PT::isha, PT::fajr})
                                 .withClockWeekdays({2, 1})
                                 .withAlert(PT::asr, a)
                                 .withAlert(PT::fajr, a);
  EXPECT_EQ(one, two);
  // Equal values need equal hashes, so the hash may not depend on insertion order either.
  EXPECT_EQ(std::hash<PrayerSettings>{}(one), std::hash<PrayerSettings>{}(two));
  // Each line changes one field, to show that ignoring the order does not hide a real difference.
  EXPECT_NE(one, two.withVoiceVolume(0.5));
  EXPECT_NE(one, two.withMethod(PrayerMethod::byId("mwl")));
  EXPECT_NE(one, two.withAlert(PT::asr, a.withWeekdays({1})));
  EXPECT_NE(one, two.withEnabledTimes({PT::fajr}));
}

TEST(PrayerSettings, AsrVirtueEndOnlyWithTheFixedRule) {
  PrayerTimesDay day{2024, 5, 1, {}};
  const Instant asr = *parseInstant("2024-05-01T11:00:00Z");
  day.times[indexOf(PT::asr)] = asr;
  EXPECT_EQ(PrayerSettings{}.asrVirtueEnd(day), std::nullopt);
  const PrayerSettings fixed = PrayerSettings{}.withAsrVirtueMethod(AsrVirtueMethod::fixedAfterDhuhr);
  // 42 minutes after the day's Asr, here 11:42 UTC. A day without an Asr, as on the next line, has
  // no end.
  EXPECT_EQ(fixed.asrVirtueEnd(day), asr + std::chrono::minutes{42});
  EXPECT_EQ(fixed.asrVirtueEnd(PrayerTimesDay{}), std::nullopt);
}

TEST(PrayerNames, KeysModesAndPrintedForms) {
  for (const PrayerMethod& method : PrayerMethod::all()) {
    // Isha has its own text key under these two methods; the others share "ishaStandard".
    const bool jafari = method.id == "tehran" || method.id == "leva";
    EXPECT_EQ(prayerTimeKey(PT::isha, method), jafari ? "isha" : "ishaStandard") << method.id;
    EXPECT_EQ(prayerTimeKey(PT::asr, method), "asr");
  }
  EXPECT_EQ(speakingClockModeByName("halfHourly"), SpeakingClockMode::halfHourly);
  // Names are matched by case, and an unknown or absent one means off.
  EXPECT_EQ(speakingClockModeByName("HalfHourly"), SpeakingClockMode::off);
  EXPECT_EQ(speakingClockModeByName(std::nullopt), SpeakingClockMode::off);
  EXPECT_EQ(toString(PT::fajr), "PrayerTime.fajr");
  EXPECT_EQ(toString(SpeakingClockMode::halfHourly), "SpeakingClockMode.halfHourly");
  EXPECT_EQ(toString(AsrVirtueMethod::fixedAfterDhuhr), "AsrVirtueMethod.fixedAfterDhuhr");
}

}  // namespace
}  // namespace orvanta
