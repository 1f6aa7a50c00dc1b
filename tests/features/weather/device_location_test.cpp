/*
 * Drives the device location service through its outcomes: no source, refused access, a reused
 * last fix, a fresh fix and a time-out. Each call of the fixture's current() builds a new service
 * around a scripted source, starts a lookup, moves virtual time past the service's limit and then
 * pumps Qt's event queue until the result is in. The script and the request count live in the
 * fixture, so they carry over from one call to the next within a test.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/time/virtual_time.h"
#include "features/weather/data/device_location_service.h"
#include "features/weather/task_runner.h"

namespace orvanta::weather {
namespace {

using namespace std::chrono_literals;
using State = PositionSource::State;

// A position source whose answers the test sets.
struct FakeSource {
  State state = State::ready;
  std::optional<PositionFix> last;
  // Answer to a fix request after `after`; none: never answers.
  std::optional<std::pair<std::optional<PositionFix>, State>> answer;
  std::chrono::milliseconds after{0};
  int requests = 0;
};

// Refers to the fixture's script instead of owning one, because the service owns the source and
// each lookup makes a new one.
class ScriptedSource final : public PositionSource {
 public:
  ScriptedSource(FakeSource& fake, std::shared_ptr<VirtualTime> time) : fake_(fake), time_(std::move(time)) {}
  State state() const override { return fake_.state; }
  std::optional<PositionFix> lastKnown() const override { return fake_.last; }
  void requestFix(std::function<void(std::optional<PositionFix>, State)> done) override {
    // Counted before the answer is looked up, so a request that stays silent counts as well.
    ++fake_.requests;
    if (!fake_.answer) return;
    // A copy, so that changing the script later cannot alter an answer already on its way.
    auto answer = *fake_.answer;
    timer_ = time_->singleShot(fake_.after, [done, answer] { done(answer.first, answer.second); });
  }

 private:
  FakeSource& fake_;
  std::shared_ptr<VirtualTime> time_;
  TimerHandle timer_;
};

class WeatherDeviceLocationTest : public ::testing::Test {
 protected:
  DeviceLocationResult current(bool haveSource = true) {
    PositioningLocationService service(
        [this, haveSource]() -> std::unique_ptr<PositionSource> {
          if (!haveSource) return nullptr;
          return std::make_unique<ScriptedSource>(fake, time);
        },
        time, time, [this](const QUrl& url) {
          opened.push_back(url);
          return true;
        });
    testing::Outcome<DeviceLocationResult> out;
    auto run = testing::capture(service.current(), &out);
    // Longer than the twenty-second limit, so one step brings either the scripted answer or the
    // time-out.
    time->advance(30s);
    // The fix arrives through a future: its continuation is queued.
    for (int i = 0; i < 50 && !out.done; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(out.done);
    return out.value.value_or(DeviceLocationFailed{});
  }

  void SetUp() override {
    if (!QCoreApplication::instance()) {
      // QCoreApplication keeps references to argc and argv, so these must live as long as the
      // application, which outlasts the single test.
      static int argc = 1;
      static char name[] = "weather_application_test";
      static char* argv[] = {name, nullptr};
      static QCoreApplication app(argc, argv);
    }
  }

  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(Instant(std::chrono::hours(500000)));
  FakeSource fake;
  std::vector<QUrl> opened;
};

TEST_F(WeatherDeviceLocationTest, FailuresBecomeTheirReasons) {
  EXPECT_EQ(current(false), DeviceLocationResult(DeviceLocationFailed{DeviceLocationError::unavailable}));
  fake.state = State::closed;
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFailed{DeviceLocationError::serviceDisabled}));
  fake.state = State::accessDenied;
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFailed{DeviceLocationError::permissionDeniedForever}));
  // The three lookups so far failed on the missing source or on its state, before any fix was
  // requested.
  EXPECT_EQ(fake.requests, 0);

  fake.state = State::ready;
  // The source starts out ready and reports the refusal only with its answer; that later state
  // decides the reason.
  fake.answer = {{std::nullopt, State::accessDenied}};
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFailed{DeviceLocationError::permissionDeniedForever}));
}

TEST_F(WeatherDeviceLocationTest, RecentLastFixIsReusedOlderOneTriggersARequest) {
  fake.answer = {{PositionFix{35.7, 51.4, time->now()}, State::ready}};
  // The age limit lies between the two cases: nine minutes old is reused without a request, eleven
  // minutes old is not. The age is taken from the current virtual time, which each lookup moves on
  // by 30 seconds.
  fake.last = PositionFix{1, 2, time->now() - 9min};
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFound{1, 2}));
  EXPECT_EQ(fake.requests, 0);
  fake.last = PositionFix{1, 2, time->now() - 11min};
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFound{35.7, 51.4}));
  EXPECT_EQ(fake.requests, 1);
  // A fix dated in the future has a negative age and counts as recent, so the scripted 35.7, 51.4
  // is not fetched.
  fake.last = PositionFix{1, 2, time->now() + 1h};  // clock set back
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFound{1, 2}));
}

TEST_F(WeatherDeviceLocationTest, AFixSlowerThanTwentySecondsIsUnavailable) {
  fake.answer = {{PositionFix{35.7, 51.4, time->now()}, State::ready}};
  fake.after = 19s;
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFound{35.7, 51.4}));
  // The answer would still come within the 30 seconds that current() advances, so it is the
  // service's own limit that fails this lookup.
  fake.after = 21s;
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFailed{DeviceLocationError::unavailable}));
  fake.answer.reset();  // never answers
  EXPECT_EQ(current(), DeviceLocationResult(DeviceLocationFailed{DeviceLocationError::unavailable}));
}

}  // namespace
}  // namespace orvanta::weather
