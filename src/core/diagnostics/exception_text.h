#pragma once
// The text of a caught error for logs and messages: what() of a standard
// exception, "unknown error" for anything else, empty for no error.
#include <exception>
#include <string>

namespace orvanta {

inline std::string exceptionText(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace orvanta
