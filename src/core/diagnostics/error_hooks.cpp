/*
 * Keeps the two process-wide error handlers and passes errors on to them. Both live in one lazily
 * built Hooks object that the getters, setters, report functions and reset share. Both console
 * fallbacks format their line through describe.
 */
#include "core/diagnostics/error_hooks.h"

#include <QDebug>

namespace orvanta {

namespace {

struct Hooks {
  ErrorHooks::FrameworkHandler framework = ErrorHooks::presentError();
  ErrorHooks::PlatformHandler platform;
};

Hooks& hooks() {
  static Hooks instance;
  return instance;
}

QString describe(const ReportedError& error, const QString& stack) {
  QString line = error.type + QStringLiteral(": ") + error.text;
  if (!stack.isEmpty()) line += QStringLiteral("\n") + stack;
  return line;
}

}  // namespace

ErrorHooks::FrameworkHandler ErrorHooks::presentError() {
  // Built once, so every call returns the same pointer and comparing it with frameworkHandler()
  // tells whether the default is in place.
  static const FrameworkHandler present = makeFrameworkHandler([](const FrameworkErrorReport& report) {
    qWarning().noquote() << describe(report.error, report.stack);
  });
  return present;
}

ErrorHooks::FrameworkHandler ErrorHooks::frameworkHandler() { return hooks().framework; }
void ErrorHooks::setFrameworkHandler(FrameworkHandler handler) { hooks().framework = std::move(handler); }
ErrorHooks::PlatformHandler ErrorHooks::platformHandler() { return hooks().platform; }
void ErrorHooks::setPlatformHandler(PlatformHandler handler) { hooks().platform = std::move(handler); }

// With a null framework handler the report is dropped without output; a missing platform handler
// leads to printing instead.
void ErrorHooks::reportFrameworkError(const FrameworkErrorReport& report) {
  // Held by value: a handler may replace itself while it runs.
  if (auto handler = hooks().framework) (*handler)(report);
}

void ErrorHooks::reportUncaught(const ReportedError& error, const QString& stack) {
  bool handled = false;
  if (auto handler = hooks().platform) handled = (*handler)(error, stack);
  if (!handled) qCritical().noquote() << "Uncaught" << describe(error, stack);
}

// A fresh Hooks calls presentError() again and so gets the same default pointer as before.
void ErrorHooks::reset() { hooks() = Hooks{}; }

}  // namespace orvanta
