#include "core/net/qt_http_client.h"

#include <qcoro/qcoronetworkreply.h>

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace orvanta::net {

namespace {

bool isFetchableUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Qt's error texts can quote the whole address, query included; the code's
// name says enough and leaks nothing.
std::string errorName(QNetworkReply::NetworkError code) {
  const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
  return key ? key : std::to_string(int(code));
}

HttpErrorKind kindOf(QNetworkReply::NetworkError code) {
  switch (code) {
    case QNetworkReply::SslHandshakeFailedError: return HttpErrorKind::tls;
    case QNetworkReply::TimeoutError: return HttpErrorKind::timedOut;
    case QNetworkReply::OperationCanceledError: return HttpErrorKind::aborted;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError: return HttpErrorKind::redirect;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError: return HttpErrorKind::invalidUrl;
    default: return HttpErrorKind::connection;
  }
}

// Errors that Qt raises for a complete answer with a 4xx or 5xx status: the
// answer is what the caller wants, not an error.
bool isStatusError(QNetworkReply::NetworkError code) {
  // Qt files 400 (and 418) under the protocol errors.
  return code == QNetworkReply::ProtocolInvalidOperationError ||
         (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError) ||
         (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

std::vector<HttpHeader> headersOf(const QNetworkReply& reply) {
  std::vector<HttpHeader> headers;
  for (const auto& [name, value] : reply.rawHeaderPairs()) headers.push_back({name.toLower(), value});
  return headers;
}

std::optional<qint64> contentLengthOf(const QNetworkReply& reply) {
  bool ok = false;
  const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
  return ok && length >= 0 ? std::optional<qint64>(length) : std::nullopt;
}

}  // namespace

// What one request needs while it runs. Timers and the abort trigger reach it
// through weak pointers, so none of them outlives the request.
struct QtHttpClient::Exchange {
  QPointer<QNetworkReply> reply;
  std::size_t maxBodyBytes = 0;
  std::function<void(const HttpResponseHead&)> onHead;
  std::function<void(QByteArrayView)> onChunk;
  std::shared_ptr<TimerService> timers;
  std::optional<HttpRequest::Duration> idleTimeout;

  QByteArray body;
  std::size_t received = 0;
  bool headSeen = false;
  std::optional<HttpErrorKind> failure;
  std::string failureDetail;
  TimerHandle deadline;
  TimerHandle headDeadline;
  TimerHandle idle;

  void stopTimers() {
    deadline.cancel();
    headDeadline.cancel();
    idle.cancel();
  }

  // Ends the request with `kind`. The abort is posted rather than made here:
  // it finishes the reply, which resumes the request's coroutine, and that
  // must not happen inside a timer's or a caller's callback.
  void fail(HttpErrorKind kind, std::string detail) {
    if (failure) return;
    failure = kind;
    failureDetail = std::move(detail);
    stopTimers();
    if (reply) QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
  }

  void armIdle(const std::shared_ptr<Exchange>& self) {
    if (!idleTimeout || failure) return;
    std::weak_ptr<Exchange> weak = self;
    idle = timers->singleShot(*idleTimeout, [weak] {
      if (auto ex = weak.lock()) ex->fail(HttpErrorKind::timedOut, "no data within the idle time");
    });
  }

  void takeHead(const std::shared_ptr<Exchange>& self) {
    if (headSeen || !reply || failure) return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    headSeen = true;
    headDeadline.cancel();
    HttpResponseHead head{status.toInt(), headersOf(*reply), contentLengthOf(*reply)};
    if (head.contentLength && static_cast<std::uint64_t>(*head.contentLength) > maxBodyBytes) {
      fail(HttpErrorKind::bodyTooLarge, "announced " + std::to_string(*head.contentLength) + " bytes");
      return;
    }
    armIdle(self);
    if (onHead) onHead(head);
  }

  void readAvailable(const std::shared_ptr<Exchange>& self) {
    if (!reply || failure) return;
    takeHead(self);
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty() || failure) return;
    received += static_cast<std::size_t>(chunk.size());
    if (received > maxBodyBytes) {
      fail(HttpErrorKind::bodyTooLarge, "more than " + std::to_string(maxBodyBytes) + " bytes");
      return;
    }
    armIdle(self);
    if (onChunk) {
      onChunk(chunk);
    } else {
      body.append(chunk);
    }
  }
};

QtHttpClient::QtHttpClient(std::shared_ptr<TimerService> timers)
    : timers_(std::move(timers)), network_(std::make_unique<QNetworkAccessManager>()) {}

QtHttpClient::~QtHttpClient() { close(); }

void QtHttpClient::close() {
  closed_ = true;
  const auto flights = std::move(inFlight_);
  inFlight_.clear();
  for (const auto& ex : flights) {
    if (ex->failure) continue;
    ex->failure = HttpErrorKind::closed;
    ex->stopTimers();
    // Finished at once, so that no coroutine waits on a reply that the
    // network manager is about to delete.
    if (ex->reply) ex->reply->abort();
  }
}

QCoro::Task<HttpResponse> QtHttpClient::send(HttpRequest request) {
  const QUrl url = request.url;
  if (closed_) throw HttpError(HttpErrorKind::closed, {}, url);
  if (!isFetchableUrl(url)) throw HttpError(HttpErrorKind::invalidUrl, {}, url);
  if (request.abortTrigger && request.abortTrigger->isAborted()) throw HttpError(HttpErrorKind::aborted, {}, url);

  QNetworkRequest outgoing(url);
  for (const auto& header : request.headers) outgoing.setRawHeader(header.name, header.value);
  // A token goes only where the caller sent it; other requests may move
  // within their origin (same scheme, host and port) and nowhere else.
  if (request.followRedirects && !request.carriesCredentials()) {
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    outgoing.setMaximumRedirectsAllowed(kMaxRedirects);
  } else {
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  }
  outgoing.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

  auto ex = std::make_shared<Exchange>();
  ex->maxBodyBytes = request.maxBodyBytes;
  ex->onHead = std::move(request.onHead);
  ex->onChunk = std::move(request.onChunk);
  ex->timers = timers_;
  ex->idleTimeout = request.idleTimeout;

  QNetworkReply* reply = request.method == HttpMethod::post ? network_->post(outgoing, request.body)
                                                            : network_->get(outgoing);
  ex->reply = reply;
  inFlight_.insert(ex);
  std::weak_ptr<Exchange> weak = ex;

  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [weak] {
    if (auto self = weak.lock()) {
      // The head of a redirect that Qt follows is not the answer.
      if (self->reply && self->reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid() &&
          self->reply->request().attribute(QNetworkRequest::RedirectPolicyAttribute).toInt() !=
              QNetworkRequest::ManualRedirectPolicy) {
        return;
      }
      self->takeHead(self);
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [weak] {
    if (auto self = weak.lock()) self->readAvailable(self);
  });
  if (request.deadline > HttpRequest::Duration::zero()) {
    ex->deadline = timers_->singleShot(request.deadline, [weak] {
      if (auto self = weak.lock()) self->fail(HttpErrorKind::timedOut, "deadline");
    });
  }
  if (request.headDeadline) {
    ex->headDeadline = timers_->singleShot(*request.headDeadline, [weak] {
      if (auto self = weak.lock()) self->fail(HttpErrorKind::timedOut, "no response head");
    });
  }
  ex->armIdle(ex);
  const auto trigger = request.abortTrigger;
  if (trigger) {
    trigger->onAbort_ = [weak] {
      if (auto self = weak.lock()) self->fail(HttpErrorKind::aborted, {});
    };
  }

  const std::weak_ptr<bool> alive = alive_;
  if (!reply->isFinished()) co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));

  if (trigger) trigger->onAbort_ = nullptr;
  if (!alive.expired()) inFlight_.erase(ex);
  ex->readAvailable(ex);
  ex->stopTimers();
  // The network manager deletes its replies when the client goes away.
  reply = ex->reply;
  if (!reply) throw HttpError(HttpErrorKind::closed, {}, url);

  const QNetworkReply::NetworkError code = reply->error();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  HttpResponse response;
  if (!ex->failure && (code == QNetworkReply::NoError || (status.isValid() && isStatusError(code)))) {
    response.status = status.toInt();
    response.headers = headersOf(*reply);
    response.contentLength = contentLengthOf(*reply);
    response.url = reply->url();
    response.body = std::move(ex->body);
    if (!ex->headSeen && ex->onHead) {
      ex->headSeen = true;
      ex->onHead(HttpResponseHead{response.status, response.headers, response.contentLength});
    }
  }
  reply->deleteLater();
  if (ex->failure) throw HttpError(*ex->failure, ex->failureDetail, url);
  if (response.status == 0) throw HttpError(kindOf(code), errorName(code), url);
  co_return response;
}

}  // namespace orvanta::net
