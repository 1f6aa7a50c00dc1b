#pragma once
// Why a request got no answer. The message never holds the address's query
// or user info, so it can go to a log as it stands.
#include <stdexcept>
#include <string>

#include <QUrl>

namespace orvanta::net {

enum class HttpErrorKind {
  invalidUrl,    // not an absolute http or https address
  connection,    // refused, reset, unreachable, name not found, broken transfer
  timedOut,      // a deadline, head deadline or idle time-out ran out
  aborted,       // the request's abort trigger fired
  closed,        // the client was closed (the provider scope ended)
  tls,           // the TLS handshake or certificate check failed
  bodyTooLarge,  // the body went past the request's cap
  redirect,      // a redirect that is not followed (another origin, too many)
};

class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, const std::string& detail, const QUrl& url);

  HttpErrorKind kind() const { return kind_; }
  // The address without query and user info.
  const QString& url() const { return url_; }
  // Socket trouble, time-outs and aborts: what a caller retries or reports as
  // "no connection".
  bool isConnectionError() const {
    return kind_ == HttpErrorKind::connection || kind_ == HttpErrorKind::timedOut || kind_ == HttpErrorKind::aborted;
  }

  static QString redacted(const QUrl& url);

 private:
  HttpErrorKind kind_;
  QString url_;
};

const char* toString(HttpErrorKind kind);

}  // namespace orvanta::net
