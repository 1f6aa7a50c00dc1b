#pragma once
// The system calendar service behind the channel "ir.orvanta/device_calendar":
// the user's calendars and read access. The Windows host has no handler for
// it, so there both calls fail with DeviceCalendarError (not implemented);
// callers catch it.
//
//   DeviceCalendarPlatform platform(messenger);
//   try { const auto calendars = co_await platform.calendars(); } catch (const DeviceCalendarError&) { … }
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoroTask>

#include "core/channels/method_channel.h"
#include "core/prayer/instant.h"

namespace orvanta {

inline constexpr const char* kDeviceCalendarChannel = "ir.orvanta/device_calendar";

struct DeviceCalendar {
  std::string account;
  std::string id;
  std::string name;
  friend bool operator==(const DeviceCalendar&, const DeviceCalendar&) = default;
};

struct DeviceEvent {
  bool allDay = false;
  std::string calendar;
  Instant start{};
  std::string title;
  friend bool operator==(const DeviceEvent&, const DeviceEvent&) = default;
};

class DeviceCalendarError : public std::runtime_error {
 public:
  DeviceCalendarError(std::string code, const std::string& message)
      : std::runtime_error(message), code_(std::move(code)) {}
  // "not_implemented" when the host has no handler, else the peer's code.
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

class DeviceCalendarPlatform {
 public:
  explicit DeviceCalendarPlatform(channels::BinaryMessenger& messenger) : channel_(messenger, kDeviceCalendarChannel) {}

  // A null answer is no calendars; entries that are not maps are skipped and
  // missing texts read as empty.
  QCoro::Task<std::vector<DeviceCalendar>> calendars();
  // A null answer is false.
  QCoro::Task<bool> requestRead();

 private:
  channels::MethodChannel channel_;
};

}  // namespace orvanta
