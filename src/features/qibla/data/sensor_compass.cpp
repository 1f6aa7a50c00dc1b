#include "features/qibla/data/sensor_compass.h"

namespace orvanta::qibla {

namespace {

// One watch: the last vector of each sensor and whether it has reported.
class SensorWatch final : public CompassHeadingSource::Watch {
 public:
  explicit SensorWatch(CompassHeadingSource::Listener listener) : listener_(std::move(listener)) {}

  void start(MotionSensors* sensors) {
    try {
      if (!sensors) throw SensorsUnavailable();
      subscription_ = sensors->subscribe([this](SensorVector v) { reading(v, accelerometer_, accelerometerSeen_); },
                                        [this](SensorVector v) { reading(v, magnetometer_, magnetometerSeen_); },
                                        [this] { listener_(std::nullopt); });
    } catch (...) {
      // No sensors to ask: the heading is none, and they are not asked again.
      listener_(std::nullopt);
    }
  }

 private:
  void reading(SensorVector value, SensorVector& last, bool& seen) {
    last = value;
    seen = true;
    if (accelerometerSeen_ && magnetometerSeen_) listener_(tiltCompensatedHeading(accelerometer_, magnetometer_));
  }

  CompassHeadingSource::Listener listener_;
  SensorVector accelerometer_;
  SensorVector magnetometer_;
  bool accelerometerSeen_ = false;
  bool magnetometerSeen_ = false;
  // Declared last: released first, before the state its callbacks touch.
  std::unique_ptr<MotionSensors::Subscription> subscription_;
};

}  // namespace

std::unique_ptr<CompassHeadingSource::Watch> SensorCompass::watch(Listener listener) {
  auto watch = std::make_unique<SensorWatch>(std::move(listener));
  watch->start(sensors_.get());
  return watch;
}

}  // namespace orvanta::qibla
