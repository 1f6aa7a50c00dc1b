/*
 * Lets a few known routes through unchanged and turns other text, empty or malformed included,
 * into "/".
 */
#include "core/app/router/initial_location.h"

#include <QUrl>

namespace orvanta {

QString initialLocationFor(const QString& route) {
  if (route == QLatin1String("/weather")) return QStringLiteral("/?tab=weather");
  if (route.startsWith(QLatin1String("/widgets"))) return route;
  if (route == QLatin1String("/settings/persistent-notification")) return route;
  if (route.startsWith(QLatin1String("/?"))) return route;
  // Parsed so that only the path is compared: "/air-stations?city=A" passes with its query intact.
  const QUrl url(route, QUrl::StrictMode);
  if (url.isValid() && url.path() == QLatin1String("/air-stations")) return route;
  return QStringLiteral("/");
}

}  // namespace orvanta
