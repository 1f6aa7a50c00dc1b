#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QFuture>
#include <QString>

#include "core/diagnostics/crash_report_options.h"
#include "core/diagnostics/crash_report_transport.h"
#include "core/diagnostics/crash_report_types.h"
#include "core/diagnostics/error_hooks.h"
#include "core/diagnostics/reported_error.h"

namespace orvanta {

// What a single capture may change before the event is built.
struct CrashScope {
  QMap<QString, QString> tags;
  QStringList fingerprint;
  std::optional<CrashLevel> level;
};

using ScopeConfigurator = std::function<void(CrashScope&)>;

// Our own small crash-report client: builds events, runs the before-send
// hooks and posts what survives them. Without a DSN it keeps working but
// sends nothing. Lives on the UI thread.
class CrashReportClient {
 public:
  // Throws std::invalid_argument for a DSN that is set but not valid.
  explicit CrashReportClient(CrashReportOptions options);
  ~CrashReportClient();

  CrashReportClient(const CrashReportClient&) = delete;
  CrashReportClient& operator=(const CrashReportClient&) = delete;

  const CrashReportOptions& options() const { return options_; }
  bool isSending() const { return transport_ != nullptr; }

  QFuture<void> captureException(const ReportedError& error, const QString& stack,
                                 const ScopeConfigurator& scope = {});
  QFuture<void> captureMessage(const QString& message, CrashLevel level, const ScopeConfigurator& scope = {});
  // Sent with the probability of the trace sample rate.
  QFuture<void> captureTransaction(CrashEvent transaction);
  QFuture<void> log(CrashLevel level, const QString& body, LogAttributes attributes = {});
  void addBreadcrumb(Breadcrumb breadcrumb);

  // Hooks the client into the application's error hooks, ahead of whatever
  // handlers are in place (which still run), and takes itself out again.
  void installErrorHandlers();
  void removeErrorHandlers();

  static constexpr size_t maxBreadcrumbs = 100;

 private:
  QFuture<void> submit(CrashEvent event);
  QFuture<void> post(const Json& document);
  CrashEvent newEvent(CrashLevel level, const ScopeConfigurator& scope) const;

  CrashReportOptions options_;
  std::unique_ptr<CrashReportTransport> transport_;
  std::deque<Breadcrumb> breadcrumbs_;
  ErrorHooks::FrameworkHandler frameworkHandler_;
  ErrorHooks::PlatformHandler platformHandler_;
  ErrorHooks::FrameworkHandler previousFramework_;
  ErrorHooks::PlatformHandler previousPlatform_;
  std::shared_ptr<CrashReportClient*> self_;
};

// The process-wide client.
class CrashReporting {
 public:
  CrashReporting() = delete;

  // Builds the client from the options the callback fills and makes it the
  // current one. Throws when the options are not usable.
  static void init(const std::function<void(CrashReportOptions&)>& configure);
  // The current client, or null before init.
  static CrashReportClient* client();
  static void close();
};

}  // namespace orvanta
