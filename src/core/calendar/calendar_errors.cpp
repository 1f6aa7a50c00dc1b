/*
 * Composes the one-line text that what() returns and keeps its parts separately, so callers can
 * read the argument or value without parsing.
 */
#include "core/calendar/calendar_errors.h"

namespace orvanta {

namespace {
std::string rangeText(const std::string& argument, std::int64_t value, const std::string& message) {
  return argument + ": " + message + " (got " + std::to_string(value) + ")";
}
}  // namespace

CalendarRangeError::CalendarRangeError(std::string argument, std::int64_t value, std::string message)
    : std::out_of_range(rangeText(argument, value, message)),
      _argument(std::move(argument)),
      _value(value),
      _message(std::move(message)) {}

CalendarArgumentError::CalendarArgumentError(std::string argument, std::string message)
    : std::invalid_argument(argument.empty() ? message : argument + ": " + message),
      _argument(std::move(argument)),
      _message(std::move(message)) {}

CalendarRangeError outOfRange(const std::string& argument, std::int64_t value, std::int64_t lo, std::int64_t hi) {
  return CalendarRangeError(argument, value,
                            "Not in inclusive range " + std::to_string(lo) + ".." + std::to_string(hi));
}

}  // namespace orvanta
