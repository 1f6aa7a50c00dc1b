#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>

#include "core/diagnostics/crash_report_types.h"

namespace orvanta {

// Options of the crash-report client, filled by a configuration callback when
// the client starts. Every hook may change what it is given; a hook answering
// nothing drops the item.
struct CrashReportOptions {
  // "<scheme>://<32 hex digit public key>@<host>[:port]/<project>"; empty
  // means the client sends nothing.
  QString dsn;
  QString environment = QStringLiteral("production");
  double tracesSampleRate = 0.0;
  bool autoSessionTracking = false;

  std::function<std::optional<CrashEvent>(CrashEvent)> beforeSend;
  std::function<std::optional<CrashEvent>(CrashEvent)> beforeSendTransaction;
  std::function<std::optional<CrashLog>(CrashLog)> beforeSendLog;
  std::function<std::optional<Breadcrumb>(Breadcrumb)> beforeBreadcrumb;

  // The whole request, from sending to the last byte of the answer.
  std::chrono::milliseconds sendTimeout{5000};
  // Longest silence of the connection while a request is under way.
  std::chrono::milliseconds idleTimeout{5000};
};

}  // namespace orvanta
