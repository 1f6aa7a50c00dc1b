#pragma once
// Errors raised by the calendar types. Each names the argument it rejects so
// that callers and diagnostics can tell which input was wrong.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace orvanta {

// A number outside its allowed range (a date field, a year outside a
// calendar's supported years, a month-offset value, a result count).
class CalendarRangeError : public std::out_of_range {
 public:
  CalendarRangeError(std::string argument, std::int64_t value, std::string message);

  const std::string& argument() const { return _argument; }
  std::int64_t value() const { return _value; }
  const std::string& message() const { return _message; }

 private:
  std::string _argument;
  std::int64_t _value;
  std::string _message;
};

// An argument that is not acceptable as a whole (an invalid date, an invalid
// rule, an inconsistent month table).
class CalendarArgumentError : public std::invalid_argument {
 public:
  CalendarArgumentError(std::string argument, std::string message);

  const std::string& argument() const { return _argument; }
  const std::string& message() const { return _message; }

 private:
  std::string _argument;
  std::string _message;
};

// The converter's inputs contradict each other (no lunar month holds a day).
class CalendarStateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The range error for a value outside lo..hi (inclusive).
CalendarRangeError outOfRange(const std::string& argument, std::int64_t value, std::int64_t lo, std::int64_t hi);

}  // namespace orvanta
