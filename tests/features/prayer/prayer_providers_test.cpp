/*
 * Runs the prayer settings controller and the providers built on it inside a container whose
 * store, clock, timers, adhan platform and device zone are replaced by local ones. A test that
 * needs providers calls start(), changes settings through the controller, then checks both the
 * provider's state and the keys in the store. A second start() builds a new container over the
 * same store, so it plays the part of an app restart. Time moves only when a test moves it, which
 * makes the midnight renewal exact to the millisecond.
 */
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTemporaryDir>

#include "core/calendar/iso_dates.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/prayer/application/prayer_providers.h"
#include "adhan_fakes.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/data/settings_keys.h"
#include "qt_app.h"

namespace orvanta {
namespace {

using namespace std::chrono;
using PT = PrayerTime;
using Strings = std::vector<std::string>;

// Waits for a task and rethrows its failure (QCoro's waitFor alone does not
// return from a task that ends in an exception).
void await(QCoro::Task<void> task) {
  std::exception_ptr error;
  // The wrapper ends normally whatever `inner` does, so waitFor returns and the failure travels
  // through `out`. The task is a by-value parameter and so lives in the coroutine frame; `out`
  // refers to a local that outlives the wait.
  QCoro::waitFor([](QCoro::Task<void> inner, std::exception_ptr& out) -> QCoro::Task<void> {
    try {
      co_await std::move(inner);
    } catch (...) {
      out = std::current_exception();
    }
  }(std::move(task), error));
  // Rethrown on the caller's stack, which is what lets a test wrap await() in EXPECT_THROW.
  if (error) std::rethrow_exception(error);
}

class PrayerProvidersTest : public ::testing::Test {
 protected:
  // The blocking wait in await() runs a Qt event loop, so the application has to exist before a
  // test body starts.
  PrayerProvidersTest() { testing::qtApp(); }

  // Replaces the container and with it all provider state; what remains is what `store`, `time`,
  // `platform` and `deviceZone` hold.
  void start(std::vector<state::Override> extra = {}) {
    std::vector<state::Override> overrides = {
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        adhanPlatformProvider.overrideWithValue(std::shared_ptr<AdhanPlatform>(platform)),
        deviceZoneLookupProvider.overrideWithValue(
            [this]() -> QCoro::Task<std::string> { co_return std::string(deviceZone); }),
    };
    for (auto& o : extra) overrides.push_back(std::move(o));
    scope = std::make_unique<state::ProviderContainer>(std::move(overrides));
  }

  // The device reports `zone` from now on; the device zone is read again.
  void setDeviceZone(std::string zone) {
    // The field has to change before refresh(), because the lookup override reads it through
    // `this` each time it runs.
    deviceZone = std::move(zone);
    await(scope->read(deviceTimeZoneProvider.notifier()).refresh());
  }

  // Fetched again at each use, since start() replaces the container that the controller comes
  // from.
  PrayerSettingsController& controller() { return scope->read(prayerSettingsProvider.notifier()); }
  PrayerSettings settings() { return scope->read(prayerSettingsProvider); }

