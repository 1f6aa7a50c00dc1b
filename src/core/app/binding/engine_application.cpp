/*
 * Wraps Qt's event dispatch so that an exception leaving a handler becomes an error report.
 */
#include "core/app/binding/engine_application.h"

#include <exception>

#include "core/diagnostics/error_hooks.h"
#include "core/diagnostics/reported_error.h"

namespace orvanta {

EngineApplication::EngineApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}

bool EngineApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QGuiApplication::notify(receiver, event);
  } catch (...) {
    // std::current_exception() holds the exception only inside this handler, so the report is made
    // here.
    ErrorHooks::reportUncaught(ReportedError::from(std::current_exception()));
    return false;
  }
}

}  // namespace orvanta
