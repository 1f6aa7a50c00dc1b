#pragma once
// The device's IANA time-zone id, application-wide. It starts as
// "Asia/Tehran" and changes only through refresh(), which the shell calls at
// start-up and on resume.
//
// Reading asks the platform lookup (a seam, so tests can stall or fail it)
// and waits at most 2 s. A failure or time-out is reported as
// "device.timezone_failed" and gives "Asia/Tehran"; an id the zone database
// does not know gives "Asia/Tehran" silently.
#include <chrono>
#include <functional>
#include <string>

#include <QCoroTask>

#include "core/state/notifier.h"
#include "core/time/timer_service.h"
#include "features/reminders/platform/failure_reporter.h"

namespace orvanta {

// Asks the platform for the local zone's id (untrimmed, possibly unknown).
using DeviceZoneLookup = std::function<QCoro::Task<std::string>()>;

// The system's zone id, read on a worker thread so a stalled lookup cannot
// hold up the interface.
QCoro::Task<std::string> systemZoneLookup();

inline const state::Provider<DeviceZoneLookup> deviceZoneLookupProvider{
    "deviceZoneLookupProvider", [](state::Ref) -> DeviceZoneLookup { return &systemZoneLookup; }};

// The lookup did not answer in time.
class DeviceZoneTimeout : public std::runtime_error {
 public:
  DeviceZoneTimeout() : std::runtime_error("The device time zone lookup timed out.") {}
};

class DeviceTimeZone : public state::Notifier<std::string> {
 public:
  static constexpr const char* kInitial = "Asia/Tehran";
  static constexpr std::chrono::seconds kLookupDeadline{2};
  static constexpr const char* kFailedEvent = "device.timezone_failed";

  // Does not ask the device.
  std::string build(state::Ref ref) override;
  // Reads the device zone and makes it the state when it differs.
  QCoro::Task<void> refresh();

  // The device zone id, or "Asia/Tehran".
  static QCoro::Task<std::string> read(DeviceZoneLookup lookup, TimerService& timers, ReminderFailureReporter report);
};

inline const state::NotifierProvider<DeviceTimeZone> deviceTimeZoneProvider{"deviceTimeZoneProvider"};

}  // namespace orvanta
