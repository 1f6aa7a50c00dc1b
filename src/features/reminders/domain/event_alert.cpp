#include "features/reminders/domain/event_alert.h"

#include <nlohmann/json.hpp>

#include "features/reminders/domain/reminder_errors.h"

namespace orvanta {

EventAlert::EventAlert(int days, LocalTimeOfDay at) : daysBefore(days), time(at) {
  if (days < 0 || days > kMaxDaysBefore) throw ReminderFormatError("Invalid event alert offset", std::to_string(days));
}

nlohmann::ordered_json EventAlert::toJson() const {
  return nlohmann::ordered_json{{"daysBefore", daysBefore}, {"time", time.toJson()}};
}

EventAlert EventAlert::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw ReminderTypeError("alerts[]", "an object");
  const auto days = json.find("daysBefore");
  if (days == json.end() || !days->is_number_integer()) throw ReminderTypeError("daysBefore", "an integer");
  const auto value = days->get<long long>();
  if (value < 0 || value > kMaxDaysBefore) throw ReminderFormatError("Invalid event alert offset", std::to_string(value));
  const auto time = json.find("time");
  if (time == json.end() || !time->is_string()) throw ReminderTypeError("time", "a text");
  return {static_cast<int>(value), LocalTimeOfDay::fromJson(time->get_ref<const std::string&>())};
}

}  // namespace orvanta
