/*
 * Checks when home widget sync jobs run, using the virtual clock of a WidgetScope, and what the
 * widget service returns here. Reading homeWidgetSyncProvider starts the sync and gives a record
 * whose jobsRun counter the tests watch while they advance time. Changes made through the
 * notification and settings controllers restart the same 200 ms wait. The service tests use two
 * helpers that run a coroutine without an event loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include "core/calendar/iso_dates.h"
#include "features/home_widgets/application/home_widget_service.h"
#include "features/home_widgets/application/home_widget_sync.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/settings/application/settings_controller.h"
#include "widget_scope.h"

namespace {

using namespace std::chrono_literals;
using orvanta::homeWidgetSyncProvider;
using orvanta::widget_testing::WidgetScope;

// Runs a task that finishes without the event loop and gives its result.
template <class T>
T finished(QCoro::Task<T> task) {
  std::optional<T> out;
  // The lambda captures nothing: parameters are kept in the coroutine frame, while captures would
  // live in the closure object. QCoro tasks start at once, so the call below runs up to the first
  // real suspension.
  auto wrapper = [](QCoro::Task<T> inner, std::optional<T>& result) -> QCoro::Task<void> {
    result = co_await std::move(inner);
  };
  auto running = wrapper(std::move(task), out);
  // An empty result means that the task suspended, and no event loop is running here to resume it.
  if (!out) throw std::logic_error("the task is still pending");
  return std::move(*out);
}

// There is no value to hand back, so a task still pending is reported as false instead of an
// exception.
bool finishedVoid(QCoro::Task<void> task) {
  bool done = false;
  auto wrapper = [](QCoro::Task<void> inner, bool& flag) -> QCoro::Task<void> {
    co_await std::move(inner);
    flag = true;
  };
  auto running = wrapper(std::move(task), done);
  return done;
}

orvanta::Instant noonOf2025() { return orvanta::Instant(orvanta::IsoDates::of(2025, 3, 10)) + 12h; }

TEST(HomeWidgetSync, OneJobAfterStartAndOneAfterABurst) {
  WidgetScope w(noonOf2025());
  const auto record = w.scope->read(homeWidgetSyncProvider);
  // The two steps pin the delay from both sides: nothing at 199 ms, one job at 200 ms.
  w.time->advance(199ms);
  EXPECT_EQ(record->jobsRun, 0);
  w.time->advance(1ms);
  EXPECT_EQ(record->jobsRun, 1);
  w.time->advance(5s);
  EXPECT_EQ(record->jobsRun, 1);

  // Three changes 100 ms apart: one job, 200 ms after the third.
  auto& notification = w.scope->read(orvanta::persistentNotificationProvider.notifier());
  auto& settings = w.scope->read(orvanta::settingsControllerProvider.notifier());
  EXPECT_TRUE(notification.set("weather", true));
  w.time->advance(100ms);
  EXPECT_TRUE(settings.setLanguage(orvanta::AppLanguage::english));
  w.time->advance(100ms);
  EXPECT_TRUE(notification.setNumber("dayNumberScale", 1.2));
  // The third change comes 200 ms after the first. Had the first timer kept running, a job would
  // have fired by now; the count of 1 shows that each change restarts the wait.
  w.time->advance(199ms);
  EXPECT_EQ(record->jobsRun, 1);
  w.time->advance(1ms);
  EXPECT_EQ(record->jobsRun, 2);
}

TEST(HomeWidgetSync, DisposingWithATimerPendingRunsNoJob) {
  WidgetScope w(noonOf2025());
  const auto record = w.scope->read(homeWidgetSyncProvider);
  w.time->advance(100ms);
  // Half of the 200 ms has passed. The clock and the record are used after the scope is gone, so
  // neither may depend on it staying alive.
  w.scope.reset();
  w.time->advance(1s);
  EXPECT_EQ(record->jobsRun, 0);
}

TEST(HomeWidgetService, NothingInstalledAndTheMapCityGoesNowhere) {
  EXPECT_TRUE(finished(orvanta::HomeWidgetService::installed()).empty());
  EXPECT_TRUE(finishedVoid(orvanta::HomeWidgetService::setAirMapCity({"Shiraz", "Fars"})));
}

}  // namespace
