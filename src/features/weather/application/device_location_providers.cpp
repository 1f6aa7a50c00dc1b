/*
 * Builds the device location service from the Qt position source, the scope's clock and timers,
 * and the desktop's URL opener.
 */
#include "features/weather/application/device_location_providers.h"

#include <QDesktopServices>

#include "core/time/time_providers.h"

namespace orvanta::weather {

const state::Provider<std::shared_ptr<DeviceLocationService>> deviceLocationServiceProvider{
    "deviceLocationServiceProvider", [](state::Ref ref) -> std::shared_ptr<DeviceLocationService> {
      // Clock and timers are watched, so overriding them in a scope reaches the service's age
      // check and time limit.
      return std::make_shared<PositioningLocationService>(&makeQtPositionSource, ref.watch(clockProvider),
                                                          ref.watch(timerServiceProvider),
                                                          [](const QUrl& url) { return QDesktopServices::openUrl(url); });
    }};

}  // namespace orvanta::weather
