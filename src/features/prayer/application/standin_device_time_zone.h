#pragma once
// STAND-IN until the reminders feature provides the device time zone: holds
// the device's IANA zone id, "Asia/Tehran" until something sets another.
// Replace this file's provider with the real one when it exists.

#include <string>

#include "core/state/notifier.h"

namespace orvanta::standin {

class DeviceTimeZone : public state::Notifier<std::string> {
 public:
  std::string build(state::Ref) override { return "Asia/Tehran"; }
  void set(std::string zoneId) { setState(std::move(zoneId)); }
};

inline const state::NotifierProvider<DeviceTimeZone> deviceTimeZoneProvider{"deviceTimeZoneProvider"};

}  // namespace orvanta::standin
