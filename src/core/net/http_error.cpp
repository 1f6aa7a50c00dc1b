/*
 * Builds the text and the stored address of a failed request. Both pass through redacted(), so
 * neither what() nor url() exposes the query, user info or fragment of the address.
 */
#include "core/net/http_error.h"

namespace orvanta::net {

// The switch has no default, so compilers can warn when a new kind is added without a text.
const char* toString(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::invalidUrl: return "invalid address";
    case HttpErrorKind::connection: return "connection failed";
    case HttpErrorKind::timedOut: return "timed out";
    case HttpErrorKind::aborted: return "aborted";
    case HttpErrorKind::closed: return "client closed";
    case HttpErrorKind::tls: return "TLS failure";
    case HttpErrorKind::bodyTooLarge: return "body too large";
    case HttpErrorKind::redirect: return "redirect refused";
  }
  // Reached only by a value outside the listed kinds, such as one made by a cast.
  return "failed";
}

// Scheme, host, port and path remain, which is enough to tell which endpoint failed.
QString HttpError::redacted(const QUrl& url) {
  return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

// A timedOut error with the detail "15 s" reads "timed out (15 s): " followed by the redacted
// address; an empty detail drops the brackets too. The detail is inserted unchanged, so callers
// must keep queries and tokens out of it.
HttpError::HttpError(HttpErrorKind kind, const std::string& detail, const QUrl& url)
    : std::runtime_error(std::string(toString(kind)) + (detail.empty() ? "" : " (" + detail + ")") + ": " +
                         redacted(url).toStdString()),
      kind_(kind),
      url_(redacted(url)) {}

}  // namespace orvanta::net
