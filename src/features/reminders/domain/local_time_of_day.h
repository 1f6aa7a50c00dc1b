#pragma once
// A wall-clock time without a date, written "HH:MM".
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orvanta {

class LocalTimeOfDay {
 public:
  // Throws ReminderFormatError unless hour is 0..23 and minute 0..59.
  LocalTimeOfDay(int hour, int minute);

  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int minutesOfDay() const { return hour_ * 60 + minute_; }

  // "08:05"; the JSON value is the same text.
  std::string toString() const;
  std::string toJson() const { return toString(); }
  // Exactly two ":"-separated integers ("7:5" reads as 07:05). Throws
  // ReminderFormatError("Invalid local time", text) otherwise.
  static LocalTimeOfDay fromJson(std::string_view text);

  friend bool operator==(const LocalTimeOfDay&, const LocalTimeOfDay&) = default;

 private:
  int hour_;
  int minute_;
};

}  // namespace orvanta

template <>
struct std::hash<orvanta::LocalTimeOfDay> {
  std::size_t operator()(const orvanta::LocalTimeOfDay& time) const noexcept {
    return static_cast<std::size_t>(time.minutesOfDay());
  }
};
