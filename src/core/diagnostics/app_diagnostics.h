#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QFuture>
#include <QString>
#include <qcoro/qcorotask.h>

#include "core/diagnostics/crash_report_options.h"
#include "core/diagnostics/crash_report_types.h"
#include "core/diagnostics/reported_error.h"

namespace orvanta {

// Extra data of a report: an object whose booleans, integers and doubles keep
// their type; every other value is sent as its scrubbed text form.
using ReportData = Json;

// The one place through which the application reports unexpected failures,
// and the start-up side of crash reporting: the early-error buffer that holds
// failures until the crash-report client runs.
class AppDiagnostics {
 public:
  AppDiagnostics() = delete;

  using Body = std::function<QCoro::Task<void>()>;
  // Completes when the first frame has been rendered.
  using FirstFrame = std::function<QCoro::Task<void>()>;

  static constexpr int earlyErrorLimit = 8;

  // Runs `body` with both error hooks buffering (at most 8) and forwarding to
  // the handlers that were in place. Crash reporting starts after the first
  // frame, or at once when the body fails; the body's failure then propagates
  // unchanged. Completes once crash reporting has been started.
  static QCoro::Task<void> startMobile(Body body, FirstFrame firstFrame);

  // The crash-report client's options: the DSN from the installation
  // settings, the production environment, the scrubbing hooks.
  static void applyOptions(CrashReportOptions& options);

  // Reports a failure the user cannot fix, under a dotted event name. Prints
  // "<name>: <scrubbed error text>" and, while reporting is enabled, sends
  // the name once per run.
  static void failure(const QString& name, const ReportedError& error, const QString& stack = {},
                      const ReportData& data = ReportData::object());
  static void failure(const QString& name, const std::exception& error, const QString& stack = {},
                      const ReportData& data = ReportData::object());
  // A failure without an error object, sent at warning level.
  static void followUp(const QString& name, const ReportData& data = ReportData::object());

  // True once the crash-report client has started successfully.
  static bool reportingEnabled();

 private:
  friend struct AppDiagnosticsTestAccess;
  struct Run;

  static QCoro::Task<void> enableDiagnostics(Run& run);
  // Back to the state at load: nothing sent, reporting off, no client.
  static void _reset();
  static void _send(const QString& name, const ReportData& data, const ReportedError* error, const QString& stack);
  static LogAttributes _attributes(const ReportData& data);
  static void _ignoreSendFailure(QFuture<void> submission);
  static std::optional<CrashEvent> _scrubEvent(CrashEvent event);
  static std::optional<CrashLog> _scrubLog(CrashLog line);
  static std::optional<Breadcrumb> _scrubBreadcrumb(Breadcrumb breadcrumb);
  static void _scrubCrumb(Breadcrumb& breadcrumb);
};

}  // namespace orvanta
