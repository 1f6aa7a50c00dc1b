#pragma once
// STAND-IN until reminder scheduling lands its notification request type:
// the same fields in the same order, so replacing this with the real type is
// a change of name only.
#include <string>

#include "core/prayer/instant.h"

namespace orvanta::standin {

struct ReminderNotificationRequest {
  int id = 0;
  std::string title;
  std::string body;
  Instant at{};
  // The IANA zone in which `at` was computed.
  std::string zoneId;
  // "occasion:" and the occasion's day ("yyyy-MM-dd").
  std::string payload;

  friend bool operator==(const ReminderNotificationRequest&, const ReminderNotificationRequest&) = default;
};

}  // namespace orvanta::standin
