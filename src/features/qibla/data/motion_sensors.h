#pragma once
// The seam over the device's accelerometer and magnetometer. Readings and
// errors arrive on the UI thread while the subscription lives.
//
//   auto subscription = sensors->subscribe(onAcceleration, onField, onError);  // throws when there are none
//   subscription.reset();                                                      // released
//
// The desktop has neither sensor: its subscribe() always throws, so the
// compass shows no heading.
#include <functional>
#include <memory>
#include <stdexcept>

#include "features/qibla/domain/compass_heading.h"

namespace orvanta::qibla {

class SensorsUnavailable : public std::runtime_error {
 public:
  SensorsUnavailable() : std::runtime_error("this device has no motion sensors") {}
};

class MotionSensors {
 public:
  using Reading = std::function<void(SensorVector)>;
  using Failure = std::function<void()>;
  // Held while the readings are wanted; dropping it releases the sensors.
  class Subscription {
   public:
    virtual ~Subscription() = default;
  };

  virtual ~MotionSensors() = default;
  // Throws SensorsUnavailable (or another error) when subscribing fails.
  virtual std::unique_ptr<Subscription> subscribe(Reading accelerometer, Reading magnetometer, Failure error) = 0;
};

class DesktopMotionSensors final : public MotionSensors {
 public:
  std::unique_ptr<Subscription> subscribe(Reading, Reading, Failure) override { throw SensorsUnavailable(); }
};

}  // namespace orvanta::qibla
