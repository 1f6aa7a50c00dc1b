#pragma once
// Errors of reading stored personal events. Each names what it rejected so a
// caller can tell a bad record from a bad program; none carries more of the
// record than the rejected value.
#include <stdexcept>
#include <string>

namespace orvanta {

// A text or number that does not have the expected form ("Invalid local
// time", "Invalid event alert offset", a day or date-time text).
class ReminderFormatError : public std::invalid_argument {
 public:
  ReminderFormatError(std::string message, std::string source)
      : std::invalid_argument(message + ": " + source), message_(std::move(message)), source_(std::move(source)) {}

  const std::string& message() const { return message_; }
  const std::string& source() const { return source_; }

 private:
  std::string message_;
  std::string source_;
};

// A required key is missing or a value has the wrong kind (a number where a
// text belongs, an object where a list belongs).
class ReminderTypeError : public std::invalid_argument {
 public:
  ReminderTypeError(const std::string& key, const std::string& expected)
      : std::invalid_argument("\"" + key + "\" must be " + expected), key_(key) {}

  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// The name of the kind of a failure, without its message: what may leave the
// device when a stored record cannot be read.
std::string reminderErrorKind(const std::exception& error);

}  // namespace orvanta
