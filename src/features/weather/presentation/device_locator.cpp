/*
 * Runs one device location request at a time and reports its result as either the found or the
 * failed signal. locate raises locating_ and starts the coroutine run, which lowers it again
 * before signalling, so a handler may call locate at once. openSettings is independent of this
 * flag.
 */
#include "features/weather/presentation/device_locator.h"

#include "core/diagnostics/detached_task.h"
#include "features/weather/application/device_location_providers.h"

namespace orvanta::weather {

const char* deviceLocationMessageKey(DeviceLocationError error) {
  switch (error) {
    case DeviceLocationError::serviceDisabled: return "locationServiceOff";
    case DeviceLocationError::permissionDenied: return "locationPermissionDenied";
    case DeviceLocationError::permissionDeniedForever: return "locationBlocked";
    case DeviceLocationError::unavailable: return "locationUnavailable";
  }
  // Reached only by a value outside the listed enumerators.
  return "locationUnavailable";
}

DeviceLocator::DeviceLocator(QObject* parent) : ScopedViewModel("weather.device_locator", parent) {}
DeviceLocator::~DeviceLocator() { alive_.kill(); }

bool DeviceLocator::locate() {
  if (locating_ || !bound()) return false;
  // Raised before run starts, so that the clearing inside run always comes later.
  locating_ = true;
  emit locatingChanged();
  runDetached(run());
  return true;
}

QCoro::Task<void> DeviceLocator::run() {
  const state::AliveToken alive = alive_.token();
  const auto service = scope().read(deviceLocationServiceProvider);
  auto request = service->current();
  const DeviceLocationResult result = co_await std::move(request);
  // The object may have been destroyed during the wait, so no member is touched before this test.
  if (!alive) co_return;
  locating_ = false;
  emit locatingChanged();
  if (const auto* position = std::get_if<DeviceLocationFound>(&result)) {
    emit found(position->latitude, position->longitude);
  } else {
    const DeviceLocationError error = std::get<DeviceLocationFailed>(result).error;
    // Only permissionDeniedForever sets the second argument: permissionDenied sends
    // "locationPermissionDenied" with false.
    emit failed(QString::fromLatin1(deviceLocationMessageKey(error)), error == DeviceLocationError::permissionDeniedForever);
  }
}

void DeviceLocator::openSettings() {
  if (!bound()) return;
  runDetached(scope().read(deviceLocationServiceProvider)->openSettings());
}

}  // namespace orvanta::weather
