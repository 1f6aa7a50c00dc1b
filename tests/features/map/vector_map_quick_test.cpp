// The Iran vector map in QML against the fixture map server of tools/oracles
// (Natural Earth tiles over HTTPS on 127.0.0.1, started here with Node), with
// a key-value store and a map cache in temporary folders. `vectorProbe` lets
// a test read what the map's vector layer holds and what the server was
// asked for.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <cmath>
#include <memory>

#include "core/app/scope/app_scope.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/map/application/map_preview.h"
#include "features/map/application/map_providers.h"
#include "features/map/presentation/vector_tile_layer.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/qt_message_faults.h"
#include "tilevane/layer/result_signature.h"

namespace {

// The fixture server's request lines ("GET /path"), as it logs them.
QStringList& serverRequests() {
  static QStringList lines;
  return lines;
}

class VectorProbe : public QObject {
  Q_OBJECT

 public:
  static orvanta::VectorTileLayer* layerOf(QObject* object) { return qobject_cast<orvanta::VectorTileLayer*>(object); }

  // Current tiles that show an image of their own.
  Q_INVOKABLE int drawnTiles(QObject* object) const {
    auto* layer = layerOf(object);
    if (!layer) return 0;
    int drawn = 0;
    for (const auto& [key, tile] : layer->state().currentTiles()) {
      drawn += !tile->image().isNull() && !tile->imageProvisional() ? 1 : 0;
    }
    return drawn;
  }
  // Every current tile drawn, no render job waiting, the fades done and the
  // previous zoom level gone.
  Q_INVOKABLE bool settled(QObject* object) const {
    auto* layer = layerOf(object);
    if (!layer || !layer->state().renderer().queue().isEmpty() || layer->state().currentTiles().empty() ||
        !layer->state().retainedTiles().empty() || layer->state().fadeTickerActive()) {
      return false;
    }
    for (const auto& [key, tile] : layer->state().currentTiles()) {
      if (tile->state() == tilevane::TileState::loading) return false;
    }
    return true;
  }
  Q_INVOKABLE double imageBytes(QObject* object) const {
    auto* layer = layerOf(object);
    return layer ? double(layer->state().imageBytes()) : -1;
  }
  // The view's tiles with a ring of three more, four bytes a pixel, once.
  Q_INVOKABLE double imageBudget(QObject* object) const {
    auto* layer = layerOf(object);
    if (!layer) return 0;
    const auto& camera = layer->state().camera();
    const double side = 256 * layer->state().pixelRatio();
    return (std::ceil(camera.width / 256) + 3) * (std::ceil(camera.height / 256) + 3) * side * side * 4;
  }
  Q_INVOKABLE double resultCacheBytes(QObject* object) const {
    auto* layer = layerOf(object);
    if (!layer) return -1;
    auto cache = layer->state().resultCache();
    return cache ? double(cache->totalCost()) : 0;
  }
  Q_INVOKABLE double resultCacheBudget(QObject* object) const {
    auto* layer = layerOf(object);
    return layer ? double(layer->state().rasterCacheBytes()) : 0;
  }
  // How often the fixture server was asked for `path` so far.
  Q_INVOKABLE int requestsFor(const QString& path) const {
    return static_cast<int>(serverRequests().count(QStringLiteral("GET ") + path));
  }
};

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    startServer();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    const QString dir = dirs_.back()->path();
    std::vector<orvanta::state::Override> overrides{
        orvanta::sharedPreferencesProvider.overrideWithValue(
            orvanta::KeyValueStore::load(dir + QStringLiteral("/store.json"))),
        orvanta::mapCacheFolderProvider.overrideWithValue(dir + QStringLiteral("/orvanta-map-v1")),
    };
    for (auto& extra : orvanta::mapPreviewOverrides(fixtureFile())) overrides.push_back(std::move(extra));
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::move(overrides)));
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    auto* probe = new VectorProbe;
    probe->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("vectorProbe"), probe);
  }

  void cleanupTestCase() {
    scopes_.clear();
    dirs_.clear();
    server_.kill();
    server_.waitForFinished(5000);
  }

 private:
  // Once: the server writes its fixture file when it listens. Without Node
  // the map stays on its street fallback and the test fails saying so.
  void startServer() {
    if (server_.state() != QProcess::NotRunning) return;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
      qCritical("Node is needed to run the fixture map server");
      return;
    }
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAP_FIXTURE_LOG"), QStringLiteral("1"));
    server_.setProcessEnvironment(env);
    QObject::connect(&server_, &QProcess::readyReadStandardOutput, &server_, [this] {
      while (server_.canReadLine()) serverRequests() << QString::fromUtf8(server_.readLine()).trimmed();
    });
    server_.start(node, {QStringLiteral(ORVANTA_SOURCE_DIR "/tools/oracles/map_fixture_server.mjs"),
                         QStringLiteral("--out"), fixtureFile(), QStringLiteral("--seconds"), QStringLiteral("600")});
    QDeadlineTimer deadline(30000);
    while (QFile(fixtureFile()).size() == 0 && !deadline.hasExpired() && server_.state() != QProcess::NotRunning) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      server_.waitForReadyRead(50);
    }
  }

  QString fixtureFile() const { return serverDir_.filePath(QStringLiteral("map-fixture.json")); }

  QTemporaryDir serverDir_;
  QProcess server_;
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  return orvanta::testing::quickTestMain(argc, argv, "feature_map_vector_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "vector_map_quick_test.moc"
