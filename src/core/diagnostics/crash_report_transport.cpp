/*
 * Sends each JSON document as its own HTTP request and turns the reply into a future. Two time
 * limits guard the request, and both end in the finished handler, which settles the promise.
 */
#include "core/diagnostics/crash_report_transport.h"

#include <stdexcept>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>

namespace orvanta {

CrashReportTransport::CrashReportTransport(CrashReportDsn dsn, std::chrono::milliseconds sendTimeout,
                                           std::chrono::milliseconds idleTimeout)
    : dsn_(std::move(dsn)),
      sendTimeout_(sendTimeout),
      idleTimeout_(idleTimeout),
      network_(std::make_unique<QNetworkAccessManager>()) {}

CrashReportTransport::~CrashReportTransport() = default;

QFuture<void> CrashReportTransport::post(const QByteArray& json) {
  // Owned by the handler below, so it outlives this call.
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QNetworkRequest request(dsn_.endpoint);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  request.setRawHeader(keyHeader, dsn_.publicKey.toLatin1());
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(int(idleTimeout_.count()));
  QNetworkReply* reply = network_->post(request, json);

  // The idle limit restarts whenever data moves, so a slow trickle could go on; this timer caps
  // the total. As a child of the reply it dies with it.
  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
  deadline->start(sendTimeout_);

  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
      promise->setException(std::make_exception_ptr(std::runtime_error(reply->errorString().toStdString())));
    } else if (status < 200 || status > 299) {
      // Reached for answers Qt does not treat as errors, such as an unfollowed 302.
      promise->setException(std::make_exception_ptr(std::runtime_error("HTTP " + std::to_string(status))));
    }
    promise->finish();
    // Deferred, because the reply is still emitting its signal.
    reply->deleteLater();
  });
  return promise->future();
}

}  // namespace orvanta
