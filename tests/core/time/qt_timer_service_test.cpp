/*
 * Runs the Qt timer service on a real event loop and checks single shots, periodic timers and
 * handles dropped while their callback runs. Timers fire only while runUntil() processes events,
 * so each test starts its timers first and then waits for a flag. A later sentinel timer gives
 * unwanted callbacks time to show themselves.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>

#include "core/qt_app.h"
#include "core/time/qt_timer_service.h"

namespace orvanta {
namespace {

using namespace std::chrono_literals;

// Runs the event loop until `done` or a generous deadline (it ends as soon as
// the condition holds; the deadline only guards against a hang).
template <class F>
bool runUntil(F done) {
  orvanta::testing::qtApp();
  QDeadlineTimer deadline(5000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  // Asked once more, so a condition met in the last pass before the deadline still counts.
  return done();
}

class QtTimerServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { orvanta::testing::qtApp(); }
};

TEST_F(QtTimerServiceTest, SingleShotsFireOnceAndCancelledOnesNever) {
  QtTimerService timers;
  int fired = 0, cancelledFired = 0;
  bool sentinel = false;
  auto once = timers.singleShot(1ms, [&] { ++fired; });
  auto cancelled = timers.singleShot(1ms, [&] { ++cancelledFired; });
  cancelled.cancel();
  auto late = timers.singleShot(20ms, [&] { sentinel = true; });
  ASSERT_TRUE(runUntil([&] { return sentinel; }));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelledFired, 0);
  EXPECT_FALSE(once.isActive());
}

TEST_F(QtTimerServiceTest, PeriodicTimersRepeatUntilCancelledFromTheirCallback) {
  QtTimerService timers;
  int ticks = 0;
  // Declared before the timer starts, because the callback captures it by reference to cancel
  // itself.
  TimerHandle tick;
  tick = timers.periodic(1ms, [&] {
    if (++ticks == 3) tick.cancel();
  });
  ASSERT_TRUE(runUntil([&] { return ticks >= 3; }));
  bool sentinel = false;
  auto late = timers.singleShot(10ms, [&] { sentinel = true; });
  ASSERT_TRUE(runUntil([&] { return sentinel; }));
  EXPECT_EQ(ticks, 3);
}

TEST_F(QtTimerServiceTest, DroppingTheHandleInsideTheCallbackIsSafe) {
  QtTimerService timers;
  auto handle = std::make_unique<TimerHandle>();
  bool fired = false;
  *handle = timers.singleShot(1ms, [&] {
    // The flag is set first, since the next line destroys the handle of the timer that is firing.
    fired = true;
    handle.reset();
  });
  ASSERT_TRUE(runUntil([&] { return fired; }));
  EXPECT_EQ(handle, nullptr);
}

}  // namespace
}  // namespace orvanta
