/*
 * Plays accelerometer and magnetometer readings into the compass by hand and checks the headings
 * that come out, first from SensorCompass directly and then through compassHeadingProvider. The
 * scripted sensors keep the callbacks given to subscribe, so calling one is the same as a sensor
 * reporting. The subscription handle counts itself in and out, which shows when the sensors are
 * taken and released.
 */
#include "features/qibla/data/sensor_compass.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/state/state.h"
#include "features/qibla/application/compass_providers.h"

namespace orvanta::qibla {
namespace {

// Sensors whose streams the test drives; `subscribed` tells whether they
// are held.
class ScriptedSensors final : public MotionSensors {
 public:
  bool fail = false;
  int subscribed = 0;
  Reading accelerometer, magnetometer;
  Failure error;

  // Holds a reference into the ScriptedSensors that made it, so that object must outlive the
  // handle.
  struct Held final : Subscription {
    explicit Held(int& count) : count_(count) { ++count_; }
    ~Held() override { --count_; }
    int& count_;
  };
  std::unique_ptr<Subscription> subscribe(Reading a, Reading m, Failure e) override {
    // Throws before anything is stored or counted, so a failed subscription leaves `subscribed` at
    // 0.
    if (fail) throw SensorsUnavailable();
    accelerometer = std::move(a);
    magnetometer = std::move(m);
    error = std::move(e);
    return std::make_unique<Held>(subscribed);
  }
};

TEST(SensorCompass, HeadingsOnlyOnceBothSensorsHaveReported) {
  auto sensors = std::make_shared<ScriptedSensors>();
  SensorCompass compass(sensors);
  std::vector<std::optional<double>> headings;
  auto watch = compass.watch([&](std::optional<double> h) { headings.push_back(h); });
  EXPECT_EQ(sensors->subscribed, 1);
  sensors->accelerometer({0, 0, 9.81});
  EXPECT_TRUE(headings.empty());
  sensors->magnetometer({0, 30, -40});
  ASSERT_EQ(headings.size(), 1u);
  // With gravity along z, a horizontal field (x, y) of (0, 30) gives 0 degrees, (-30, 0) gives 90
  // and (30, 0) gives 270.
  EXPECT_NEAR(*headings[0], 0, 1e-9);
  // Every reading of either sensor gives one heading.
  sensors->magnetometer({-30, 0, -40});
  sensors->accelerometer({0, 0, 9.7});
  ASSERT_EQ(headings.size(), 3u);
  EXPECT_NEAR(*headings[1], 90, 1e-9);
  // Too weak a reading gives none for that event only; an error gives none.
  sensors->accelerometer({0, 0, 0.5});
  EXPECT_FALSE(headings.back());
  sensors->accelerometer({0, 0, 9.81});
  EXPECT_TRUE(headings.back());
  sensors->error();
  EXPECT_FALSE(headings.back());
  watch.reset();
  EXPECT_EQ(sensors->subscribed, 0);
}

TEST(SensorCompass, NoSensorsGiveNoneAtOnce) {
  auto sensors = std::make_shared<ScriptedSensors>();
  sensors->fail = true;
  std::vector<std::optional<double>> headings;
  // The temporary compass is gone after this statement and no sensor will ever report, so the none
  // must be delivered during watch itself.
  auto watch = SensorCompass(sensors).watch([&](std::optional<double> h) { headings.push_back(h); });
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_FALSE(headings[0]);
  std::vector<std::optional<double>> desktop;
  auto none = SensorCompass(std::make_shared<DesktopMotionSensors>()).watch([&](auto h) { desktop.push_back(h); });
  ASSERT_EQ(desktop.size(), 1u);
  EXPECT_FALSE(desktop[0]);
}

TEST(CompassHeadingProvider, SubscribesWhileWatchedAndReleasesAfter) {
  // Values nobody watches are released on a later turn of the event loop.
  static int argc = 1;
  static char name[] = "sensor_compass_test";
  static char* argv[] = {name, nullptr};
  // QCoreApplication keeps references to argc and argv, so these are static and live as long as it
  // does.
  static QCoreApplication app(argc, argv);
  auto sensors = std::make_shared<ScriptedSensors>();
  state::ProviderContainer scope({motionSensorsProvider.overrideWith(
      [sensors](state::Ref) -> std::shared_ptr<MotionSensors> { return sensors; })});
  std::optional<double> seen;
  {
    auto subscription = scope.listen(compassHeadingProvider, [&](const auto*, const auto& h) { seen = h; });
    // Being subscribed is not enough for a value: the heading stays none until both sensors have
    // reported.
    EXPECT_FALSE(scope.read(compassHeadingProvider));
    EXPECT_EQ(sensors->subscribed, 1);
    sensors->accelerometer({0, 0, 9.81});
    sensors->magnetometer({30, 0, -40});
    ASSERT_TRUE(seen);
    EXPECT_NEAR(*seen, 270, 1e-9);
    EXPECT_NEAR(*scope.read(compassHeadingProvider), 270, 1e-9);
  }
  // Nobody watches any more: the sensors are released.
  QCoreApplication::processEvents();
  EXPECT_EQ(sensors->subscribed, 0);
  // The desktop: subscribing fails and the heading is none.
  state::ProviderContainer desktop;
  // The listener keeps the provider in use while it is read below.
  auto held = desktop.listen(compassHeadingProvider, [](const auto*, const auto&) {});
  EXPECT_FALSE(desktop.read(compassHeadingProvider));
}

}  // namespace
}  // namespace orvanta::qibla
