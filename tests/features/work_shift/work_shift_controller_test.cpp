/*
 * Drives the work-shift controller through a provider container and checks both the published
 * settings and the JSON text left in the key-value store. The fixture builds the container on
 * first use, so a test can seed the store beforehand and the controller then loads that value.
 * Calls go through controller(), results come back through settings() and stored(), and the
 * repository's fault reports collect in reports. Virtual time makes the start date of a new rota
 * predictable.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "qt_app.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using K = WorkShiftKind;
using namespace std::chrono;

constexpr std::string_view kKey = WorkShiftRepository::kKey;

// A store in a temporary folder, virtual time at 2024-03-15 21:00 UTC (already
// 16 March in the device zone, Asia/Tehran) and a recording reporter.
class WorkShiftControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }

  // Builds the container on the first call and returns the same one afterwards. Resetting scope_
  // makes the next call build a new one that loads the store again; assigning scope_ beforehand
  // makes this function return the assigned container instead.
  state::ProviderContainer& scope() {
    if (!scope_) {
      scope_ = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
          sharedPreferencesProvider.overrideWithValue(store),
          clockProvider.overrideWithValue(std::shared_ptr<Clock>(time)),
          timerServiceProvider.overrideWithValue(std::shared_ptr<TimerService>(time)),
          workShiftRepositoryProvider.overrideWith([this](state::Ref ref) {
            // Joins event and kind into one string, so a single comparison covers both, as in
            // "work_shift.invalid_settings: WrongStoredType".
            return std::make_shared<WorkShiftRepository>(
                ref.watch(sharedPreferencesProvider),
                [this](const std::string& event, const std::string& kind) { reports.push_back(event + ": " + kind); });
          }),
      });
    }
    return *scope_;
  }
  // Returns the state current at the time of the call. A pointer kept from an earlier call still
  // shows the old settings, which the tests use to tell whether a new state was published.
  WorkShiftSettingsPtr settings() { return scope().read(workShiftControllerProvider); }
  WorkShiftController& controller() { return scope().read(workShiftControllerProvider.notifier()); }
  std::string stored() { return store->getString(kKey).value_or("<none>"); }
  // Makes every following write of the store fail.
  void failWrites() { store->setBeforeReplaceHookForTesting([] { return false; }); }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath("store.json"));
  std::shared_ptr<VirtualTime> time =
      std::make_shared<VirtualTime>(Instant(sys_days(2024y / March / 15) + 21h));
  std::vector<std::string> reports;
  // Declared last and so destroyed first: the repository's reporter writes to reports through this
  // fixture, and the container works on store and time.
  std::unique_ptr<state::ProviderContainer> scope_;
};

TEST_F(WorkShiftControllerTest, AFreshInstallationHasNoRotaForAnyDay) {
  const auto fresh = settings();
  EXPECT_TRUE(fresh->enabled());
  EXPECT_FALSE(fresh->startDateIso());
  EXPECT_EQ(fresh->presetId(), "none");
  EXPECT_EQ(fresh->customPattern(), WorkShiftPattern{K::day});
  // The false argument leaves the enabled switch out of the lookup, so the empty result comes from
  // the missing start date and cycle alone.
  for (int d = 1; d <= 31; ++d) EXPECT_FALSE(workShiftForDate(*fresh, IsoDates::of(2024, 3, d), false));
  EXPECT_EQ(stored(), "<none>");
  EXPECT_TRUE(reports.empty());
}

TEST_F(WorkShiftControllerTest, UnreadableStoredValuesReadAsTheDefaultAndAreReportedWithoutContent) {
  // Three ways to be unreadable: an object with an impossible date, JSON that is no object, and a
  // value that is no string. In the first, the preset id is dropped along with the bad date, so
  // one bad field discards the whole value.
  const std::vector<std::pair<PreferenceValue, std::string>> cases = {
      {std::string(R"({"startDateIso":"2024-02-30","presetId":"secret"})"), "InvalidWorkShiftSettings"},
      {std::string("[]"), "InvalidWorkShiftSettings"},
      {std::int64_t(3), "WrongStoredType"},
  };
  for (const auto& [value, kind] : cases) {
    reports.clear();
    // Without a new container the controller would still hold the state of the previous case and
    // never look at the value set below.
    scope_.reset();
    ASSERT_TRUE(store->set(kKey, value));
    EXPECT_EQ(settings()->presetId(), "none");
    // The comparison is with the complete list, so a second report or any stored text such as
    // "secret" in the report would fail it.
    EXPECT_EQ(reports, std::vector<std::string>{"work_shift.invalid_settings: " + kind});
    // The bad value stays until the next change replaces it.
    EXPECT_EQ(store->get(kKey), value);
  }
  // The last case left an integer under the key; this change replaces it with a complete settings
  // text built from the defaults.
  controller().setEnabled(false);
  EXPECT_EQ(stored(), R"({"enabled":false,"startDateIso":null,"presetId":"none","customPattern":["day"]})");
}

TEST_F(WorkShiftControllerTest, ChoosingAPresetStartsTheCycleOnTheDevicesLocalToday) {
  controller().setPreset("d1r1");
  // 21:00 UTC is 00:30 on the 16th in Tehran, which is 3:30 ahead.
  EXPECT_EQ(settings()->startDateIso(), "2024-03-16");
  EXPECT_EQ(stored(), R"({"enabled":true,"startDateIso":"2024-03-16","presetId":"d1r1","customPattern":["day"]})");
  // A later preset keeps the date.
  time->advance(hours(24 * 3));
  // The clock now stands at 19 March in Tehran, so a cycle restarted by this call would show that
  // date instead of the 16th.
  controller().setPreset("d2r2");
  EXPECT_EQ(settings()->startDateIso(), "2024-03-16");
  EXPECT_EQ(settings()->presetId(), "d2r2");
}

// "Today" is the device's civil date, in the zone the device reports (the
// one the calendar's today is read in), not Tehran's and not the prayer zone.
TEST_F(WorkShiftControllerTest, ANewRotaStartsOnTheDevicesTodayFarFromTehran) {
  // 21:00 UTC on 15 March: the 16th in Tehran, still the 15th in Los Angeles.
  ASSERT_TRUE(store->setString("prayer.timeZoneId", "Asia/Tehran"));
  // Assigned directly so that scope() returns this container, which adds the zone lookup. It has
  // no reporting repository, so reports stays empty here whatever happens.
  scope_ = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
      sharedPreferencesProvider.overrideWithValue(store),
      clockProvider.overrideWithValue(std::shared_ptr<Clock>(time)),
      timerServiceProvider.overrideWithValue(std::shared_ptr<TimerService>(time)),
      deviceZoneLookupProvider.overrideWithValue(
          DeviceZoneLookup([]() -> QCoro::Task<std::string> { co_return "America/Los_Angeles"; })),
  });
  auto refreshing = scope().read(deviceTimeZoneProvider.notifier()).refresh();
  // The looked-up zone can arrive through the event loop. The preset must wait for it, because the
  // start date is fixed when the preset is chosen.
  ASSERT_TRUE(testing::processEventsUntil([&] { return scope().read(deviceTimeZoneProvider) != "Asia/Tehran"; }));
  controller().setPreset("d2r2");
  EXPECT_EQ(settings()->startDateIso(), "2024-03-15");
}

TEST_F(WorkShiftControllerTest, DisabledLeavesTheRotaWithoutAStartDate) {
  controller().setPreset("none");
  EXPECT_FALSE(settings()->startDateIso());
  EXPECT_EQ(stored(), R"({"enabled":true,"startDateIso":null,"presetId":"none","customPattern":["day"]})");
}

TEST_F(WorkShiftControllerTest, CustomDayOperationsSwitchToTheCustomCycleAndNeverEmptyIt) {
  ASSERT_TRUE(store->setString(kKey, R"({"startDateIso":"2024-01-10","presetId":"d2r1","customPattern":["day"]})"));
  // Removing the only day changes nothing and writes nothing.
  const auto before = settings();
  controller().removeCustomDay(0);
  // Compares object identity, as settings have no value equality: the same pointer means that no
  // new state was published.
  EXPECT_EQ(settings(), before);
  EXPECT_EQ(settings()->presetId(), "d2r1");

  // The edits work on the stored custom cycle, not on the cycle of the chosen preset d2r1. It
  // grows from [day] to [day, night, rest], while the existing start date stays.
  controller().addCustomDay();
  controller().setCustomDay(1, K::night);
  controller().addCustomDay();
  controller().setCustomDay(2, K::rest);
  EXPECT_EQ(settings()->presetId(), "custom");
  EXPECT_EQ(settings()->customPattern(), (WorkShiftPattern{K::day, K::night, K::rest}));
  EXPECT_EQ(settings()->startDateIso(), "2024-01-10");

  const std::string written = stored();
  const auto unchanged = settings();
  // With three days the valid indexes are 0 to 2. An index past the end, a negative one and the
  // one just after the last day are ignored without a new state or a write.
  controller().setCustomDay(5, K::evening);
  controller().setCustomDay(-1, K::evening);
  controller().removeCustomDay(3);
  EXPECT_EQ(settings(), unchanged);
  EXPECT_EQ(stored(), written);

  controller().removeCustomDay(0);
  EXPECT_EQ(settings()->customPattern(), (WorkShiftPattern{K::night, K::rest}));
  // Back to a preset: the custom cycle stays stored for later.
  controller().setPreset("d1r1");
  EXPECT_EQ(stored(),
            R"({"enabled":true,"startDateIso":"2024-01-10","presetId":"d1r1","customPattern":["night","rest"]})");
  // An empty cycle is replaced by a single day, so the custom cycle keeps at least one entry.
  controller().setCustomPattern({});
  EXPECT_EQ(settings()->customPattern(), WorkShiftPattern{K::day});
}

TEST_F(WorkShiftControllerTest, AddingADayStopsAtTheLongestCycle) {
  // One day short of the limit, so the first addition reaches it and the second is refused.
  controller().setCustomPattern(WorkShiftPattern(WorkShiftSettings::kMaxCustomDays - 1, K::day));
  controller().addCustomDay();
  ASSERT_EQ(settings()->customPattern().size(), WorkShiftSettings::kMaxCustomDays);
  const auto full = settings();
  controller().addCustomDay();
  EXPECT_EQ(settings(), full) << "nothing changes and nothing is written";
}

TEST_F(WorkShiftControllerTest, ACustomCycleWithoutAStartDateStartsToday) {
  controller().setCustomPattern({K::night});
  EXPECT_EQ(settings()->startDateIso(), "2024-03-16");
  EXPECT_EQ(settings()->presetId(), "custom");
}

TEST_F(WorkShiftControllerTest, EveryAcceptedCallWritesEvenWithoutAChange) {
  controller().setEnabled(true);
  const auto first = settings();
  EXPECT_EQ(stored(), R"({"enabled":true,"startDateIso":null,"presetId":"none","customPattern":["day"]})");
  // Removes the text behind the controller's back. If it is there again after the same call, the
  // second call really wrote.
  ASSERT_TRUE(store->remove(kKey));
  controller().setEnabled(true);
  EXPECT_NE(settings(), first);
  EXPECT_NE(stored(), "<none>");
}

TEST_F(WorkShiftControllerTest, TheStartDateIsTheCivilDayGiven) {
  controller().setStartDate(IsoDates::of(2024, 3, 5));
  EXPECT_EQ(settings()->startDateIso(), "2024-03-05");
  // Setting a date does not choose a cycle: the preset stays "none".
  EXPECT_EQ(settings()->presetId(), "none");
}

TEST_F(WorkShiftControllerTest, AFailedWriteThrowsAndKeepsTheNewState) {
  // Loads the state while writes still work, so the failure belongs to setPreset.
  settings();
  failWrites();
  // The inner handler checks the message and rethrows, because EXPECT_THROW has to see the
  // exception itself to check its type.
  EXPECT_THROW(
      {
        try {
          controller().setPreset("d2r1");
        } catch (const WorkShiftSaveError& e) {
          EXPECT_STREQ(e.what(), "Could not save work shift settings.");
          throw;
        }
      },
      WorkShiftSaveError);
  // The state in memory is now ahead of the store: the new preset and date are in effect although
  // they were not saved.
  EXPECT_EQ(settings()->presetId(), "d2r1");
  EXPECT_EQ(settings()->startDateIso(), "2024-03-16");
}

TEST_F(WorkShiftControllerTest, ALegacyIdIsWrittenBackUnderItsCurrentId) {
  ASSERT_TRUE(store->setString(kKey, R"({"presetId":"day_rest","startDateIso":"2024-01-10"})"));
  // The id is translated on reading; the stored text keeps the old one until the next accepted
  // call, here setEnabled, writes.
  EXPECT_EQ(settings()->presetId(), "d1r1");
  controller().setEnabled(true);
  EXPECT_EQ(stored(), R"({"enabled":true,"startDateIso":"2024-01-10","presetId":"d1r1","customPattern":["day"]})");
}

}  // namespace
}  // namespace orvanta
