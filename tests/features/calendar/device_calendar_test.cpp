// The selection of system calendars and the channel to a host that has no
// calendar service.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/channels/in_process_messenger.h"
#include "core/qt_app.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/calendar/application/device_calendar_providers.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

// Waits for a coroutine from plain test code by running the event loop. The result is empty when
// the task throws a DeviceCalendarError, whose code goes to error if one is given.
template <class T>
std::optional<T> run(QCoro::Task<T> task, std::string* error = nullptr) {
  std::optional<T> out;
  bool done = false;
  // The lambda captures nothing and takes everything as parameters, because a coroutine keeps its
  // parameters across a suspension while the closure object is gone after this statement. The
  // references point to locals of run, which waits below for done.
  [](QCoro::Task<T> t, std::optional<T>& o, bool& d, std::string* e) -> QCoro::Task<void> {
    try {
      o = co_await std::move(t);
    } catch (const DeviceCalendarError& failure) {
      if (e) *e = failure.code();
    }
    // Reached after a result and after a caught error alike, so a failing call also ends the wait.
    d = true;
  }(std::move(task), out, done, error);
  EXPECT_TRUE(testing::processEventsUntil([&] { return done; }));
  return out;
}

TEST(CalendarDeviceSources, AFreshSelectionIsEmptyAndSavingStoresTheIdsOnce) {
  testing::qtApp();
  QTemporaryDir dir;
  auto store = KeyValueStore::load(dir.filePath("store.json"));
  state::ProviderContainer scope({sharedPreferencesProvider.overrideWithValue(store)});
  EXPECT_TRUE(scope.read(deviceCalendarSelectionProvider).empty());
  // Duplicates are dropped and the first occurrence keeps its place: a, b, a becomes a, b, both in
  // the provider and in the store.
  EXPECT_TRUE(scope.read(deviceCalendarSelectionProvider.notifier()).save({"a", "b", "a"}));
  EXPECT_EQ(scope.read(deviceCalendarSelectionProvider), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(store->getStringList(kDeviceSourcesKey), (std::vector<std::string>{"a", "b"}));
  // A later run reads it back.
  state::ProviderContainer again({sharedPreferencesProvider.overrideWithValue(KeyValueStore::load(dir.filePath("store.json")))});
  // The second container loads its own store from the same path, so this passes only if save
  // reached the file.
  EXPECT_EQ(again.read(deviceCalendarSelectionProvider), (std::vector<std::string>{"a", "b"}));
}

TEST(CalendarDeviceSources, WithoutAHostServiceCallsFailAndEventsCompleteEmpty) {
  testing::qtApp();
  channels::InProcessLink link;
  DeviceCalendarPlatform platform(link.appSide());
  std::string error;
  EXPECT_FALSE(run(platform.calendars(), &error));
  EXPECT_EQ(error, "not_implemented");
  // Cleared so that the next check cannot pass on the code left by the first call.
  error.clear();
  EXPECT_FALSE(run(platform.requestRead(), &error));
  EXPECT_EQ(error, "not_implemented");

  QTemporaryDir dir;
  state::ProviderContainer scope({sharedPreferencesProvider.overrideWithValue(KeyValueStore::load(dir.filePath("s.json")))});
  const IsoDay day = IsoDates::of(2025, 3, 21);
  // Both subscriptions are held in variables so that they last while the loop runs below.
  auto subscription = scope.listen(deviceCalendarEventsProvider(day), [](const auto*, const auto&) {});
  auto range = scope.listen(deviceCalendarRangeEventsProvider({day, IsoDates::addDays(day, 30)}),
                            [](const auto*, const auto&) {});
  // Waits for values, not just for the end of loading: the absent service must show up as an empty
  // list and not as an error.
  ASSERT_TRUE(testing::processEventsUntil([&] {
    return scope.read(deviceCalendarEventsProvider(day)).hasValue() &&
           scope.read(deviceCalendarRangeEventsProvider({day, IsoDates::addDays(day, 30)})).hasValue();
  }));
  EXPECT_TRUE(scope.read(deviceCalendarEventsProvider(day)).value().empty());
  EXPECT_TRUE(scope.read(deviceCalendarRangeEventsProvider({day, IsoDates::addDays(day, 30)})).value().empty());
}

}  // namespace
}  // namespace orvanta
