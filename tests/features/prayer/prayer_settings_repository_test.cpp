/*
 * Checks how prayer settings travel between a key-value store and a PrayerSettings value. Load
 * tests put raw values under "prayer." keys, including bad, missing and older ones, and compare
 * what the repository returns. Save tests go the other way and read the keys back from the store.
 * The tests and the repository work on one shared store, so within a test a value stays until it
 * is overwritten or removed, and loops over cases must clear the keys they use.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/storage/key_value_store.h"
#include "features/prayer/data/prayer_settings_repository.h"

namespace orvanta {
namespace {

using PT = PrayerTime;
using Strings = std::vector<std::string>;

// Members are built in the order declared: the store needs the directory's path and the repository
// needs the store. Destruction runs in reverse, so the directory outlives both. GoogleTest builds
// a new fixture for each test, so no stored value passes from one test to the next.
class PrayerSettingsRepositoryTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath("store.json"));
  PrayerSettingsRepository repository{store};

  // Adds to what the store already holds rather than replacing it. Checking each write keeps a
  // failed one from passing unnoticed as a default on load.
  PrayerSettings loadWith(std::initializer_list<std::pair<const char*, PreferenceValue>> values) {
    for (const auto& [key, value] : values) EXPECT_TRUE(store->set(key, value));
    return repository.load();
  }
};

TEST_F(PrayerSettingsRepositoryTest, EmptyStoreLoadsTheDefaults) {
  EXPECT_EQ(repository.load(), PrayerSettings{});
  const PrayerSettings s = repository.load();
  // Comparing with PrayerSettings{} alone would still pass if a default changed, so a few are
  // pinned by value.
  EXPECT_EQ(s.method.id, "tehran");
  EXPECT_EQ(s.enabledTimes.inOrder(), (std::vector<PT>{PT::fajr, PT::dhuhr, PT::maghrib}));
  EXPECT_EQ(s.clockWeekdays, (OrderedSet<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(PrayerSettingsRepositoryTest, EnabledTimesFallBackToTheLegacyListOnlyWhenAbsent) {
  // A stored empty list counts as a choice, so the legacy "isha" is not picked up here.
  EXPECT_TRUE(loadWith({{"prayer.enabledTimes", Strings{}}, {"prayer.notify", Strings{"isha"}}}).enabledTimes.empty());
  store->remove("prayer.enabledTimes");
  // With the newer key gone the legacy list is read: the unknown "x" is dropped, and fajr comes
  // before isha although it was stored after it.
  EXPECT_TRUE(store->set("prayer.notify", Strings{"isha", "fajr", "x"}));
  EXPECT_EQ(repository.load().enabledTimes.inOrder(), (std::vector<PT>{PT::fajr, PT::isha}));
}

TEST_F(PrayerSettingsRepositoryTest, NumbersAreClampedAndListsFiltered) {
  const PrayerSettings s = loadWith({{"prayer.adjust.asr", std::int64_t{45}},
                                     {"prayer.adjust.fajr", std::int64_t{0}},
                                     {"prayer.adjust.isha", std::int64_t{-99}},
                                     {"prayer.clockShiftHours", std::int64_t{5}},
                                     {"prayer.clock.from", std::int64_t{30}},
                                     {"prayer.clock.to", std::int64_t{5}},
                                     {"prayer.voiceVolume", 0.0},
                                     {"prayer.clock.minutes", Strings{"5", "15", "15", "x", "+30"}},
                                     {"prayer.clock.mode", std::string("HalfHourly")},
                                     {"prayer.asrVirtueMethod", std::string("fixedAfterDhuhr")}});
  // 45 and -99 are pulled back to 30 and -30. The zero for fajr leaves no entry at all, so the map
  // holds just two.
  EXPECT_EQ(s.adjustments, (PrayerAdjustments{{PT::asr, 30}, {PT::isha, -30}}));
  EXPECT_EQ(s.clockShiftHours, 1);
  EXPECT_EQ(s.clockFromHour, 23);
  EXPECT_EQ(s.clockToHour, 5);
  EXPECT_EQ(s.voiceVolume, 0.1);
  // "5" and "x" are dropped, the second "15" adds nothing, and "+30" is read as the number 30.
  EXPECT_EQ(s.clockMinutes.inOrder(), (std::vector<int>{15, 30}));
  // "HalfHourly" matches no mode, so the clock falls back to off rather than to a near match.
  EXPECT_EQ(s.clockMode, SpeakingClockMode::off);
  EXPECT_EQ(s.asrVirtueMethod, AsrVirtueMethod::fixedAfterDhuhr);
}

TEST_F(PrayerSettingsRepositoryTest, ValuesOfTheWrongTypeReadAsTheirDefaults) {
  const PrayerSettings s = loadWith({{"prayer.method", std::int64_t{3}},
                                     {"prayer.showCard", std::string("no")},
                                     {"prayer.clock.from", 9.5},
                                     {"prayer.voiceVolume", std::int64_t{1}},
                                     {"prayer.timeZoneId", true}});
  EXPECT_EQ(s.method.id, "tehran");
  EXPECT_TRUE(s.showCard);
  // The fraction 9.5 is not cut to 9; it counts as the wrong type and gives the default hour.
  EXPECT_EQ(s.clockFromHour, 7);
  // A whole number is accepted where a fraction is expected. The default volume is 0.8, so 1.0
  // proves that the stored 1 was read.
  EXPECT_EQ(s.voiceVolume, 1.0);
  EXPECT_EQ(s.timeZoneId, std::nullopt);
}

TEST_F(PrayerSettingsRepositoryTest, ClockDays) {
  struct Case {
    std::optional<Strings> stored;
    OrderedSet<int> expected;
  };
  const OrderedSet<int> all = {1, 2, 3, 4, 5, 6, 7};
  // A missing key and a list without one usable day both give all seven days, while a list with
  // some usable days keeps those and drops the repeated 6.
  const Case cases[] = {
      {std::nullopt, all},
      {Strings{"x", "9", "0"}, all},
      {Strings{"6", "1", "6"}, {6, 1}},
      // A stored empty choice is kept: the clock speaks on no day.
      {Strings{}, {}},
  };
  for (const Case& c : cases) {
    // The first case needs the key absent, and no case may see the days of the one before.
    store->remove("prayer.clock.days");
    if (c.stored) store->setStringList("prayer.clock.days", *c.stored);
    EXPECT_EQ(repository.load().clockWeekdays, c.expected);
  }
}

TEST_F(PrayerSettingsRepositoryTest, EmptyClockWeekdaysSurviveASaveAndLoad) {
  // Saving must write an empty list here. Removing the key instead would make the next load return
  // all seven days.
  repository.save(PrayerSettings{}.withClockWeekdays({}));
  EXPECT_EQ(store->getStringList("prayer.clock.days"), Strings{});
  EXPECT_TRUE(repository.load().clockWeekdays.empty());
}

TEST_F(PrayerSettingsRepositoryTest, ZoneIsKeptOnlyWhenTheDatabaseKnowsIt) {
  EXPECT_EQ(loadWith({{"prayer.timeZoneId", std::string(" Europe/Paris ")}}).timeZoneId, "Europe/Paris");
  const PrayerSettings unknown = loadWith({{"prayer.timeZoneId", std::string("Mars/Olympus")}});
  EXPECT_EQ(unknown.timeZoneId, std::nullopt);
  // The store still holds the unknown name at this point, so saving settings without a zone has to
  // remove the key, not just skip it.
  repository.save(unknown);
  EXPECT_FALSE(store->containsKey("prayer.timeZoneId"));
}

TEST_F(PrayerSettingsRepositoryTest, AlertsReadMemberByMember) {
  const PrayerAlert d = PrayerAlert::defaults();
  struct Case {
    const char* json;
    PrayerAlerts expected;
  };
  // In the first case 3 is not an object and "noon" is not a known time, so both are skipped,
  // while the empty object for asr gives a default alert.
  const Case cases[] = {
      {R"({"fajr": 3, "asr": {}, "noon": {}})", {{PT::asr, d}}},
      // One unreadable member costs only itself.
      {R"({"fajr": {"adhan": "yes"}, "isha": {"preStart": 10}})", {{PT::isha, d.withPreStartMinutes(10)}}},
      {R"({"fajr": {"muezzin": 1}})", {}},
      {R"([1, 2])", {}},
      {R"({"fajr": )", {}},
  };
  for (const Case& c : cases) {
    store->setString("prayer.alerts", c.json);
    EXPECT_EQ(repository.load().alerts, c.expected) << c.json;
  }
  // A value that is not text is a broken alert map, not the older layout.
  store->setInt("prayer.alerts", 4);
  // This older key would give each time a 10 minute warning if it were read, so an empty map shows
  // that the broken newer value blocks the migration.
  store->setInt("prayer.preAlertMinutes", 10);
  EXPECT_TRUE(repository.load().alerts.empty());
}

TEST_F(PrayerSettingsRepositoryTest, OlderLayoutMigratesToEveryTime) {
  const PrayerAlert d = PrayerAlert::defaults();
  struct Case {
    std::vector<std::pair<const char*, PreferenceValue>> stored;
    std::optional<PrayerAlert> everyTime;
  };
  // A case without an expected alert means nothing is migrated: 7 is not an accepted warning time,
  // while 10 and 60 are. Settings whose older key is absent keep their defaults.
  const Case cases[] = {
      {{{"prayer.preAlertMinutes", std::int64_t{10}}}, d.withPreStartMinutes(10)},
      {{{"prayer.preAlertMinutes", std::int64_t{7}}}, std::nullopt},
      {{{"prayer.adhanSound", false}}, d.withAdhan(false)},
      {{{"prayer.muezzin", std::string("serav-tulin")}, {"prayer.preAlertMinutes", std::int64_t{60}}},
       d.withMuezzinId("serav-tulin").withPreStartMinutes(60)},
  };
  for (const Case& c : cases) {
    // Clears the older keys so that cases do not mix. "prayer.alerts" is never written in this
    // test, since its presence would stop the migration.
    for (const char* key : {"prayer.preAlertMinutes", "prayer.adhanSound", "prayer.muezzin"}) store->remove(key);
    for (const auto& [key, value] : c.stored) store->set(key, value);
    const PrayerAlerts alerts = repository.load().alerts;
    if (!c.everyTime) {
      EXPECT_TRUE(alerts.empty());
      continue;
    }
    // The size is checked first because the loop below would pass on an empty map.
    ASSERT_EQ(alerts.size(), 8u);
    for (const auto& [time, alert] : alerts) EXPECT_EQ(alert, *c.everyTime) << toString(time);
  }
}

TEST_F(PrayerSettingsRepositoryTest, SaveWritesEveryKeyAndDropsTheOlderLayout) {
  for (const char* legacy : {"prayer.adhanSound", "prayer.clockWhileSilent"}) store->setBool(legacy, true);
  // The settings saved below adjust asr alone, so this stale dhuhr entry must be gone afterwards.
  store->setInt("prayer.adjust.dhuhr", 4);
  store->setStringList("prayer.notify", {"fajr"});
  PrayerSettings s = PrayerSettings{}
                         .withMethod(PrayerMethod::byId("mwl"))
                         .withTimeZoneId("Asia/Dubai")
                         .withEnabledTimes({PT::isha, PT::fajr})
                         .withAlert(PT::fajr, PrayerAlert::defaults().withPreStartMinutes(10).withPreRepeatMinutes(5).withWeekdays({6, 7, 1, 2, 3}))
                         .withClockMinutes({30, 0})
                         .withClockWeekdays({7, 6, 5, 4, 3, 2, 1});
  s.adjustments = {{PT::asr, 3}};
  repository.save(s);

  EXPECT_EQ(store->getString("prayer.method"), "mwl");
  EXPECT_EQ(store->getString("prayer.asrVirtueMethod"), "shadowTwoSevenths");
  EXPECT_EQ(store->getInt("prayer.adjust.asr"), 3);
  EXPECT_FALSE(store->containsKey("prayer.adjust.dhuhr"));
  EXPECT_EQ(store->getInt("prayer.clockShiftHours"), 0);
  EXPECT_EQ(store->getString("prayer.timeZoneId"), "Asia/Dubai");
  EXPECT_EQ(store->getStringList("prayer.enabledTimes"), (Strings{"isha", "fajr"}));
  EXPECT_EQ(store->getBool("prayer.notifications"), true);
  // The text is compared whole, so member order and the form "1.0" matter. The weekdays were given
  // as 6, 7, 1, 2, 3 and come out ascending; times without an alert of their own are left out.
  EXPECT_EQ(store->getString("prayer.alerts"),
            R"({"fajr":{"adhan":true,"muezzin":"falnor-miras","adhanVolume":1.0,"preStart":10,"preRepeat":5,"preVolume":0.8,"days":[1,2,3,6,7]}})");
  EXPECT_EQ(store->getDouble("prayer.voiceVolume"), 0.8);
  EXPECT_EQ(store->getString("prayer.clock.mode"), "off");
  EXPECT_EQ(store->getInt("prayer.clock.from"), 7);
  EXPECT_EQ(store->getInt("prayer.clock.to"), 22);
  EXPECT_EQ(store->getStringList("prayer.clock.minutes"), (Strings{"30", "0"}));
  // All seven days are stored as no key, whatever order they were given in, and a missing key
  // loads as all seven again.
  EXPECT_FALSE(store->containsKey("prayer.clock.days"));
  EXPECT_FALSE(store->containsKey("prayer.adhanSound"));
  EXPECT_FALSE(store->containsKey("prayer.clockWhileSilent"));
  EXPECT_TRUE(store->containsKey("prayer.notify"));  // read-only legacy key stays

  EXPECT_EQ(repository.load(), s);
  // "prayer.notify" still lists fajr alone, so the default times must be written out too; without
  // their key, the load would fall back to that legacy list.
  repository.save(PrayerSettings{});
  EXPECT_EQ(store->getString("prayer.alerts"), "{}");
  EXPECT_EQ(repository.load(), PrayerSettings{});
}

TEST_F(PrayerSettingsRepositoryTest, AFailedWriteStopsTheSaveAndNamesTheKey) {
  // The hook returns false to make the store's write fail.
  store->setBeforeReplaceHookForTesting([] { return false; });
  try {
    repository.save(PrayerSettings{}.withMethod(PrayerMethod::byId("isna")).withShowCard(false));
    FAIL() << "the save should have failed";
  } catch (const PrayerSettingsWriteError& e) {
    // The error names the first key that could not be written. The card setting also differs from
    // its default, so its absence below shows that the save went no further.
    EXPECT_EQ(e.key(), "prayer.method");
  }
  store->setBeforeReplaceHookForTesting({});
  EXPECT_FALSE(store->containsKey("prayer.showCard"));
}

}  // namespace
}  // namespace orvanta
