/*
 * Turns a configured text into a checked base address and builds request addresses from it.
 * Parsing strips the slashes at the end of the base path, and url() relies on that when it joins
 * paths. Input that fails a check becomes an object without a base, for which url() returns an
 * empty QUrl, so callers need no separate error path.
 */
#include "core/net/backend_address.h"

namespace orvanta::net {

BackendAddress BackendAddress::parse(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  // Strict mode makes malformed input invalid, where the tolerant default would try to repair it.
  QUrl url(trimmed, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The host check is needed besides isValid(), since an address can be valid without having a
  // host. A query or fragment is refused because the base is only a prefix to which paths are
  // added.
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
      url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) {
    return {};
  }
  // Paths are appended to the base's path: keep it without a trailing slash.
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  // A base path of "/api/" is stored as "/api", and a bare "/" becomes empty.
  url.setPath(path);
  return BackendAddress(url);
}

// The build's value passes through the same checks as any other text, so an empty or unusable one
// yields an unconfigured address. The macro must expand to a string literal for QStringLiteral to
// accept it.
BackendAddress BackendAddress::fromBuild() { return parse(QStringLiteral(ORVANTA_BACKEND_BASE_URL)); }

QUrl BackendAddress::url(const QString& path, const QUrlQuery& query) const {
  if (!base_) return {};
  QUrl url = *base_;
  // Exactly one slash ends up at the joint: with the base path "/api", both "v1" and "/v1" give
  // "/api/v1". setPath() takes decoded text by default, so a percent sign in the argument is a
  // literal character and callers should pass paths unencoded.
  url.setPath(url.path() + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
  if (!query.isEmpty()) url.setQuery(query);
  return url;
}

}  // namespace orvanta::net
