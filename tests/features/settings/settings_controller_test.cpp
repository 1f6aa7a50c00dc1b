/*
 * Drives the settings controller through a provider scope and checks both ends of a change: the
 * state that listeners see and the keys that reach the store. The state changes even when a write
 * fails; the setter then returns false and the repository reports it. Plain settings are saved
 * together as ten keys, while the Hijri correction has a key of its own and is tied to the current
 * lunar month. The tests prepare the store before the scope builds the controller, because that is
 * when the settings are loaded.
 */
#include "features/settings/application/settings_controller.h"

#include <limits>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "core/state/state.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/settings/data/settings_keys.h"
#include "features/settings/data/settings_repository_provider.h"
#include "memory_settings_store.h"

namespace orvanta {
namespace {

using testing::MemorySettingsStore;
using Strings = std::vector<std::string>;

// Ramadan 1447: month index 1447 × 12 + 9 − 13 = 17360.
constexpr HijriYearMonth kRamadan1447{1447, 9};

class SettingsControllerTest : public ::testing::Test {
 protected:
  // The fixed month keeps the tests independent of today's date. Only event names are collected
  // here; the repository tests look at the details.
  std::unique_ptr<state::ProviderContainer> makeScope() {
    auto repository = std::make_shared<SettingsRepository>(
        store, [this](const std::string& event, const std::string&) { reports.push_back(event); });
    return std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        settingsRepositoryProvider.overrideWithValue(repository),
        currentHijriMonthProvider.overrideWithValue(kRamadan1447),
    });
  }

  // Builds the controller and counts its notifications from then on.
  SettingsController& start() {
    scope = makeScope();
    subscription = scope->listen(settingsControllerProvider,
                                 [this](const AppSettings*, const AppSettings&) { ++notifications; });
    // Building the controller can itself write, as when it stores an offset of earlier versions,
    // so the count starts again here.
    store->writes = 0;
    return scope->read(settingsControllerProvider.notifier());
  }

  AppSettings current() { return scope->read(settingsControllerProvider); }

  // The store and the reports are declared before the scope and so outlive it; the repository that
  // the scope holds refers to both.
  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  std::vector<std::string> reports;
  std::unique_ptr<state::ProviderContainer> scope;
  // Declared after the scope, so it is destroyed before the scope it listens to.
  state::Subscription subscription;
  int notifications = 0;
};

TEST_F(SettingsControllerTest, StartsFromTheStore) {
  store->values[std::string(settings_keys::theme)] = std::string("dark");
  store->values[std::string(settings_keys::hijriMonthOffset)] = Strings{"17352", "2"};
  start();
  EXPECT_EQ(current().theme(), ThemePreference::dark);
  EXPECT_EQ(current().hijriDayOffset(), 2);
  EXPECT_EQ(current().hijriOffsetMonthIndex(), 17352);  // an earlier month stays as stored
  EXPECT_EQ(store->writes, 0);
}

TEST_F(SettingsControllerTest, AChangeNotifiesAtOnceAndWritesTheTenPlainKeys) {
  SettingsController& controller = start();
  EXPECT_TRUE(controller.setLanguage(AppLanguage::english));
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(current().language(), AppLanguage::english);
  // Only the language changed, yet the whole plain set is rewritten. The correction's pair is not
  // part of it.
  EXPECT_EQ(store->writes, 10);
  EXPECT_EQ(store->getString(settings_keys::language), "en");
  EXPECT_FALSE(store->containsKey(settings_keys::hijriMonthOffset));
}

TEST_F(SettingsControllerTest, AnEqualValueWritesNothingAndNotifiesNobody) {
  SettingsController& controller = start();
  // The values equal the defaults that an empty store loads. True means that no write failed, not
  // that something was written.
  EXPECT_TRUE(controller.setLanguage(AppLanguage::persian));
  EXPECT_TRUE(controller.setTheme(ThemePreference::system));
  EXPECT_TRUE(controller.setHijriDayOffset(std::nullopt));
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(store->writes, 0);
}

TEST_F(SettingsControllerTest, ScalesAreStoredClampedAndAClampedRepeatWritesNothing) {
  SettingsController& controller = start();
  controller.setTextScale(2.0);
  EXPECT_EQ(store->getDouble(settings_keys::textScale), 1.6);
  store->writes = 0;
  // 1.7 is clamped to 1.6, the value already set. The comparison comes after the clamping, so this
  // is no change.
  controller.setTextScale(1.7);
  EXPECT_EQ(store->writes, 0);
  EXPECT_EQ(notifications, 1);

  controller.setDayNumberScale(0.1);
  controller.setPrayerTimeScale(std::numeric_limits<double>::infinity());
  EXPECT_EQ(current().dayNumberScale(), 0.85);
  EXPECT_EQ(current().prayerTimeScale(), 1.0);
}

