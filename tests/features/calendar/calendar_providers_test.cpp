/*
 * Runs the calendar providers in a container whose preferences, clock, timers and bundled
 * occasions are replaced by local ones. A test sets the Tehran time and any stored settings first,
 * then calls start(), then reads providers or drives their notifiers. The clock and the timer
 * service are the same VirtualTime, so advancing it moves the time and lets the periodic checks
 * run, which is how midnight is crossed without waiting.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/qt_app.h"
#include "core/storage/key_value_store.h"
#include "core/time/virtual_time.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_zones.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/data/settings_keys.h"

namespace orvanta {
namespace {

class CalendarProvidersTest : public ::testing::Test {
 protected:
  // Time zones are loaded here because setTehran converts through the zone name before start() has
  // built anything.
  CalendarProvidersTest() {
    testing::qtApp();
    TimeZones::load();
  }

  // Local Tehran time of the virtual clock.
  void setTehran(IsoDay day, int hour, int minute) { time_->setNow(ZonedTimes::toUtc(day, hour, minute, "Asia/Tehran")); }

  // Called after the clock and store are prepared, so that providers see those values on their
  // first read. The occasions path names a file that is not created in the temporary directory,
  // which keeps bundled occasions out of the results.
  void start() {
    scope_ = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store_),
        clockProvider.overrideWithValue(time_),
        timerServiceProvider.overrideWithValue(time_),
        bundledOccasionsProvider.overrideWithValue(BundledOccasions(dir_.filePath("none"))),
    });
  }

  // The order of these members matters: store_ takes its path from dir_ during initialisation, and
  // destruction runs backwards, so the container goes first and the directory last.
  QTemporaryDir dir_;
  std::shared_ptr<KeyValueStore> store_ = KeyValueStore::load(dir_.filePath("store.json"));
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  std::unique_ptr<state::ProviderContainer> scope_;
};

TEST_F(CalendarProvidersTest, TodayChangesOnTheFirstCheckAfterMidnight) {
  setTehran(IsoDates::of(2025, 4, 30), 23, 59);
  start();
  std::vector<IsoDay> seen;
  // Listening does not report the current value; seen stays empty until the day changes.
  auto sub = scope_->listen(todayProvider, [&](const IsoDay& d) { seen.push_back(d); });
  EXPECT_EQ(scope_->read(todayProvider), IsoDates::of(2025, 4, 30));
  time_->advance(std::chrono::seconds(30));
  EXPECT_TRUE(seen.empty());
  // 23:59:00 plus 30 and 60 seconds is 00:00:30 on 1 May, and the change is reported once.
  time_->advance(std::chrono::seconds(60));
  EXPECT_EQ(seen, std::vector<IsoDay>{IsoDates::of(2025, 5, 1)});
}

TEST_F(CalendarProvidersTest, WithoutAFeedTheConverterFollowsTheTable) {
  setTehran(IsoDates::of(2025, 4, 30), 12, 0);
  start();
  EXPECT_EQ(scope_->read(effectiveHijriDayOffsetProvider), 0);
  EXPECT_TRUE(scope_->read(serverHijriMonthOffsetsProvider).empty());
  EXPECT_FALSE(scope_->read(calendarConverterProvider).manualMonthIndex());
  EXPECT_EQ(resolveClockShiftHours(true, 0, std::nullopt), 0);
  // A shift of -2 comes out as -1, while no value at all beside a zero gives 0.
  EXPECT_EQ(resolveClockShiftHours(true, 0, -2), -1);
  EXPECT_EQ(resolveClockShiftHours(false, 3, 1), 1);
}

TEST_F(CalendarProvidersTest, TheManualCorrectionAppliesOnlyWithoutTheAutomaticCalendar) {
  setTehran(IsoDates::of(2025, 4, 30), 12, 0);
  // Months are counted from zero at month 1 of year 1: (1446 - 1) * 12 + (11 - 1) = 17350.
  const int monthIndex = 1446 * 12 + 11 - 13;
  ASSERT_TRUE(store_->setBool(settings_keys::autoReceiveOfficialCalendar, true));
  // The correction is stored as a pair of strings, the month index and its offset in days.
  ASSERT_TRUE(store_->setStringList(settings_keys::hijriMonthOffset, {std::to_string(monthIndex), "1"}));
  start();
  EXPECT_FALSE(scope_->read(calendarConverterProvider).manualMonthIndex());
  EXPECT_TRUE(scope_->read(effectiveHijriMonthOffsetsProvider).empty());
  // Changing the setting through its notifier is enough: the same container then gives the
  // converter and the offsets the stored pair that was ignored until now.
  scope_->read(settingsControllerProvider.notifier()).setAutoReceiveOfficialCalendar(false);
  EXPECT_EQ(scope_->read(calendarConverterProvider).manualMonthIndex(), monthIndex);
  EXPECT_EQ(scope_->read(effectiveHijriMonthOffsetsProvider).offsetFor(1446, 11), 1);
}

TEST_F(CalendarProvidersTest, PagingStaysWithinTheShownMonthsAndFollowsMidnight) {
  setTehran(IsoDates::of(2025, 4, 20), 23, 59);  // 31 Farvardin 1404
  start();
  auto& month = scope_->read(displayedMonthProvider.notifier());
  EXPECT_EQ(scope_->read(displayedMonthProvider), (DisplayedMonth{CalendarSystem::persian, 1404, 1}));
  // Paging back from month 1 crosses into month 12 of the year before.
  month.previous();
  EXPECT_EQ(scope_->read(displayedMonthProvider), (DisplayedMonth{CalendarSystem::persian, 1403, 12}));
  month.next();
  month.next();
  EXPECT_EQ(scope_->read(displayedMonthProvider), (DisplayedMonth{CalendarSystem::persian, 1404, 2}));
  int changes = 0;
  auto sub = scope_->listen(displayedMonthProvider, [&](const DisplayedMonth&) { ++changes; });
  // A month of 13, a year of 0 and the month already shown are all ignored without notifying
  // listeners.
  month.show(13, 1403);
  month.show(5, 0);
  month.show(2, 1404);
  EXPECT_EQ(changes, 0);

  // Bounded paging.
  month.show(12, 3177);
  // Month 12 of 3177 is the upper bound, so next() leaves the page where it is.
  EXPECT_FALSE(month.canGoNext());
  month.next();
  EXPECT_EQ(scope_->read(displayedMonthProvider).year, 3177);
  month.show(1, 1);
  EXPECT_EQ(scope_->read(displayedMonthProvider).year, 3177);  // year 1 of the solar calendar predates the lunar one
  // The lower bound is read from the controller instead of being written out; showing it is
  // accepted, and previous() then has no effect.
  const auto first = month.bounds().first;
  month.show(first.month, first.year);
  EXPECT_FALSE(month.canGoPrevious());
  month.previous();
  EXPECT_EQ(scope_->read(displayedMonthProvider), first);

  // At midnight a shown current month moves on; another month stays.
  month.goToToday();
  // 23:59 plus 90 seconds is 00:00:30 on 21 April, the first day of month 2.
  time_->advance(std::chrono::seconds(90));
  EXPECT_EQ(scope_->read(displayedMonthProvider), (DisplayedMonth{CalendarSystem::persian, 1404, 2}));
  // Month 1 is no longer the current month, so the next midnight must not move it.
  month.previous();
  time_->advance(std::chrono::hours(24));
  EXPECT_EQ(scope_->read(displayedMonthProvider), (DisplayedMonth{CalendarSystem::persian, 1404, 1}));
}

TEST_F(CalendarProvidersTest, ASelectedDayWinsOverToday) {
  setTehran(IsoDates::of(2025, 4, 20), 12, 0);
  start();
  EXPECT_EQ(scope_->read(effectiveSelectedDateProvider), IsoDates::of(2025, 4, 20));
  scope_->read(selectedDateProvider.notifier()).select(IsoDates::of(2025, 5, 5));
  EXPECT_EQ(scope_->read(effectiveSelectedDateProvider), IsoDates::of(2025, 5, 5));
  // Going to today on the month controller also clears the selected day, which lives in another
  // provider; the effective date then falls back to today.
  scope_->read(displayedMonthProvider.notifier()).goToToday();
  EXPECT_FALSE(scope_->read(selectedDateProvider));
}

}  // namespace
}  // namespace orvanta
