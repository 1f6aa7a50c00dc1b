/*
 * Writes a calendar date as text or JSON and rebuilds it from JSON. Reading checks the shape first
 * and then hands the fields to the constructor, so a date from JSON obeys the same limits as one
 * built in code. tryFromJson turns a failure into an empty result.
 */
#include "core/calendar/calendar_date.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_errors.h"

namespace orvanta {

// Call this just when a field is known to be bad: the day is blamed by elimination, without a test
// of its own.
void CalendarDate::throwFieldOutOfRange() const {
  if (_year < 1 || _year > 9999) throw outOfRange("year", _year, 1, 9999);
  if (_month < 1 || _month > 12) throw outOfRange("month", _month, 1, 12);
  throw outOfRange("day", _day, 1, 31);
}

std::string CalendarDate::toString() const {
  char buffer[32];
  // With fields in range this takes 11 characters and the terminator, well within the buffer.
  std::snprintf(buffer, sizeof buffer, ":%04d-%02d-%02d", _year, _month, _day);
  return std::string(calendarSystemName(_system)) + buffer;
}

nlohmann::ordered_json CalendarDate::toJson() const {
  return nlohmann::ordered_json{{"calendar", std::string(calendarSystemName(_system))},
                                {"year", _year},
                                {"month", _month},
                                {"day", _day}};
}

namespace {
int intField(const nlohmann::ordered_json& json, const char* key) {
  auto it = json.find(key);
  // The stored JSON type decides, so 9.0 is refused although its value is whole.
  if (it == json.end() || !it->is_number_integer()) {
    throw CalendarArgumentError(key, std::string("must be an integer"));
  }
  const auto value = it->get<std::int64_t>();
  // Anything beyond int is out of every field's range; keep the value for the
  // range error without narrowing it first.
  if (value < -1'000'000'000 || value > 1'000'000'000) throw CalendarRangeError(key, value, "Value out of range");
  return static_cast<int>(value);
}
}  // namespace

CalendarDate CalendarDate::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw CalendarArgumentError("date", "must be an object");
  auto calendar = json.find("calendar");
  if (calendar == json.end() || !calendar->is_string()) {
    throw CalendarArgumentError("calendar", "must be a calendar name");
  }
  auto system = calendarSystemFromName(calendar->get<std::string>());
  if (!system) throw CalendarArgumentError("calendar", "unknown calendar \"" + calendar->get<std::string>() + "\"");
  // intField lets a year such as 12000 through; the constructor then rejects it with the limits
  // 1..9999.
  return CalendarDate(*system, intField(json, "year"), intField(json, "month"), intField(json, "day"));
}

std::optional<CalendarDate> CalendarDate::tryFromJson(const nlohmann::ordered_json& json) {
  try {
    return fromJson(json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace orvanta