TEST_F(SettingsControllerTest, HijriCorrectionIsBoundToTodaysLunarMonth) {
  SettingsController& controller = start();
  // Only the offset is passed in; the controller adds the month from the overridden provider. The
  // pair is stored as text, month index first.
  EXPECT_TRUE(controller.setHijriDayOffset(2));
  EXPECT_EQ(current().hijriDayOffset(), 2);
  EXPECT_EQ(current().hijriOffsetMonthIndex(), 17360);
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (Strings{"17360", "2"}));
  EXPECT_FALSE(store->containsKey(settings_keys::language));  // only the pair is written

  controller.setHijriDayOffset(5);
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (Strings{"17360", "3"}));
  controller.setHijriDayOffset(-9);
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (Strings{"17360", "-3"}));

  // The automatic choice clears both halves.
  controller.setHijriDayOffset(std::nullopt);
  EXPECT_EQ(current().hijriDayOffset(), std::nullopt);
  EXPECT_EQ(current().hijriOffsetMonthIndex(), std::nullopt);
  // The key stays, with an empty list, instead of being removed: while it exists, loading does not
  // fall back to the earlier key.
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), Strings{});
}

TEST_F(SettingsControllerTest, ChoosingTheSameOffsetInANewMonthRebindsIt) {
  store->values[std::string(settings_keys::hijriMonthOffset)] = Strings{"17359", "1"};
  SettingsController& controller = start();
  // The offset is already 1, but for month 17359. If the check for equal values looked at the
  // offset alone, nothing would be written and the correction would stay with the past month.
  EXPECT_TRUE(controller.setHijriDayOffset(1));
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (Strings{"17360", "1"}));
}

TEST_F(SettingsControllerTest, AnOffsetOfEarlierVersionsIsBoundAndStoredOnFirstStart) {
  store->values[std::string(settings_keys::legacyHijriDayOffset)] = std::int64_t{1};
  scope = makeScope();
  // Reading the provider is enough to move the old offset: it is loaded without a month, bound to
  // 17360, written as a pair, and the earlier key is removed. No setter is called.
  const AppSettings settings = scope->read(settingsControllerProvider);
  EXPECT_EQ(settings.hijriDayOffset(), 1);
  EXPECT_EQ(settings.hijriOffsetMonthIndex(), 17360);
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (Strings{"17360", "1"}));
  EXPECT_FALSE(store->containsKey(settings_keys::legacyHijriDayOffset));
}

TEST_F(SettingsControllerTest, AFailedWriteKeepsTheNewStateAndIsReported) {
  store->failingKeys.insert(std::string(settings_keys::palette));
  SettingsController& controller = start();
  // False reports the failed write; the new palette is not rolled back, so the screen and the
  // store can differ until a later save succeeds.
  EXPECT_FALSE(controller.setPalette(AppPaletteId::lapis));
  EXPECT_EQ(current().palette(), AppPaletteId::lapis);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{SettingsRepository::kSaveFailedEvent}));
  // The other nine keys were written all the same.
  EXPECT_EQ(store->getString(settings_keys::language), "fa");

  // The assignment replaces the set, so the palette can be written again and only the pair fails.
  store->failingKeys = {std::string(settings_keys::hijriMonthOffset)};
  EXPECT_FALSE(controller.setHijriDayOffset(1));
  EXPECT_EQ(current().hijriDayOffset(), 1);
  EXPECT_EQ(reports.back(), SettingsRepository::kHijriOffsetSaveFailedEvent);
}

TEST_F(SettingsControllerTest, SuccessiveChangesLeaveTheLastStateStored) {
  SettingsController& controller = start();
  controller.setTheme(ThemePreference::dark);
  controller.setPalette(AppPaletteId::ocean);
  controller.setShowOtherCalendars(false);
  controller.setShowMoonInScorpio(false);
  controller.setAutoReceiveOfficialCalendar(false);
  controller.setPrimaryCalendar(CalendarSystem::hijri);
  // Each of the six calls moves a setting away from its default, so each notifies once.
  EXPECT_EQ(notifications, 6);
  // A second repository over the same store shows what a new run would load.
  const AppSettings reloaded = SettingsRepository(store).load();
  EXPECT_EQ(reloaded, current());
  EXPECT_EQ(reloaded.primaryCalendar(), CalendarSystem::hijri);
  EXPECT_FALSE(reloaded.autoReceiveOfficialCalendar());
}

TEST_F(SettingsControllerTest, LivesForTheRunAndRereadsTheStoreWhenInvalidated) {
  // QCoreApplication keeps references to argc and argv, so they are declared first and outlive it.
  // The application object is here for processEvents() below.
  int argc = 1;
  char name[] = "settings_controller_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  SettingsController& controller = start();
  controller.setTheme(ThemePreference::light);
  subscription.close();
  // Gives any disposal that was put off to the event loop the chance to run before the check.
  QCoreApplication::processEvents();  // no listener left, yet never disposed
  EXPECT_TRUE(scope->exists(settingsControllerProvider));
  EXPECT_EQ(current().theme(), ThemePreference::light);

  // A restore rewrites the store and invalidates the provider.
  store->values[std::string(settings_keys::theme)] = std::string("dark");
  // The provider keeps its state and does not watch the store; without this call the theme would
  // still be light.
  scope->invalidate(settingsControllerProvider);
  EXPECT_EQ(current().theme(), ThemePreference::dark);
}

}  // namespace
}  // namespace orvanta
