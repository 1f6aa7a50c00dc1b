#include "core/app/router/route_location.h"

#include <QUrl>
#include <QUrlQuery>

namespace orvanta {

RouteLocation RouteLocation::parse(const QString& text) {
  RouteLocation location;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return location;
  // The path stays encoded so that an encoded "/" inside a parameter does not
  // split it; parameters are decoded one segment at a time.
  location.path = url.path(QUrl::FullyEncoded);
  if (url.hasQuery()) {
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
      location.query.append({name, value});
    }
  }
  return location;
}

QString RouteLocation::queryValue(const QString& name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value.isNull() ? QStringLiteral("") : value;
  }
  return {};
}

bool RouteLocation::hasQuery(const QString& name) const {
  for (const auto& item : query) {
    if (item.first == name) return true;
  }
  return false;
}

QString RouteLocation::toString() const {
  if (query.isEmpty()) return path;
  QUrlQuery encoded;
  for (const auto& [name, value] : query) {
    encoded.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(name)),
                         QString::fromUtf8(QUrl::toPercentEncoding(value)));
  }
  return path + QLatin1Char('?') + encoded.toString(QUrl::FullyEncoded);
}

}  // namespace orvanta
