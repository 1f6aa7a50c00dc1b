/*
 * Turns a fixture's JSON into provider overrides that aim the map at a local server. The fields,
 * the token and the certificate file are checked before the overrides are built, so a bad fixture
 * throws instead of giving a half-configured scope. The overridden endpoints, TLS settings and
 * token reader then feed the other map providers.
 */
#include "features/map/application/map_preview.h"

#include <QFile>
#include <QSslCertificate>
#include <nlohmann/json.hpp>

#include "features/map/application/map_providers.h"
#include "features/map/domain/map_token.h"

namespace orvanta {

namespace {

// The error names the field but not its value, so a token of the wrong type stays out of the
// message.
QString member(const nlohmann::json& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end() || !it->is_string()) throw std::runtime_error(std::string("map fixture: ") + name + " is missing");
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace

std::vector<state::Override> mapPreviewOverrides(const QString& fixtureFile) {
  QFile file(fixtureFile);
  if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) throw std::runtime_error("map fixture: cannot read the file");
  const QByteArray bytes = file.readAll();
  // With false as the last argument, bad JSON comes back discarded instead of throwing the
  // library's own exception type.
  const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::runtime_error("map fixture: not a JSON object");
  // Endpoints the fixture does not name keep their built values.
  MapEndpoints endpoints = MapEndpoints::built();
  endpoints.mapServer = QUrl(member(json, "mapServer"));
  endpoints.streetTemplate = member(json, "streetTemplate");
  const auto token = parseMapToken(member(json, "token").toStdString());
  if (!token) throw std::runtime_error("map fixture: the token is not 64 lowercase hex digits");
  QFile certificateFile(member(json, "certificate"));
  if (!certificateFile.open(QIODevice::ReadOnly)) throw std::runtime_error("map fixture: cannot read the certificate");
  const auto certificates = QSslCertificate::fromData(certificateFile.readAll(), QSsl::Pem);
  if (certificates.isEmpty()) throw std::runtime_error("map fixture: no certificate in the certificate file");
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setCaCertificates(certificates);
  return {
      mapEndpointsProvider.overrideWithValue(endpoints),
      mapTlsProvider.overrideWithValue(ssl),
      mapTokenReaderProvider.overrideWithValue([token] { return token; }),
  };
}

}  // namespace orvanta
