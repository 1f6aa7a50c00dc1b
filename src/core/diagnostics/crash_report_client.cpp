/*
 * Builds crash-report documents, passes them through the configured hooks and hands the survivors
 * to the transport. Exceptions and messages share newEvent and submit, while transactions and log
 * lines have hooks of their own; all of them end in post. The client can also chain itself into
 * the application's error hooks and must leave them before it dies. CrashReporting owns the single
 * current client and replaces it in an order that keeps this chain intact.
 */
#include "core/diagnostics/crash_report_client.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

#include <QPromise>
#include <QRandomGenerator>
#include <QUuid>

namespace orvanta {

namespace {

// Returned when an item is dropped or there is no transport, so callers get a successful future
// either way. Without finish, destroying the promise would cancel the future.
QFuture<void> settled() {
  QPromise<void> promise;
  promise.start();
  promise.finish();
  return promise.future();
}

// Id128 gives 32 hex digits without braces or hyphens.
QString newId() { return QUuid::createUuid().toString(QUuid::Id128); }

}  // namespace

CrashReportClient::CrashReportClient(CrashReportOptions options) : options_(std::move(options)) {
  // A blank DSN leaves transport_ null, and post then settles at once.
  if (!options_.dsn.trimmed().isEmpty()) {
    auto dsn = CrashReportDsn::parse(options_.dsn);
    // The DSN itself is a secret: the message does not repeat it.
    if (!dsn) throw std::invalid_argument("the crash-report DSN is not a valid endpoint URL with a public key");
    transport_ = std::make_unique<CrashReportTransport>(*dsn, options_.sendTimeout, options_.idleTimeout);
  }
  if (options_.autoSessionTracking && transport_) {
    // Goes straight to post, so no before-send hook sees this document, and its outcome is not
    // looked at.
    post(Json{{"type", "run"},
              {"run_id", newId().toStdString()},
              {"status", "started"},
              {"environment", options_.environment.toStdString()},
              {"timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}});
  }
}

// Must run while the members still exist, since installed handlers point back to this object.
CrashReportClient::~CrashReportClient() { removeErrorHandlers(); }

CrashEvent CrashReportClient::newEvent(CrashLevel level, const ScopeConfigurator& configure) const {
  CrashScope scope;
  if (configure) configure(scope);
  CrashEvent event;
  event.eventId = newId();
  event.timestamp = QDateTime::currentDateTimeUtc();
  // A level set by the configurator wins over the argument: the platform handler turns error into
  // fatal this way.
  event.level = scope.level.value_or(level);
  event.environment = options_.environment;
  // Copied, not moved, so later events carry the same trail.
  event.breadcrumbs.assign(breadcrumbs_.begin(), breadcrumbs_.end());
  if (!scope.tags.isEmpty()) event.tags = scope.tags;
  event.fingerprint = scope.fingerprint;
  return event;
}

QFuture<void> CrashReportClient::captureException(const ReportedError& error, const QString& stack,
                                                  const ScopeConfigurator& scope) {
  CrashEvent event = newEvent(CrashLevel::error, scope);
  event.exceptions.push_back({error.type, error.text, stack});
  return submit(std::move(event));
}

QFuture<void> CrashReportClient::captureMessage(const QString& message, CrashLevel level,
                                                const ScopeConfigurator& scope) {
  CrashEvent event = newEvent(level, scope);
  event.message = message;
  return submit(std::move(event));
}

QFuture<void> CrashReportClient::captureTransaction(CrashEvent transaction) {
  transaction.kind = CrashEvent::Kind::transaction;
  if (transaction.eventId.isEmpty()) transaction.eventId = newId();
  transaction.environment = options_.environment;
  // generateDouble lies in [0, 1), so a rate of 0 drops each transaction and a rate of 1 keeps
  // each one. The draw comes before the hook, which spares scrubbing what is not sent.
  if (QRandomGenerator::global()->generateDouble() >= options_.tracesSampleRate) return settled();
  if (options_.beforeSendTransaction) {
    auto kept = options_.beforeSendTransaction(std::move(transaction));
    if (!kept) return settled();
    transaction = std::move(*kept);
  }
  return post(transaction.toJson());
}

// The event is moved into the hook and is usable again only after the kept result is moved back.
QFuture<void> CrashReportClient::submit(CrashEvent event) {
  if (options_.beforeSend) {
    auto kept = options_.beforeSend(std::move(event));
    if (!kept) return settled();
    event = std::move(*kept);
  }
  return post(event.toJson());
}

QFuture<void> CrashReportClient::log(CrashLevel level, const QString& body, LogAttributes attributes) {
  CrashLog line{QDateTime::currentDateTimeUtc(), level, body, std::move(attributes)};
  if (options_.beforeSendLog) {
    auto kept = options_.beforeSendLog(std::move(line));
    if (!kept) return settled();
    line = std::move(*kept);
  }
  return post(line.toJson());
}

void CrashReportClient::addBreadcrumb(Breadcrumb breadcrumb) {
  if (!breadcrumb.timestamp.isValid()) breadcrumb.timestamp = QDateTime::currentDateTimeUtc();
  if (options_.beforeBreadcrumb) {
    // The hook runs before storing, so events copy crumbs in the form the hook returned. Beyond
    // 100 crumbs the oldest goes first.
    auto kept = options_.beforeBreadcrumb(std::move(breadcrumb));
    if (!kept) return;
    breadcrumb = std::move(*kept);
  }
  breadcrumbs_.push_back(std::move(breadcrumb));
  while (breadcrumbs_.size() > maxBreadcrumbs) breadcrumbs_.pop_front();
}

QFuture<void> CrashReportClient::post(const Json& document) {
  if (!transport_) return settled();
  // Error text may hold invalid UTF-8; the replace handler keeps dump from throwing on it.
  return transport_->post(QByteArray::fromStdString(document.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void CrashReportClient::installErrorHandlers() {
  // A second installation would chain our new handlers to our old ones and report each error
  // twice.
  if (frameworkHandler_ || platformHandler_) return;
  // The handlers reach the client through a cell that the client empties when
  // it goes, since a handler installed later may keep calling ours.
  self_ = std::make_shared<CrashReportClient*>(this);
  std::weak_ptr<CrashReportClient*> self = self_;
  previousFramework_ = ErrorHooks::frameworkHandler();
  // The previous handler is captured by value, so the chain still works after the client has gone.
  frameworkHandler_ = makeFrameworkHandler([self, previous = previousFramework_](const FrameworkErrorReport& report) {
    if (auto client = self.lock(); client && *client) (*client)->captureException(report.error, report.stack);
    if (previous) (*previous)(report);
  });
  previousPlatform_ = ErrorHooks::platformHandler();
  platformHandler_ = makePlatformHandler([self, previous = previousPlatform_](const ReportedError& error,
                                                                              const QString& stack) {
    if (auto client = self.lock(); client && *client) {
      (*client)->captureException(error, stack, [](CrashScope& scope) { scope.level = CrashLevel::fatal; });
    }
    // Capturing does not count as an answer: the previous handler decides, and without one the
    // result is false.
    return previous ? (*previous)(error, stack) : false;
  });
  ErrorHooks::setFrameworkHandler(frameworkHandler_);
  ErrorHooks::setPlatformHandler(platformHandler_);
}

void CrashReportClient::removeErrorHandlers() {
  // Emptied before the hooks change. Clearing the pointer as well as releasing the cell also
  // covers a handler that holds a lock on the cell at this moment.
  if (self_) *self_ = nullptr;
  self_.reset();
  // Only our own handlers are taken out; one installed after ours stays.
  if (frameworkHandler_ && ErrorHooks::frameworkHandler() == frameworkHandler_) {
    ErrorHooks::setFrameworkHandler(previousFramework_);
  }
  if (platformHandler_ && ErrorHooks::platformHandler() == platformHandler_) {
    ErrorHooks::setPlatformHandler(previousPlatform_);
  }
  // Cleared so that installErrorHandlers can run again.
  frameworkHandler_.reset();
  platformHandler_.reset();
  previousFramework_.reset();
  previousPlatform_.reset();
}

namespace {
std::unique_ptr<CrashReportClient>& currentClient() {
  static std::unique_ptr<CrashReportClient> client;
  return client;
}
}  // namespace

void CrashReporting::init(const std::function<void(CrashReportOptions&)>& configure) {
  CrashReportOptions options;
  if (configure) configure(options);
  // Built before the old client is closed, so options that make the constructor throw leave the
  // old one running. Closing then comes before installing, so the new handlers do not chain to
  // those of the client being replaced.
  auto client = std::make_unique<CrashReportClient>(std::move(options));
  close();
  currentClient() = std::move(client);
  currentClient()->installErrorHandlers();
}

// A borrowed pointer, valid until close or the next successful init.
CrashReportClient* CrashReporting::client() { return currentClient().get(); }

// Destroying the client also takes its handlers out of the hooks.
void CrashReporting::close() { currentClient().reset(); }

}  // namespace orvanta
