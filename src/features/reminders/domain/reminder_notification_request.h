#pragma once
// One notification handed to the platform: reminders, occasion alerts and
// prayers share the form.
#include <string>

#include "core/prayer/instant.h"

namespace orvanta {

// One notification to schedule.
struct ReminderNotificationRequest {
  // 100000..100047 for reminders and occasion alerts; prayers use their own range.
  int id = 0;
  std::string title;
  std::string body;
  Instant at{};
  // The IANA zone in which `at` was computed.
  std::string zoneId;
  // Handed back on a tap: an event id, or "occasion:" and a day text.
  std::string payload;

  friend bool operator==(const ReminderNotificationRequest&, const ReminderNotificationRequest&) = default;
};

}  // namespace orvanta
