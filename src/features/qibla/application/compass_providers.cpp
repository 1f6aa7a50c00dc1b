/*
 * Connects the motion sensors to a heading that the scope can watch. The notifier subscribes to
 * the heading source in build(), returns what arrived during that call and passes later headings
 * to setState. With the desktop sensors subscribing throws, the source answers none at once, and
 * none is the initial state.
 */
#include "features/qibla/application/compass_providers.h"

namespace orvanta::qibla {

const state::Provider<std::shared_ptr<MotionSensors>> motionSensorsProvider{
    "motionSensorsProvider", [](state::Ref) -> std::shared_ptr<MotionSensors> {
      return std::make_shared<DesktopMotionSensors>();
    }};

const state::Provider<std::shared_ptr<CompassHeadingSource>> compassHeadingSourceProvider{
    "compassHeadingSourceProvider", [](state::Ref ref) -> std::shared_ptr<CompassHeadingSource> {
      return std::make_shared<SensorCompass>(ref.watch(motionSensorsProvider));
    }};

std::optional<double> CompassHeading::build(state::Ref ref) {
  // A rebuild drops the old watch first, so two subscriptions are not held together.
  watch_.reset();
  const auto source = ref.watch(compassHeadingSourceProvider);
  // Headings that arrive while this build runs (a failing subscription
  // answers at once) become its initial state.
  auto initial = std::make_shared<std::optional<double>>();
  auto building = std::make_shared<bool>(true);
  auto watch = source->watch([this, initial, building, alive = aliveToken()](std::optional<double> heading) {
    if (*building) {
      *initial = heading;
      return;
    }
    // The token stops a late heading from setting state on a notifier that is gone.
    if (alive) setState(heading);
  });
  *building = false;
  watch_ = std::move(watch);
  ref.onDispose([this] { watch_.reset(); });
  return *initial;
}

const state::NotifierProvider<CompassHeading> compassHeadingProvider{"compassHeadingProvider",
                                                                     state::Lifetime::autoDispose};

}  // namespace orvanta::qibla
