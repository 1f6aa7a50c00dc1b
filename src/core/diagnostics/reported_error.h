#pragma once

#include <exception>

#include <QString>

namespace orvanta {

// An error as the diagnostics see it: the name of its type and its text form.
// Failures are C++ exceptions or engine errors; both are reduced to this so
// that they can be buffered, forwarded and scrubbed alike.
struct ReportedError {
  QString type;
  QString text;

  static ReportedError from(const std::exception& error);
  // Reads the exception held by `error`; anything that is not a
  // std::exception keeps the type name "unknown".
  static ReportedError from(std::exception_ptr error);

  friend bool operator==(const ReportedError&, const ReportedError&) = default;
};

}  // namespace orvanta
