#pragma once
// The compass heading from the two motion sensors: every reading of either
// sensor, once both have reported, gives one heading (degrees from magnetic
// north, or none for a degenerate pair); an error of either sensor, or a
// failure to subscribe, gives none. No smoothing.
//
//   SensorCompass compass(sensors);
//   auto watch = compass.watch([](std::optional<double> heading) { … });   // released with `watch`
#include <functional>
#include <memory>
#include <optional>

#include "features/qibla/data/motion_sensors.h"

namespace orvanta::qibla {

class CompassHeadingSource {
 public:
  using Listener = std::function<void(std::optional<double>)>;
  class Watch {
   public:
    virtual ~Watch() = default;
  };
  virtual ~CompassHeadingSource() = default;
  // Headings go to `listener` until the watch is dropped.
  virtual std::unique_ptr<Watch> watch(Listener listener) = 0;
};

class SensorCompass final : public CompassHeadingSource {
 public:
  explicit SensorCompass(std::shared_ptr<MotionSensors> sensors) : sensors_(std::move(sensors)) {}
  std::unique_ptr<Watch> watch(Listener listener) override;

 private:
  std::shared_ptr<MotionSensors> sensors_;
};

}  // namespace orvanta::qibla
