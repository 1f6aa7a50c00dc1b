#pragma once
// A repetition rule written in one calendar: every n-th day, week, month or
// year from a start, with optional weekdays, an end day and a count.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/calendar_date.h"

namespace orvanta {

enum class RecurrenceFrequency { once, daily, weekly, monthlyByDay, yearly };

// What a monthly or yearly rule does in a month that lacks the start's day.
enum class MissingDayPolicy { skip, lastDayOfMonth };

std::string_view recurrenceFrequencyName(RecurrenceFrequency frequency);
std::optional<RecurrenceFrequency> recurrenceFrequencyFromName(std::string_view name);
std::string_view missingDayPolicyName(MissingDayPolicy policy);
std::optional<MissingDayPolicy> missingDayPolicyFromName(std::string_view name);

struct RecurrenceRule {
  RecurrenceFrequency frequency = RecurrenceFrequency::once;
  // The first occurrence; its calendar is the rule's calendar.
  CalendarDate start;
  int interval = 1;
  // Weekly rules only: ISO weekdays (Monday 1 … Sunday 7); empty means the
  // start's weekday.
  std::vector<int> daysOfWeek;
  MissingDayPolicy missingDayPolicy = MissingDayPolicy::lastDayOfMonth;
  // The last day on which an occurrence may fall (inclusive).
  std::optional<CalendarDate> until;
  // At most this many occurrences, counted from the start.
  std::optional<int> count;

  // The reasons the rule is invalid, in a fixed order; empty when valid.
  std::vector<std::string> validate(const CalendarConverter& converter) const;

  RecurrenceRule withCount(std::optional<int> value) const {
    auto copy = *this;
    copy.count = value;
    return copy;
  }
  RecurrenceRule withUntil(std::optional<CalendarDate> value) const {
    auto copy = *this;
    copy.until = value;
    return copy;
  }

  // The stored form: {"frequency", "start", "interval", "daysOfWeek",
  // "missingDayPolicy", "until", "count"}.
  nlohmann::ordered_json toJson() const;
  // Missing or null "interval" reads as 1, "daysOfWeek" as none and
  // "missingDayPolicy" as lastDayOfMonth. Throws CalendarArgumentError (or
  // CalendarRangeError for a date field) on anything else malformed.
  static RecurrenceRule fromJson(const nlohmann::ordered_json& json);
  static std::optional<RecurrenceRule> tryFromJson(const nlohmann::ordered_json& json);

  friend bool operator==(const RecurrenceRule&, const RecurrenceRule&) = default;
};

}  // namespace orvanta
