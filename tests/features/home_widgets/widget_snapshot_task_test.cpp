/*
 * Runs the coroutine that builds the widget snapshot, once to completion and once with its caller
 * gone halfway. collect awaits the task and writes the result to an Outcome, while the test pumps
 * the event loop until done is set. An alive token links the task to its caller.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/calendar/iso_dates.h"
#include "core/state/alive_token.h"
#include "core/time/time_zones.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/home_widgets/application/widget_snapshot_task.h"
#include "support/event_loop.h"
#include "widget_scope.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using orvanta::widget_testing::WidgetScope;

struct Outcome {
  bool done = false;
  std::optional<Json> snapshot;
  std::string error;
};

// Takes the outcome by reference, so it must outlive the coroutine.
QCoro::Task<void> collect(QCoro::Task<std::optional<Json>> task, Outcome& out) {
  try {
    out.snapshot = co_await std::move(task);
  } catch (const std::exception& e) {
    // Keeps the message of an exception so that a failed check can print it.
    out.error = e.what();
  }
  // Set after success and failure alike; otherwise the test would wait for an outcome that never
  // comes.
  out.done = true;
}

TEST(WidgetSnapshotTask, ReadsTheProvidersAndYieldsAfterEachDay) {
  orvanta::TimeZones::load();
  WidgetScope w(orvanta::Instant(orvanta::IsoDates::of(2025, 3, 10)) + 12h);
  (void)w.store->setString("settings.language", "en");
  ASSERT_TRUE(w.scope->read(orvanta::persistentNotificationProvider.notifier()).set("weather", true));
  orvanta::state::AliveFlag alive;
  Outcome out;
  auto running = collect(orvanta::buildWidgetSnapshot(*w.scope, alive.token()), out);
  // The first day is built at once; the rest wait for the event loop.
  EXPECT_FALSE(out.done);
  ASSERT_TRUE(orvanta::testing::processEventsUntil([&] { return out.done; }));
  ASSERT_TRUE(out.snapshot) << out.error;
  EXPECT_EQ((*out.snapshot)["language"], "en");
  // Noon UTC on 10 March 2025 in epoch milliseconds, the scope's starting time.
  EXPECT_EQ((*out.snapshot)["generatedAt"], 1741608000000);
  EXPECT_EQ((*out.snapshot)["days"].size(), 10u);
  EXPECT_EQ((*out.snapshot)["persistent"]["weather"], true);
  // Nothing answers at the scope's backend address, so the weather entry has no fresh data.
  EXPECT_TRUE((*out.snapshot)["weather"]["stale"]);
}

TEST(WidgetSnapshotTask, StopsWhenTheCallerGoesAway) {
  orvanta::TimeZones::load();
  WidgetScope w(orvanta::Instant(orvanta::IsoDates::of(2025, 3, 10)) + 12h);
  orvanta::state::AliveFlag alive;
  Outcome out;
  auto running = collect(orvanta::buildWidgetSnapshot(*w.scope, alive.token()), out);
  // The task is suspended after its first day at this point. The token must die before the
  // container does, so that the resumed task can see it must not read the providers again.
  alive.kill();
  w.scope.reset();
  ASSERT_TRUE(orvanta::testing::processEventsUntil([&] { return out.done; }));
  // Being stopped is not an error: the task ends normally with an empty result and throws nothing.
  EXPECT_FALSE(out.snapshot);
  EXPECT_EQ(out.error, "");
}

}  // namespace
