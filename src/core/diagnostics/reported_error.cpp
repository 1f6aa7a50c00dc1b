/*
 * Reduces a caught exception to a readable type name and its message.
 */
#include "core/diagnostics/reported_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orvanta {

namespace {

QString typeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; if it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

}  // namespace

ReportedError ReportedError::from(const std::exception& error) {
  return {typeName(typeid(error)), QString::fromUtf8(error.what())};
}

ReportedError ReportedError::from(std::exception_ptr error) {
  if (!error) return {QStringLiteral("unknown"), QString()};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // Caught by reference, so typeid still sees the thrown type: a std::runtime_error is not
    // reported as std::exception.
    return from(e);
  } catch (...) {
    return {QStringLiteral("unknown"), QStringLiteral("unknown error")};
  }
}

}  // namespace orvanta
