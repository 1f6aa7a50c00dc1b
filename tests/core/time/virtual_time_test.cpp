/*
 * Steps a virtual clock by hand and checks which timers fire, in what order and at what clock
 * reading. The callbacks record a label through at(), which reads the clock while the callback
 * runs, so one list shows both order and due time. A handle owns its timer, so the tests keep each
 * handle in a variable for as long as the timer should live.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time/virtual_time.h"

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

const Instant kStart = std::chrono::sys_days{std::chrono::year{2024} / 3 / 20} + 0h;

// Appends the whole milliseconds since kStart, so a callback run 300ms in gives "late@300".
std::string at(const VirtualTime& time, const std::string& name) {
  return name + "@" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time.now() - kStart).count());
}

TEST(VirtualTimeTest, FiresDueTimersInOrderWithTheClockAtTheirDueTime) {
  VirtualTime time(kStart);
  std::vector<std::string> fired;
  auto late = time.singleShot(300ms, [&] { fired.push_back(at(time, "late")); });
  auto early = time.singleShot(100ms, [&] { fired.push_back(at(time, "early")); });
  auto tieFirst = time.singleShot(200ms, [&] { fired.push_back(at(time, "tie1")); });
  // Due at the same moment as tie1; equal due times fire in the order they were scheduled.
  auto tieSecond = time.singleShot(200ms, [&] { fired.push_back(at(time, "tie2")); });
  auto beyond = time.singleShot(1s, [&] { fired.push_back(at(time, "beyond")); });

  time.advance(300ms);
  EXPECT_THAT(fired, ElementsAre("early@100", "tie1@200", "tie2@200", "late@300"));
  EXPECT_EQ(time.now(), kStart + 300ms);
  EXPECT_FALSE(early.isActive()) << "a fired single shot is over";
  EXPECT_TRUE(beyond.isActive());
  EXPECT_EQ(time.pendingCount(), 1u);
}

TEST(VirtualTimeTest, TimersScheduledWhileAdvancingFireWhenDueWithinTheStep) {
  VirtualTime time(kStart);
  std::vector<std::string> fired;
  // Declared outside the callback, because a handle local to it would drop its timer as soon as
  // the callback returned.
  TimerHandle inner, outside;
  auto outer = time.singleShot(100ms, [&] {
    fired.push_back(at(time, "outer"));
    // The delay counts from the clock inside the callback, 100ms, and not from the end of the step
    // at 200ms, so it is due at 150ms.
    inner = time.singleShot(50ms, [&] { fired.push_back(at(time, "inner")); });
    outside = time.singleShot(500ms, [&] { fired.push_back(at(time, "outside")); });
  });
  auto zero = time.singleShot(0ms, [&] { fired.push_back(at(time, "zero")); });
  time.advance(200ms);
  EXPECT_THAT(fired, ElementsAre("zero@0", "outer@100", "inner@150"));
  time.advance(400ms);
  EXPECT_THAT(fired.back(), "outside@600");
}

TEST(VirtualTimeTest, PeriodicTimersRepeatUntilCancelledEvenFromTheirOwnCallback) {
  VirtualTime time(kStart);
  std::vector<std::string> fired;
  TimerHandle tick;
  tick = time.periodic(30s, [&] {
    fired.push_back(at(time, "tick"));
    // The callback reaches its own handle by reference; the assignment is done before the clock
    // first moves. Five minutes would hold ten ticks, and the cancel leaves three.
    if (fired.size() == 3) tick.cancel();
  });
  time.advance(5min);
  EXPECT_THAT(fired, ElementsAre("tick@30000", "tick@60000", "tick@90000"));
  EXPECT_FALSE(tick.isActive());
}

TEST(VirtualTimeTest, CancellingOrDroppingAHandleStopsItsTimer) {
  VirtualTime time(kStart);
  int fired = 0;
  auto cancelled = time.singleShot(10ms, [&] { ++fired; });
  cancelled.cancel();
  { auto dropped = time.singleShot(10ms, [&] { ++fired; }); }
  // A callback cancelling a later timer stops it too.
  TimerHandle victim = time.singleShot(20ms, [&] { ++fired; });
  // Due at 15ms, before the victim's 20ms, though both fall within the same one-second step.
  auto killer = time.singleShot(15ms, [&] { victim.cancel(); });
  time.advance(1s);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(time.pendingCount(), 0u);
}

TEST(VirtualTimeTest, NegativeDelaysFireAtOnceAndTheClockNeverGoesBack) {
  VirtualTime time(kStart);
  int fired = 0;
  auto handle = time.singleShot(-5s, [&] { ++fired; });
  time.runDue();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(time.now(), kStart);
  time.advance(-1s);
  EXPECT_EQ(time.now(), kStart);
}

TEST(VirtualTimeTest, AHandleOutlivingItsServiceIsHarmless) {
  TimerHandle handle;
  {
    VirtualTime time(kStart);
    handle = time.singleShot(1s, [] {});
  }
  EXPECT_FALSE(handle.isActive());
  handle.cancel();
}

}  // namespace
}  // namespace orvanta
