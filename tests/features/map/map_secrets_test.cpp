// The map server's token goes to the map server and nowhere else: not into a
// console line, a crash report, the key-value file or a cache file, whatever
// fails on the way. Crash reporting is on (to a local receiver) and the token
// arrives the way an installation supplies it, through the secret store.
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include "core/config/installation_settings.h"
#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "core/diagnostics/diagnostics_test_support.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/secret_store.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/map/application/map_providers.h"
#include "features/map/application/map_token_keeper.h"
#include "features/map/presentation/managed_map_model.h"
#include "map_test_support.h"
#include "support/http/local_https_server.h"

namespace orvanta {

struct AppDiagnosticsTestAccess {
  static void reset() { AppDiagnostics::_reset(); }
};

namespace {

using std::chrono::seconds;
using testing::HttpRequest;
using testing::httpResponse;

const QString kSecretToken = QStringLiteral("5ec7e7a1b2c3d4e5f60718293a4b5c6d7e8f9051ec7e7a1b2c3d4e5f6071829a");

// True when the text holds the token or any 12 characters of it in a row (in
// either case): enough of it to narrow a search.
bool revealsToken(const QString& text) {
  const QString lower = text.toLower();
  for (int at = 0; at + 12 <= kSecretToken.size(); ++at) {
    if (lower.contains(QStringView(kSecretToken).mid(at, 12))) return true;
  }
  return false;
}
bool revealsToken(const QByteArray& bytes) { return revealsToken(QString::fromUtf8(bytes)); }

// A port on which nothing listens.
quint16 closedPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  const quint16 port = server.serverPort();
  server.close();
  return port;
}

struct SecretsFixture {
  QGuiApplication& application = map_testing::guiApp();
  testing::ConsoleCapture console;  // before anything that could write a line
  testing::LocalReceiver receiver;
  QTemporaryDir dir;
  std::vector<QByteArray> mapPaths;
  testing::LocalHttpsServer mapServer{[this](const HttpRequest& r) {
    mapPaths.push_back(r.path);
    return answer(r);
  }};
  std::shared_ptr<VirtualTime> time =
      std::make_shared<VirtualTime>(Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1)));
  std::shared_ptr<FileSecretStore> secrets;
  std::unique_ptr<state::ProviderContainer> scope;

  SecretsFixture() {
    AppDiagnosticsTestAccess::reset();
    InstallationSettings::setCurrent({receiver.dsn(), kSecretToken});
    secrets = FileSecretStore::open(dir.filePath("secrets/orvanta-secrets.json"));
    EXPECT_TRUE(keepInstallationMapToken(*secrets, InstallationSettings::current().mapServerToken));
    MapEndpoints endpoints;
    endpoints.mapServer = QUrl(mapBase());
    endpoints.streetTemplate = "http://127.0.0.1:" + QString::number(closedPort()) + "/{z}/{x}/{y}.png";
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(KeyValueStore::load(dir.filePath("store.json"))),
        secretStoreProvider.overrideWithValue(std::shared_ptr<SecretStore>(secrets)),
        mapCacheFolderProvider.overrideWithValue(dir.filePath("orvanta-map-v1")),
        mapEndpointsProvider.overrideWithValue(endpoints),
        mapTlsProvider.overrideWithValue(testing::LocalHttpsServer::trustedSsl()),
        clockProvider.overrideWithValue(std::shared_ptr<Clock>(time)),
        timerServiceProvider.overrideWithValue(std::shared_ptr<TimerService>(time)),
    });
  }
  ~SecretsFixture() {
    scope.reset();
    AppDiagnosticsTestAccess::reset();
    InstallationSettings::setCurrent({});
  }

  QString mapBase() const { return "https://127.0.0.1:" + QString::number(mapServer.port()); }
  std::string token() const { return kSecretToken.toStdString(); }

  QByteArray answer(const HttpRequest& r) const {
    if (r.header("authorization") != "Bearer " + kSecretToken.toUtf8()) return httpResponse(401);
    if (r.path == "/health") return httpResponse(200, "ok");
    if (r.path == "/styles/iran/style.json") {
      return httpResponse(200,
                          R"({"version":8,"sources":{"iran":{"type":"vector","tiles":[")" + mapBase().toUtf8() +
                              R"(/tiles/{z}/{x}/{y}.pbf"],"maxzoom":14}},
                                  "layers":[{"id":"land","type":"fill","source":"iran","source-layer":"land"}]})",
                          {{"content-type", "application/json"}});
    }
    if (r.path == "/tiles/5/21/12.pbf") return httpResponse(200, "not a vector tile", {{"etag", "\"t\""}});
    // One tile of the view fails; the rest are empty (three failures would
    // block the source and the map would fall back to the street map).
    if (r.path == "/tiles/5/20/12.pbf") return httpResponse(500, "broken");
    if (r.path.startsWith("/tiles/")) return httpResponse(204);
    if (r.path == "/hang") return {};
    if (r.path == "/huge") return httpResponse(200, QByteArray(9 << 20, 'x'));
    if (r.path == "/moved") return httpResponse(302, {}, {{"location", mapBase().toUtf8() + "/health"}});
    if (r.path == "/page") return httpResponse(200, "<html></html>", {{"content-type", "text/html"}});
    return httpResponse(500, "broken");
  }

  // Starts crash reporting the way start-up does.
  void startReporting() {
    ASSERT_FALSE(testing::runToEnd(AppDiagnostics::startMobile([]() -> QCoro::Task<void> { co_return; },
                                                               []() -> QCoro::Task<void> { co_return; })));
    ASSERT_TRUE(AppDiagnostics::reportingEnabled());
  }

  // One request with the token; a failure is reported the way the app
  // reports a failure the user cannot fix.
  QCoro::Task<> reportingFailure(MapTransport& transport, QString name, QString path) {
    try {
      QCoro::Task<MapResponse> fetching = transport.fetch(MapSource::iranVector, QUrl(mapBase() + path), nullptr, {},
                                                          MapTransport::kMaxBodyBytes, MapTransport::kTimeout, token());
      co_await std::move(fetching);
    } catch (const std::exception& e) {
      AppDiagnostics::failure(name, e);
    }
  }
  // The same request with nothing to catch its failure.
  QCoro::Task<> failingUncaught(MapTransport& transport, QString path) {
    QCoro::Task<MapResponse> fetching = transport.fetch(MapSource::iranVector, QUrl(mapBase() + path), nullptr, {},
                                                        MapTransport::kMaxBodyBytes, MapTransport::kTimeout, token());
    co_await std::move(fetching);
  }
  // Runs a task to its end; once the map server has seen `waitsFor`, virtual
  // time moves on (a request that is never answered meets its deadline).
  void run(QCoro::Task<> task, const QByteArray& waitsFor = {}) {
    map_testing::await(std::move(task), [&] {
      if (!waitsFor.isEmpty() && std::count(mapPaths.begin(), mapPaths.end(), waitsFor)) time->advance(seconds(1));
    });
  }
};

