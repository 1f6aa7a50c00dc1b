#pragma once
// The compass in the provider scope: the motion sensors (the desktop has
// none; tests override them with scripted ones), the heading source and the
// latest heading. The sensors are subscribed while something watches
// compassHeadingProvider and released when nothing does.
//
//   scope.listen(compassHeadingProvider, [](auto*, const std::optional<double>& heading) { … });
#include <memory>
#include <optional>

#include "core/state/notifier.h"
#include "core/state/providers.h"
#include "features/qibla/data/sensor_compass.h"

namespace orvanta::qibla {

extern const state::Provider<std::shared_ptr<MotionSensors>> motionSensorsProvider;
extern const state::Provider<std::shared_ptr<CompassHeadingSource>> compassHeadingSourceProvider;

// None until a heading arrives, after a sensor error, and without sensors.
class CompassHeading : public state::Notifier<std::optional<double>> {
 public:
  std::optional<double> build(state::Ref ref) override;

 private:
  std::unique_ptr<CompassHeadingSource::Watch> watch_;
};

extern const state::NotifierProvider<CompassHeading> compassHeadingProvider;

}  // namespace orvanta::qibla
