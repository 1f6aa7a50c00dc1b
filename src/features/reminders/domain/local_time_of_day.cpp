#include "features/reminders/domain/local_time_of_day.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "features/reminders/domain/reminder_errors.h"

namespace orvanta {

namespace {

constexpr const char* kInvalidLocalTime = "Invalid local time";

// A decimal integer with an optional sign; anything else is a format error
// naming the part, as an integer reader would.
int integerPart(std::string_view part) {
  std::string_view digits = part;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || ec != std::errc() || ptr != end) {
    throw ReminderFormatError("Invalid radix-10 number", std::string(part));
  }
  return value;
}

}  // namespace

LocalTimeOfDay::LocalTimeOfDay(int hour, int minute) : hour_(hour), minute_(minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    throw ReminderFormatError(kInvalidLocalTime, std::to_string(hour) + ":" + std::to_string(minute));
  }
}

std::string LocalTimeOfDay::toString() const {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hour_, minute_);
  return text;
}

LocalTimeOfDay LocalTimeOfDay::fromJson(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    throw ReminderFormatError(kInvalidLocalTime, std::string(text));
  }
  const int hour = integerPart(text.substr(0, colon));
  const int minute = integerPart(text.substr(colon + 1));
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) throw ReminderFormatError(kInvalidLocalTime, std::string(text));
  return {hour, minute};
}

}  // namespace orvanta
