/*
 * Runs the start-up phase under temporary error hooks and afterwards sends named failures to the
 * crash-report client. startMobile collects early errors in a Run; enableDiagnostics then takes
 * the hooks out, starts the client and replays what was collected. From then on failure and
 * followUp go through _send, which consults the shared State to decide whether a name may still go
 * out. The client calls back into the scrub functions that applyOptions registers, so event text
 * is scrubbed just before posting rather than when it is captured.
 */
#include "core/diagnostics/app_diagnostics.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDebug>

#include "core/config/installation_settings.h"
#include "core/diagnostics/crash_report_client.h"
#include "core/diagnostics/diagnostics_scrub.h"
#include "core/diagnostics/error_hooks.h"

namespace orvanta {

namespace {

// Shared by the whole process. A name stays in sent until _reset, so a failure that keeps
// recurring goes out once.
struct State {
  bool reportingEnabled = false;
  std::set<QString> sent;
};

State& state() {
  static State instance;
  return instance;
}

QString scrubbed(const QString& text) { return DiagnosticsScrub::apply(text); }

void debugLine(const QString& line) { qDebug().noquote() << line; }

}  // namespace

// One run of startMobile: the early errors and the handlers around them.
struct AppDiagnostics::Run {
  std::vector<std::pair<ReportedError, QString>> buffer;
  ErrorHooks::FrameworkHandler savedFramework;
  ErrorHooks::PlatformHandler savedPlatform;
  // Kept so that enableDiagnostics can tell whether these handlers are still the installed ones.
  ErrorHooks::FrameworkHandler ownFramework;
  ErrorHooks::PlatformHandler ownPlatform;

