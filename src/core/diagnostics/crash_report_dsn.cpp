/*
 * Splits a DSN into the endpoint to post to and the public key, rejecting anything that does not
 * fit.
 */
#include "core/diagnostics/crash_report_dsn.h"

namespace orvanta {

namespace {

bool isPublicKey(const QString& text) {
  if (text.size() != 32) return false;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace

std::optional<CrashReportDsn> CrashReportDsn::parse(const QString& text) {
  // Strict mode rejects malformed URLs instead of repairing them; only surrounding blanks are
  // forgiven.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) return std::nullopt;
  if (!isPublicKey(url.userName()) || !url.password().isEmpty()) return std::nullopt;
  if (url.hasQuery() || url.hasFragment()) return std::nullopt;
  QUrl endpoint = url;
  // Removed so the key does not also travel in the request URL.
  endpoint.setUserInfo(QString());
  return CrashReportDsn{endpoint, url.userName()};
}

}  // namespace orvanta
