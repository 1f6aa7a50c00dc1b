#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "core/diagnostics/reported_error.h"

namespace orvanta {

// An error the UI engine reports about itself (a QML warning or error: a
// failed binding, a script exception, a component that did not load).
struct FrameworkErrorReport {
  ReportedError error;
  QString stack;  // "file:line:column" of the QML source when known
};

// The application's two process-wide error hooks.
//  - The framework hook receives errors of the UI engine (QML engine warnings
//    and errors). Its default prints the report to the console.
//  - The platform hook receives exceptions that escape an event handler (see
//    EngineApplication::notify) or a task started with runDetached, which
//    would otherwise end the event loop or be lost. It answers whether
//    it handled the error; without a hook, or when it answers false, the error
//    is printed to the console and the event loop goes on.
// Handlers are held by shared pointer so that whoever installs one can later
// tell whether it is still in place.
class ErrorHooks {
 public:
  using FrameworkHandler = std::shared_ptr<const std::function<void(const FrameworkErrorReport&)>>;
  using PlatformHandler = std::shared_ptr<const std::function<bool(const ReportedError&, const QString&)>>;

  ErrorHooks() = delete;

  static FrameworkHandler frameworkHandler();
  static void setFrameworkHandler(FrameworkHandler handler);
  static PlatformHandler platformHandler();
  static void setPlatformHandler(PlatformHandler handler);

  // The default framework handler: prints the report.
  static FrameworkHandler presentError();

  // Entry points for the engine glue.
  static void reportFrameworkError(const FrameworkErrorReport& report);
  static void reportUncaught(const ReportedError& error, const QString& stack = {});

  // Puts the defaults back (no platform handler, the printing framework one).
  static void reset();
};

template <typename F>
ErrorHooks::FrameworkHandler makeFrameworkHandler(F&& f) {
  return std::make_shared<const std::function<void(const FrameworkErrorReport&)>>(std::forward<F>(f));
}

template <typename F>
ErrorHooks::PlatformHandler makePlatformHandler(F&& f) {
  return std::make_shared<const std::function<bool(const ReportedError&, const QString&)>>(std::forward<F>(f));
}

}  // namespace orvanta