  // Counts the times the store file is rewritten.
  int countWrites() {
    writes = 0;
    // The hook runs before the store file is replaced. Returning true lets the write go on; the
    // failed-save test returns false to make it fail.
    store->setBeforeReplaceHookForTesting([this] {
      ++writes;
      return true;
    });
    return 0;
  }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath("store.json"));
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(sys_days{2025y / 3 / 10} + 12h);
  std::shared_ptr<testing::FakeAdhanPlatform> platform = std::make_shared<testing::FakeAdhanPlatform>();
  // Refers into `platform`, so it must stay declared after it.
  const std::vector<std::string>& stopped = platform->stopped;
  std::string deviceZone = "Asia/Tehran";
  int writes = 0;
  // Declared last and therefore destroyed first, while the store, the clock and the temporary
  // folder still exist.
  std::unique_ptr<state::ProviderContainer> scope;
};

TEST_F(PrayerProvidersTest, ClockRangeMinutesAndSwitch) {
  start();
  struct Range {
    int from, to, first, last;
  };
  // The range has to span at least one hour within 0 to 23. 5 to 3 gets its end moved to 6; 23 to
  // 23 has no room above, so its start moves back to 22; -4 to 40 is clamped at both ends.
  for (const Range r : {Range{23, 23, 22, 23}, Range{5, 3, 5, 6}, Range{-4, 40, 0, 23}}) {
    await(controller().setClockRange(r.from, r.to));
    EXPECT_EQ(settings().clockFromHour, r.first);
    EXPECT_EQ(settings().clockToHour, r.last);
  }

  // Hourly mode with no stored minutes implies minute 0. Removing that one would leave an empty
  // set, which means "use the mode's own minutes".
  await(controller().update(settings().withClockMode(SpeakingClockMode::hourly)));
  await(controller().setClockMinute(0, false));
  EXPECT_EQ(settings().clockMinutes.inOrder(), std::vector<int>{0});  // the last minute stays, now explicit
  EXPECT_EQ(store->getStringList("prayer.clock.minutes"), Strings{"0"});

  // Half-hourly implies 0 and 30. Adding 15 has to write those two out first, or 15 would replace
  // them; the set keeps insertion order, hence 0, 30, 15.
  await(controller().update(settings().withClockMode(SpeakingClockMode::halfHourly).withClockMinutes({})));
  await(controller().setClockMinute(15, true));
  EXPECT_EQ(settings().clockMinutes.inOrder(), (std::vector<int>{0, 30, 15}));

  // Enabling a clock that is already on keeps its half-hourly mode. Off mode no longer implies 0
  // and 30, so they must be stored by then; enabling again picks hourly, and the stored minutes
  // still announce twice an hour.
  await(controller().update(settings().withClockMinutes({})));
  await(controller().setClockEnabled(true));
  EXPECT_EQ(settings().clockMode, SpeakingClockMode::halfHourly);
  await(controller().setClockEnabled(false));
  EXPECT_EQ(settings().clockMode, SpeakingClockMode::off);
  EXPECT_EQ(settings().clockMinutes.inOrder(), (std::vector<int>{0, 30}));
  await(controller().setClockEnabled(true));
  EXPECT_EQ(settings().clockMode, SpeakingClockMode::hourly);
  EXPECT_EQ(settings().clockMinutes.inOrder(), (std::vector<int>{0, 30}));
  EXPECT_EQ(store->getString("prayer.clock.mode"), "hourly");
}

TEST_F(PrayerProvidersTest, SettersClampAndValidate) {
  start();
  await(controller().setVoiceVolume(0));
  EXPECT_EQ(settings().voiceVolume, 0.1);
  await(controller().setClockShift(-7));
  EXPECT_EQ(settings().clockShiftHours, -1);
  await(controller().setTimeZone(" Europe/Berlin "));
  EXPECT_EQ(settings().timeZoneId, "Europe/Berlin");
  EXPECT_EQ(store->getString("prayer.timeZoneId"), "Europe/Berlin");
  // An unknown zone clears the earlier choice instead of keeping Berlin, and its key is removed
  // rather than stored empty.
  await(controller().setTimeZone("Nowhere/Land"));
  EXPECT_EQ(settings().timeZoneId, std::nullopt);
  EXPECT_FALSE(store->containsKey("prayer.timeZoneId"));

  // Weekdays run from 1 to 7, so 0 and 8 are both dropped and nothing is left.
  await(controller().setClockWeekdays({0, 8}));
  EXPECT_TRUE(settings().clockWeekdays.empty());
  // The empty choice is still empty after a restart.
  start();
  EXPECT_TRUE(settings().clockWeekdays.empty());
}

TEST_F(PrayerProvidersTest, TimeSwitchSavesOnlyChangesButAlwaysStopsWhenDisabling) {
  start();
  await(controller().setTimeEnabled(PT::isha, true));
  EXPECT_EQ(settings().enabledTimes.inOrder(), (std::vector<PT>{PT::fajr, PT::dhuhr, PT::maghrib, PT::isha}));
  // Counting starts after the first save, so only the calls below are measured.
  countWrites();
  await(controller().setTimeEnabled(PT::isha, true));
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(stopped.empty());

  // Asr was not enabled, so there is nothing to save, yet the stop still goes to the platform: it
  // must not depend on the set having changed.
  await(controller().setTimeEnabled(PT::asr, false));
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(stopped, std::vector<std::string>{"asr"});
  await(controller().setTimeEnabled(PT::fajr, false));
  EXPECT_EQ(stopped, (std::vector<std::string>{"asr", "fajr"}));
  EXPECT_EQ(store->getStringList("prayer.enabledTimes"), (Strings{"dhuhr", "maghrib", "isha"}));
}

TEST_F(PrayerProvidersTest, AFailedSaveIsReportedAndTheNextChangeSavesEverything) {
  start();
  store->setBeforeReplaceHookForTesting([] { return false; });
  EXPECT_THROW(await(controller().setMethod(PrayerMethod::byId("karachi"))), PrayerSettingsWriteError);
  EXPECT_EQ(settings().method.id, "karachi");  // watchers already have the new value

  store->setBeforeReplaceHookForTesting({});
  // This changes another field, yet the method must reach the store too. A save that wrote only
  // the changed key would lose "karachi" at the restart below.
  await(controller().setShowCard(false));
  EXPECT_EQ(store->getString("prayer.method"), "karachi");
  EXPECT_EQ(store->getBool("prayer.showCard"), false);
  start();
  EXPECT_EQ(settings(), PrayerSettings{}.withMethod(PrayerMethod::byId("karachi")).withShowCard(false));
}

TEST_F(PrayerProvidersTest, EffectiveSettingsTakeTheOfficialShiftAndAlwaysAZone) {
  start({feedClockShiftHoursProvider.overrideWithValue(std::optional<int>(1))});
  EXPECT_EQ(scope->read(effectivePrayerSettingsProvider).clockShiftHours, 1);
  EXPECT_EQ(scope->read(effectivePrayerSettingsProvider).timeZoneId, "Asia/Tehran");

  // A name that is no known zone leaves Asia/Tehran in effect, while a valid one is taken over.
  setDeviceZone("Mars/Olympus");
  EXPECT_EQ(scope->read(effectivePrayerSettingsProvider).timeZoneId, "Asia/Tehran");
  setDeviceZone("Europe/Rome");
  EXPECT_EQ(scope->read(effectivePrayerSettingsProvider).timeZoneId, "Europe/Rome");

  // A stored zone wins, and the device zone is then not watched at all.
  await(controller().setTimeZone("Asia/Kabul"));
  int builds = 0;
  EXPECT_EQ(scope->read(effectivePrayerSettingsProvider).timeZoneId, "Asia/Kabul");
  // The listener counts changes after the read above; a count of 0 shows that the new device zone
  // caused no change.
  auto sub = scope->listen(effectivePrayerSettingsProvider, [&](const PrayerSettings&) { ++builds; });
  setDeviceZone("Europe/Oslo");
  EXPECT_EQ(scope->read(effectivePrayerSettingsProvider).timeZoneId, "Asia/Kabul");
  EXPECT_EQ(builds, 0);

  // Written straight to the store, past the settings controller, so a new container is needed to
  // read it. The feed's 1 is then ignored and the user's own shift, still 0, applies.
  ASSERT_TRUE(store->setBool(settings_keys::autoReceiveOfficialCalendar, false));
  start({feedClockShiftHoursProvider.overrideWithValue(std::optional<int>(1))});
  EXPECT_EQ(scope->read(effectivePrayerSettingsProvider).clockShiftHours, 0);
}

TEST_F(PrayerProvidersTest, RamadanFollowsTheConverterElseTheTabularCalendar) {
  // Find a day that the official table puts in Ramadan and the tabular calendar does not.
  const CalendarConverter official(HijriMonthTable::iranOfficial());
  const CalendarConverter tabular(HijriMonthTable::empty());
  std::optional<IsoDay> day;
  for (IsoDay d = IsoDates::of(2015, 1, 1); d < IsoDates::of(2026, 1, 1) && !day; d += days{1}) {
    if (official.fromIsoDate(d, CalendarSystem::hijri).date.month() == 9 &&
        tabular.fromIsoDate(d, CalendarSystem::hijri).date.month() != 9) {
      day = d;
    }
  }
  // Fatal, because `day` is dereferenced below.
  ASSERT_TRUE(day) << "no day where the tables disagree";
  const WeatherLocation mecca{"Mecca", 21.4225, 39.8262, "Asia/Riyadh"};
  const PrayerSettings s = PrayerSettings{}.withMethod(PrayerMethod::byId("ummAlQura"));
  const auto ishaDelay = [](const PrayerTimesDay& d) { return *d[PT::isha] - *d[PT::maghrib]; };
  // This method sets Isha a fixed time after Maghrib: 120 minutes in Ramadan, 90 otherwise. The
  // day is in Ramadan only by the official table, so the null converter, which falls back to the
  // tabular calendar, gives 90.
  EXPECT_EQ(ishaDelay(computePrayerDay(*day, mecca, s, &official)), minutes{120});
  EXPECT_EQ(ishaDelay(computePrayerDay(*day, mecca, s, nullptr)), minutes{90});
}

TEST_F(PrayerProvidersTest, TodaysTimesFollowThePlacesDayAndRenewAfterItsMidnight) {
  // 03:00 UTC on 10 March is still 9 March in New York (UTC-5 until the 9th's change: UTC-4).
  time->setNow(sys_days{2025y / 3 / 10} + 3h);
  start();
  scope->read(weather::weatherLocationProvider.notifier())
      .select({"New York", 40.71, -74.01, "America/New_York"});
  // The settings' zone is for display only.
  await(controller().setTimeZone("Asia/Tokyo"));

  std::vector<int> days;
  auto sub = scope->listen(todayPrayerTimesProvider, [&](const PrayerTimesDay& d) { days.push_back(d.day); });
  EXPECT_EQ(scope->read(todayPrayerTimesProvider).day, 9);

  // New York's next midnight is 04:00 UTC; the renewal comes one second later.
  time->advance(hours{1});
  EXPECT_EQ(scope->read(todayPrayerTimesProvider).day, 9);
  // 04:00:00.999 is 1 ms short of the renewal; 2 ms more reach 04:00:01.001, just past it.
  time->advance(milliseconds{999});
  EXPECT_TRUE(days.empty());
  time->advance(milliseconds{2});
  EXPECT_EQ(days, std::vector<int>{10});
  EXPECT_EQ(scope->read(todayPrayerTimesProvider),
            computePrayerDay(IsoDates::of(2025, 3, 10), {"", 40.71, -74.01, ""}, scope->read(effectivePrayerSettingsProvider),
                             nullptr));
  // And again a day later, armed by the rebuild.
  time->advance(hours{24});
  EXPECT_EQ(days, (std::vector<int>{10, 11}));
}

TEST_F(PrayerProvidersTest, TimelineListsThreeDaysInMinuteOrder) {
  start();
  await(controller().setMethod(PrayerMethod::byId("mwl")));
  auto sub = scope->listen(prayerTimelineProvider, [](const auto&) {});
  const auto timeline = scope->read(prayerTimelineProvider);
  // Three days of eight times each. Fatal, since the loop below relies on the list's size.
  ASSERT_EQ(timeline.size(), 24u);
  EXPECT_TRUE(std::is_sorted(timeline.begin(), timeline.end(), [](auto& a, auto& b) { return a.at < b.at; }));
  EXPECT_EQ(std::count_if(timeline.begin(), timeline.end(), [](auto& e) { return e.isToday; }), 8);
  for (std::size_t i = 0; i + 1 < timeline.size(); ++i) {
    // Sunset and Maghrib may share a minute, where sorting by time alone leaves their order open;
    // sunset has to come first.
    if (timeline[i].prayer == PT::sunset) {
      EXPECT_EQ(timeline[i + 1].prayer, PT::maghrib);
      EXPECT_LE(timeline[i].at, timeline[i + 1].at);
    }
    EXPECT_EQ(timeline[i].at.time_since_epoch() % minutes{1}, microseconds{0});
  }
}

}  // namespace
}  // namespace orvanta
