#pragma once
// Where the device is now: coordinates, or one of four reasons why not. The
// city picker's map and the qibla map centre on it.
//
//   const DeviceLocationResult result = co_await service->current();
//   if (const auto* found = std::get_if<DeviceLocationFound>(&result)) ...
//   else if (std::get<DeviceLocationFailed>(result).error == DeviceLocationError::permissionDeniedForever)
//     co_await service->openSettings();
//
// current() never throws: every failure is one of the errors.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QCoroTask>
#include <QUrl>

#include "core/time/clock.h"
#include "core/time/timer_service.h"

namespace orvanta::weather {

enum class DeviceLocationError {
  serviceDisabled,          // location services are off
  permissionDenied,         // not granted, or the platform cannot tell
  permissionDeniedForever,  // blocked: only the system settings can grant it
  unavailable,              // anything else, time-outs included
};

struct DeviceLocationFound {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const DeviceLocationFound&, const DeviceLocationFound&) = default;
};
struct DeviceLocationFailed {
  DeviceLocationError error = DeviceLocationError::unavailable;
  friend bool operator==(const DeviceLocationFailed&, const DeviceLocationFailed&) = default;
};
using DeviceLocationResult = std::variant<DeviceLocationFound, DeviceLocationFailed>;

class DeviceLocationService {
 public:
  virtual ~DeviceLocationService() = default;
  virtual QCoro::Task<DeviceLocationResult> current() = 0;
  // Opens the system's settings page where location access is granted.
  virtual QCoro::Task<void> openSettings() = 0;
};

// A fix of the platform's position source.
struct PositionFix {
  double latitude = 0;
  double longitude = 0;
  Instant timestamp;
};

// The seam over the platform's position source (one per request).
class PositionSource {
 public:
  enum class State { ready, closed, accessDenied, failed };
  virtual ~PositionSource() = default;
  // What the source last reported about itself.
  virtual State state() const = 0;
  virtual std::optional<PositionFix> lastKnown() const = 0;
  // Asks for one fix; `done` is called once, with a fix or with the state
  // that stopped it, unless the source is destroyed first.
  virtual void requestFix(std::function<void(std::optional<PositionFix>, State)> done) = 0;
};

// Makes the platform's source; null when the device has none.
using PositionSourceFactory = std::function<std::unique_ptr<PositionSource>()>;

// DeviceLocationService over a PositionSource. The desktop platform has no
// permission prompt: a refused source reads as denied for ever (granted in
// the system settings), a closed one as location services being off.
class PositioningLocationService final : public DeviceLocationService {
 public:
  static constexpr std::chrono::seconds kMaxFixAge{600};
  static constexpr std::chrono::seconds kFixTimeLimit{20};

  PositioningLocationService(PositionSourceFactory makeSource, std::shared_ptr<Clock> clock,
                             std::shared_ptr<TimerService> timers, std::function<bool(const QUrl&)> openUrl);

  QCoro::Task<DeviceLocationResult> current() override;
  QCoro::Task<void> openSettings() override;

 private:
  PositionSourceFactory makeSource_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<TimerService> timers_;
  std::function<bool(const QUrl&)> openUrl_;
};

// The Qt Positioning source of the platform, or null when there is none.
std::unique_ptr<PositionSource> makeQtPositionSource();

}  // namespace orvanta::weather
