#pragma once
// Where the map feature's requests go. The built-in values are CMake settings
// (ORVANTA_MAP_SERVER_URL and friends); the map server is unset by default, and
// then every request for it is refused before anything is sent. Tests and the
// preview option of the Linux program give other values through
// mapEndpointsProvider.
#include <QString>
#include <QUrl>

namespace orvanta {

struct MapEndpoints {
  // https origin of the makers' map server (no path); empty when not set.
  QUrl mapServer;
  // Raster templates with {z}, {x}, {y}: the street map's ".../{z}/{x}/{y}.png"
  // and the imagery service's ".../tile/{z}/{y}/{x}" (row before column).
  QString streetTemplate;
  QString imageryTemplate;
  QUrl streetAttributionPage;
  // The backend's base URL, named in the user agent of map requests.
  QString backendUrl;

  // The values this program was built with.
  static MapEndpoints built();

  bool hasMapServer() const { return mapServer.isValid() && !mapServer.host().isEmpty(); }
  // The map server resolved against "/styles/iran/style.json"; invalid when
  // no map server is set.
  QUrl styleUri() const;
  QUrl healthUri() const;
  // The imagery template up to its first "/tile/", with the single query
  // parameter f=pjson.
  QUrl imageryMetadataUri() const;
  // "Orvanta (<backend>/)".
  QByteArray userAgent() const;

  friend bool operator==(const MapEndpoints&, const MapEndpoints&) = default;
};

// The URL of one raster tile: the template with {z}, {x} and {y} filled in.
QString fillTileTemplate(const QString& urlTemplate, int z, int x, int y);

}  // namespace orvanta
