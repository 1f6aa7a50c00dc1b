/*
 * Performs one GET and gathers its body under a size limit and a deadline. The readyRead handler
 * and the deadline timer both write to a shared progress record and may abort the reply. The
 * coroutine resumes once the reply has finished, and reads that record to tell a cut body, a
 * timeout and a transport failure apart. A cut body is still an answer, whereas the other two
 * throw.
 */
#include "tilevane/provider/network_range_client.h"

#include <qcoro/qcoronetworkreply.h>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "tilevane/cache/redact_keys.h"

namespace tilevane {

QCoro::Task<HttpAnswer> NetworkRangeClient::get(std::string url, std::optional<std::string> range,
                                                std::size_t maxBodyBytes, HttpHeaders headers) {
  const QUrl target(QString::fromStdString(url));
  if (!target.isValid() || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https"))) {
    throw HttpClientError("unsupported URL: " + redactKeys(url));
  }
  QNetworkRequest request(target);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  for (const auto& [name, value] : headers) {
    request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  }
  // Byte ranges of an archive must arrive as stored, not re-encoded.
  request.setRawHeader("accept-encoding", "identity");
  if (range) request.setRawHeader("range", QByteArray::fromStdString(*range));
  QNetworkReply* reply = network_.get(request);

  struct Progress {
    HttpAnswer answer;
    bool aborted = false;  // by us: at the body limit or at the deadline
    bool timedOut = false;
  };
  // Shared ownership lets the handlers and the suspended coroutine use one record.
  auto progress = std::make_shared<Progress>();
  auto readAvailable = [reply, progress, maxBodyBytes] {
    auto& body = progress->answer.body;
    const QByteArray chunk = reply->readAll();
    // The inner min stops the unsigned subtraction from wrapping. With a limit of 100 and 90 bytes
    // held, a chunk of 25 adds 10 and marks the answer truncated; a chunk of exactly 10 does not.
    const std::size_t room = maxBodyBytes - std::min(maxBodyBytes, body.size());
    const std::size_t take = std::min<std::size_t>(room, static_cast<std::size_t>(chunk.size()));
    body.insert(body.end(), chunk.constData(), chunk.constData() + take);
    if (take < static_cast<std::size_t>(chunk.size()) && !progress->aborted) {
      progress->answer.truncated = true;
      // Set before abort(), whose signals can run handlers before it returns.
      progress->aborted = true;
      reply->abort();
    }
  };
  QObject::connect(reply, &QNetworkReply::readyRead, reply, readAvailable);
  // As a child of the reply, the timer is deleted with it.
  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, reply, [reply, progress] {
    progress->timedOut = true;
    progress->aborted = true;
    reply->abort();
  });
  deadline->start(deadline_);

  if (!reply->isFinished()) co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
  // Picks up bytes still buffered at the finish; after an abort nothing more is wanted.
  if (!progress->aborted) readAvailable();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QString error = reply->errorString();
  // Qt also reports an error for statuses such as 404, so only an error without a status counts as
  // a transport failure.
  const bool transportFailure = reply->error() != QNetworkReply::NoError && !status.isValid();
  reply->deleteLater();
  if (progress->timedOut) throw HttpClientError("request timed out: " + redactKeys(url));
  if (transportFailure && !progress->answer.truncated) {
    throw HttpClientError(error.toStdString() + ": " + redactKeys(url));
  }
  progress->answer.status = status.toInt();
  co_return std::move(progress->answer);
}

}  // namespace tilevane
