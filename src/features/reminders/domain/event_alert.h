#pragma once
// One alert of a personal event: so many days before each occurrence, at a
// wall-clock time of that day.
#include <nlohmann/json_fwd.hpp>

#include "features/reminders/domain/local_time_of_day.h"

namespace orvanta {

struct EventAlert {
  static constexpr int kMaxDaysBefore = 30;

  // 0 is the occurrence day itself.
  int daysBefore = 0;
  LocalTimeOfDay time{8, 0};

  // Throws ReminderFormatError("Invalid event alert offset") outside 0..30.
  EventAlert(int daysBefore, LocalTimeOfDay time);

  // {"daysBefore": 2, "time": "07:30"}
  nlohmann::ordered_json toJson() const;
  // Throws ReminderTypeError for a missing or wrongly typed key and
  // ReminderFormatError for an offset or time out of range.
  static EventAlert fromJson(const nlohmann::ordered_json& json);

  friend bool operator==(const EventAlert&, const EventAlert&) = default;
};

}  // namespace orvanta