  // Keeps the earliest errors, not the latest: with eight entries held, a ninth is not stored,
  // though the handlers still forward it.
  void remember(const ReportedError& error, const QString& stack) {
    if (buffer.size() < size_t(earlyErrorLimit)) buffer.emplace_back(error, stack);
  }
};

bool AppDiagnostics::reportingEnabled() { return state().reportingEnabled; }

void AppDiagnostics::_reset() {
  state() = State{};
  CrashReporting::close();
  ErrorHooks::reset();
}

QCoro::Task<void> AppDiagnostics::startMobile(Body body, FirstFrame firstFrame) {
  if (!QCoreApplication::instance()) {
    // Thrown inside a coroutine, so the caller meets it when awaiting the task, not at the call
    // itself.
    throw std::logic_error("the application object must exist before start-up");
  }
  // Shared with the handlers, which may outlive this frame if another
  // component chains to them.
  auto run = std::make_shared<Run>();
  // Read before the run's own handlers go in; otherwise the run would forward to itself.
  run->savedFramework = ErrorHooks::frameworkHandler();
  run->savedPlatform = ErrorHooks::platformHandler();
  // The run owns its handlers, so a strong reference inside them would be a cycle that is never
  // freed. Once the run is gone, a handler that is still chained finds nothing to lock and does no
  // work.
  std::weak_ptr<Run> weakRun = run;

  run->ownFramework = makeFrameworkHandler([weakRun](const FrameworkErrorReport& report) {
    auto r = weakRun.lock();
    if (!r) return;
    r->remember(report.error, report.stack);
    if (auto saved = r->savedFramework) (*saved)(report);
  });
  run->ownPlatform = makePlatformHandler([weakRun](const ReportedError& error, const QString& stack) {
    auto r = weakRun.lock();
    if (!r) return false;
    r->remember(error, stack);
    if (auto saved = r->savedPlatform) return (*saved)(error, stack);
    return false;
  });
  ErrorHooks::setFrameworkHandler(run->ownFramework);
  ErrorHooks::setPlatformHandler(run->ownPlatform);

  std::exception_ptr bodyFailure;
  try {
    co_await body();
  } catch (...) {
    // co_await is not allowed inside a catch block, so the exception is carried out of it and
    // rethrown after enableDiagnostics has finished.
    bodyFailure = std::current_exception();
  }
  if (bodyFailure) {
    co_await enableDiagnostics(*run);
    std::rethrow_exception(bodyFailure);
  }
  co_await firstFrame();
  co_await enableDiagnostics(*run);
}

QCoro::Task<void> AppDiagnostics::enableDiagnostics(Run& run) {
  // The hooks go back before init, because the client chains to whatever handlers are current when
  // it installs its own. A handler that another component put in meanwhile does not compare equal
  // and stays.
  if (ErrorHooks::frameworkHandler() == run.ownFramework) ErrorHooks::setFrameworkHandler(run.savedFramework);
  if (ErrorHooks::platformHandler() == run.ownPlatform) ErrorHooks::setPlatformHandler(run.savedPlatform);
  try {
    // A malformed DSN makes init throw, which leaves reportingEnabled false and lets start-up go
    // on. An empty DSN does not throw: reporting then counts as enabled, but the client posts
    // nothing.
    CrashReporting::init(&AppDiagnostics::applyOptions);
    state().reportingEnabled = true;
    for (const auto& [error, stack] : run.buffer) {
      // Caught per entry, so one error that cannot be captured does not hold back the rest of the
      // buffer.
      try {
        _ignoreSendFailure(CrashReporting::client()->captureException(error, stack));
      } catch (...) {
      }
    }
  } catch (const std::exception& e) {
    debugLine(QStringLiteral("Crash reporting failed to initialise: ") + scrubbed(QString::fromUtf8(e.what())));
  } catch (...) {
    debugLine(QStringLiteral("Crash reporting failed to initialise: unknown error"));
  }
  run.buffer.clear();
  // There is no co_await in this body, so this statement is what makes the function a coroutine.
  co_return;
}

void AppDiagnostics::applyOptions(CrashReportOptions& options) {
  options.dsn = InstallationSettings::current().crashReportDsn;
  options.environment = QStringLiteral("production");
  // Lets about one transaction in five through the draw in captureTransaction.
  options.tracesSampleRate = 0.2;
  options.autoSessionTracking = true;
  options.beforeSend = &AppDiagnostics::_scrubEvent;
  options.beforeSendTransaction = &AppDiagnostics::_scrubEvent;
  options.beforeSendLog = &AppDiagnostics::_scrubLog;
  options.beforeBreadcrumb = &AppDiagnostics::_scrubBreadcrumb;
  options.sendTimeout = std::chrono::seconds(2);
  options.idleTimeout = std::chrono::seconds(2);
}

void AppDiagnostics::failure(const QString& name, const ReportedError& error, const QString& stack,
                             const ReportData& data) {
  debugLine(name + QStringLiteral(": ") + scrubbed(error.text));
  // Passes the unscrubbed error on; its text is scrubbed later by _scrubEvent. Printing happens on
  // each call, sending only on the first for a name.
  _send(name, data, &error, stack);
}

void AppDiagnostics::failure(const QString& name, const std::exception& error, const QString& stack,
                             const ReportData& data) {
  failure(name, ReportedError::from(error), stack, data);
}

void AppDiagnostics::followUp(const QString& name, const ReportData& data) {
  debugLine(name);
  // The null error makes _send choose the message path at warning level.
  _send(name, data, nullptr, {});
}

void AppDiagnostics::_send(const QString& name, const ReportData& data, const ReportedError* error,
                           const QString& stack) {
  // Tested before the name is recorded, so a failure met while reporting is off does not use up
  // its one submission.
  if (!state().reportingEnabled) return;
  // The name counts as sent from here on, whatever becomes of the submission.
  if (!state().sent.insert(name).second) return;
  try {
    auto* client = CrashReporting::client();
    if (!client) return;
    LogAttributes attributes = _attributes(data);
    // Capturing name by reference works because the client runs the configurator before the
    // capture call returns. The fingerprint holds just the name, whatever the error text says.
    auto scope = [&name, error](CrashScope& s) {
      s.tags.insert(QStringLiteral("follow_up"), name);
      s.fingerprint = QStringList{name};
      if (error) s.level = CrashLevel::error;
    };
    if (!error) {
      // Two items go out per name: a log line that carries the attributes, and an event that
      // carries the tag and fingerprint.
      _ignoreSendFailure(client->log(CrashLevel::warning, name, std::move(attributes)));
      _ignoreSendFailure(client->captureMessage(name, CrashLevel::warning, scope));
    } else {
      _ignoreSendFailure(client->log(CrashLevel::error, name, std::move(attributes)));
      _ignoreSendFailure(client->captureException(*error, stack, scope));
    }
  } catch (...) {
    // Reporting a failure must never become a failure of the caller.
  }
}

// Maps {"count": 3, "ratio": 0.5, "ids": [1, 2]} to an integer, a double and the string "[1,2]".
// Data that is not an object yields no attributes.
LogAttributes AppDiagnostics::_attributes(const ReportData& data) {
  LogAttributes attributes;
  if (!data.is_object()) return attributes;
  for (const auto& [key, value] : data.items()) {
    const QString k = QString::fromStdString(key);
    if (value.is_boolean()) {
      attributes.emplace_back(k, LogAttribute{QStringLiteral("boolean"), value});
    } else if (value.is_number_integer()) {
      attributes.emplace_back(k, LogAttribute{QStringLiteral("integer"), value});
    } else if (value.is_number_float()) {
      attributes.emplace_back(k, LogAttribute{QStringLiteral("double"), value});
    } else {
      // Null, arrays and nested objects become compact JSON text. The replace handler substitutes
      // invalid UTF-8, where the default one would throw.
      const std::string text = value.is_string() ? value.get<std::string>()
                                                 : value.dump(-1, ' ', false, Json::error_handler_t::replace);
      attributes.emplace_back(
          k, LogAttribute{QStringLiteral("string"), DiagnosticsScrub::apply(QString::fromStdString(text)).toStdString()});
    }
  }
  return attributes;
}

void AppDiagnostics::_ignoreSendFailure(QFuture<void> submission) {
  // The submission is not awaited; the failure handler absorbs its exception, so a lost report
  // stays silent.
  submission.then([] {}).onFailed([] {});
}

std::optional<CrashEvent> AppDiagnostics::_scrubEvent(CrashEvent event) {
  // Tags may be unset, so an empty map stands in. Inserting replaces a distribution tag that is
  // already there.
  auto tags = event.tags.value_or(QMap<QString, QString>{});
  tags.insert(QStringLiteral("distribution"), QStringLiteral("windows"));
  event.tags = std::move(tags);
  if (event.message) event.message = scrubbed(*event.message);
  if (event.transaction) event.transaction = scrubbed(*event.transaction);
  if (event.requestUrl) event.requestUrl = scrubbed(*event.requestUrl);
  for (auto& exception : event.exceptions) {
    if (exception.value) exception.value = scrubbed(*exception.value);
  }
  // Crumbs added through the client were scrubbed on arrival, but a transaction can bring its own.
  for (auto& crumb : event.breadcrumbs) _scrubCrumb(crumb);
  if (event.user) event.user->ipAddress.reset();
  return event;
}

void AppDiagnostics::_scrubCrumb(Breadcrumb& breadcrumb) {
  if (breadcrumb.message) breadcrumb.message = scrubbed(*breadcrumb.message);
  if (breadcrumb.data && breadcrumb.data->is_object()) {
    for (auto& [key, value] : breadcrumb.data->items()) {
      if (value.is_string()) {
        value = DiagnosticsScrub::apply(QString::fromStdString(value.get<std::string>())).toStdString();
      }
    }
  }
}

std::optional<Breadcrumb> AppDiagnostics::_scrubBreadcrumb(Breadcrumb breadcrumb) {
  _scrubCrumb(breadcrumb);
  return breadcrumb;
}

std::optional<CrashLog> AppDiagnostics::_scrubLog(CrashLog line) {
  // Relies on the order of the CrashLevel values: whatever compares at or below info is dropped.
  if (line.level <= CrashLevel::info) return std::nullopt;
  line.body = scrubbed(line.body);
  LogAttributes attributes;
  attributes.reserve(line.attributes.size());
  // Lines from _send arrive with scrubbed strings, but log can also be called directly on the
  // client. Values that are not strings keep their type.
  for (auto& [key, attribute] : line.attributes) {
    if (attribute.value.is_string()) {
      const QString value = scrubbed(QString::fromStdString(attribute.value.get<std::string>()));
      attributes.emplace_back(key, LogAttribute{QStringLiteral("string"), value.toStdString()});
    } else {
      attributes.emplace_back(key, attribute);
    }
  }
  line.attributes = std::move(attributes);
  return line;
}

}  // namespace orvanta
