/*
 * Builds the addresses and the user agent for map requests. built fills the fields from
 * compile-time macros, and the other methods derive their results from those fields on each call,
 * so replaced values take effect at once.
 */
#include "features/map/domain/map_endpoints.h"

#include <QUrlQuery>

namespace orvanta {

MapEndpoints MapEndpoints::built() {
  MapEndpoints endpoints;
  endpoints.mapServer = QUrl(QStringLiteral(ORVANTA_MAP_SERVER_URL));
  endpoints.streetTemplate = QStringLiteral(ORVANTA_MAP_STREET_TEMPLATE);
  endpoints.imageryTemplate = QStringLiteral(ORVANTA_MAP_IMAGERY_TEMPLATE);
  endpoints.streetAttributionPage = QUrl(QStringLiteral(ORVANTA_MAP_STREET_ATTRIBUTION_URL));
  endpoints.backendUrl = QStringLiteral(ORVANTA_BACKEND_URL);
  return endpoints;
}

QUrl MapEndpoints::styleUri() const {
  // An empty QUrl is invalid, which tells callers that no server is set.
  if (!hasMapServer()) return {};
  // The leading slash makes this replace a path in mapServer rather than extend it.
  return mapServer.resolved(QUrl(QStringLiteral("/styles/iran/style.json")));
}

QUrl MapEndpoints::healthUri() const {
  if (!hasMapServer()) return {};
  return mapServer.resolved(QUrl(QStringLiteral("/health")));
}

QUrl MapEndpoints::imageryMetadataUri() const {
  // ".../MapServer/tile/{z}/{y}/{x}" becomes ".../MapServer?f=pjson"; without "/tile/" the whole
  // template is used.
  const qsizetype tile = imageryTemplate.indexOf(QLatin1String("/tile/"));
  QUrl url(tile < 0 ? imageryTemplate : imageryTemplate.left(tile));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("f"), QStringLiteral("pjson"));
  url.setQuery(query);
  return url;
}

QByteArray MapEndpoints::userAgent() const { return "Orvanta (" + backendUrl.toUtf8() + "/)"; }

QString fillTileTemplate(const QString& urlTemplate, int z, int x, int y) {
  QString url = urlTemplate;
  url.replace(QLatin1String("{z}"), QString::number(z));
  url.replace(QLatin1String("{x}"), QString::number(x));
  url.replace(QLatin1String("{y}"), QString::number(y));
  return url;
}

}  // namespace orvanta