TEST(MapSecrets, TheTokenReachesNoCrashReportConsoleLineKeyValueFileOrCacheName) {
  SecretsFixture f;
  f.startReporting();

  // The Iran map over Tehran: probe, style, one tile that is there and one
  // that fails.
  ManagedMapModel model;
  model.setProfile("iranLocal");
  model.setInitialLatitude(35.7);
  model.setInitialLongitude(51.4);
  model.attach(*f.scope);
  ASSERT_TRUE(testing::processEventsUntil([&] { return model.captionKey() == "mapCaptionIran"; }))
      << model.captionKey().toStdString();
  QPointer<VectorTileLayer> layer = model.vectorLayer();
  ASSERT_TRUE(layer);
  // A view over display tile 6/42/25 (data tile 5/21/12, there but broken)
  // and its neighbours, until that tile has been tried.
  const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * 25.5 / 64))) * 180 / M_PI;
  layer->viewChanged(MapCameraState{{latitude, 42.5 / 64 * 360 - 180}, 6}, 256, 256, 0, false);
  ASSERT_TRUE(testing::processEventsUntil([&] {
    if (!layer) return false;
    layer->runFrame();
    const auto* tile = layer->state().currentTiles().find(tilevane::TileKey(6, 42, 25));
    return tile && tile->state() != tilevane::TileState::loading;
  }, 30000));

  // Each way a request with the token can fail, reported as a failure; two
  // escape a map task uncaught.
  auto transport = f.scope->read(mapTransportProvider);
  f.run(f.reportingFailure(*transport, "map.check_timeout", "/hang"), "/hang");
  f.run(f.reportingFailure(*transport, "map.check_too_large", "/huge"));
  f.run(f.reportingFailure(*transport, "map.check_redirect", "/moved"));
  f.run(f.reportingFailure(*transport, "map.check_html", "/page"));
  MapEndpoints elsewhere = transport->endpoints();
  elsewhere.mapServer = QUrl("https://127.0.0.1:" + QString::number(closedPort()));
  MapTransport refusing(transport->cache(), {elsewhere, f.time, f.time, testing::LocalHttpsServer::trustedSsl()});
  // The same host and port as the map server's, so the token is sent.
  MapTransport untrusting(transport->cache(), {transport->endpoints(), f.time, f.time, std::nullopt});
  f.run(f.reportingFailure(untrusting, "map.check_tls", "/health"));
  auto refusedUri = [&](const char* path) { return QUrl(elsewhere.mapServer.toString() + path); };
  bool refusedDone = false;
  runDetached([](MapTransport& t, QUrl uri, std::string token, bool& done) -> QCoro::Task<> {
    struct Done {
      bool& flag;
      ~Done() { flag = true; }
    } mark{done};
    QCoro::Task<MapResponse> fetching = t.fetch(MapSource::iranVector, uri, nullptr, {}, MapTransport::kMaxBodyBytes,
                                                MapTransport::kTimeout, token);
    co_await std::move(fetching);
  }(refusing, refusedUri("/health"), f.token(), refusedDone));
  ASSERT_TRUE(testing::processEventsUntil([&] { return refusedDone; }));
  auto client = transport->imagery(false, f.token());
  runDetached([](std::shared_ptr<MapClient> c, std::string url) -> QCoro::Task<> {
    QCoro::Task<tilevane::HttpAnswer> getting = c->get(url, "bytes=0-9", 10);
    co_await std::move(getting);
  }(client, f.mapBase().toStdString() + "/archive.pmtiles?key=" + f.token()));

  // The cache settings are stored in the key-value file.
  map_testing::await(f.scope->read(mapCacheSettingsProvider.notifier()).save(14, 100));
  f.scope->read(mapCacheProvider)->waitForDisk();

  // What reached the receiver: two uncaught errors and three failures (a
  // redirect and an HTML page are answers, not failures), each as an event,
  // the failures also as a log line.
  ASSERT_TRUE(testing::processEventsUntil(
      [&] { return f.receiver.documents("event").size() >= 5 && f.receiver.documents("log").size() >= 3; }, 10000))
      << f.receiver.requests().size();
  testing::processEventsUntil([] { return false; }, 300);  // and anything sent after them
  std::string events;
  for (const auto& event : f.receiver.documents("event")) events += event.dump() + "\n";
  for (const char* expected : {"timed out", "too large", "map.check_tls", "ranged requests", "Connection refused"}) {
    EXPECT_NE(events.find(expected), std::string::npos) << expected << " in\n" << events;
  }
  for (const auto& request : f.receiver.requests()) {
    EXPECT_FALSE(revealsToken(request.path + request.body)) << request.body.toStdString();
    for (const auto& [name, value] : request.headers) EXPECT_FALSE(revealsToken(value)) << name.toStdString();
  }
  for (const QString& line : f.console.captured()) EXPECT_FALSE(revealsToken(line)) << line.toStdString();

  // The token was in play: the map server received it.
  EXPECT_TRUE(std::count(f.mapPaths.begin(), f.mapPaths.end(), QByteArray("/tiles/5/21/12.pbf")));
  EXPECT_TRUE(std::count(f.mapPaths.begin(), f.mapPaths.end(), QByteArray("/hang")));

  // Files: only the owner-only secret store holds it.
  QDirIterator files(f.dir.path(), QDir::Files, QDirIterator::Subdirectories);
  int cacheFiles = 0;
  bool keyValueFile = false;
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (path.endsWith("orvanta-secrets.json")) {
      EXPECT_FALSE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
      continue;
    }
    cacheFiles += path.contains("orvanta-map-v1");
    keyValueFile = keyValueFile || path.endsWith("store.json");
    EXPECT_FALSE(revealsToken(QDir(f.dir.path()).relativeFilePath(path))) << path.toStdString();
    EXPECT_FALSE(revealsToken(file.readAll())) << path.toStdString();
  }
  EXPECT_GE(cacheFiles, 2) << "the style and the tile";
  EXPECT_TRUE(keyValueFile);
}

}  // namespace
}  // namespace orvanta
