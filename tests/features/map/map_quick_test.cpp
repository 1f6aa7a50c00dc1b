// The map screens' QML tests run against real providers: a key-value store
// and a map cache folder in temporary folders, no map server and a street
// tile server on 127.0.0.1 that answers every tile with 404.
// `mapProbe` lets a test read and set what reached the store and the cache.
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

#include "core/app/scope/app_scope.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/map/application/map_providers.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/http/local_http_server.h"
#include "support/qt_message_faults.h"

namespace {

// `scope` is a plain pointer to a container owned by Setup, valid until cleanupTestCase() clears
// scopes_. The probe itself belongs to the engine, which deletes it as its child.
class MapProbe : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  orvanta::state::ProviderContainer* scope = nullptr;

  Q_INVOKABLE QVariant stored(const QString& key) const {
    const auto value = store->getInt(key.toStdString());
    // An absent key becomes an invalid QVariant, which QML sees as undefined, so a test can tell
    // it from a stored 0.
    return value ? QVariant(qlonglong(*value)) : QVariant();
  }
  // Stores both limits as a restored backup would and rebuilds the cache.
  Q_INVOKABLE void storeLimits(int days, int mb) {
    (void)store->setInt(orvanta::kMapRetentionDaysKey, days);
    (void)store->setInt(orvanta::kMapCacheMbKey, mb);
    scope->invalidate(orvanta::mapCacheProvider);
  }
  Q_INVOKABLE int cacheGeneration() const { return int(scope->read(orvanta::mapCacheProvider)->generation()); }
  Q_INVOKABLE void failWrites(bool fail) {
    // The hook answers whether the write may go on, so the flag is inverted. It stays in place
    // until the next call, and `fail` is captured by value because the hook outlives this
    // function.
    store->setBeforeReplaceHookForTesting([fail] { return !fail; });
  }
};

class Setup : public QObject {
  Q_OBJECT

 public slots:
  // Qt Quick Test finds this slot by name and calls it once for each QML test file, with a new
  // engine each time. Every file thus gets its own folder, store and scope and sees no values left
  // by another. The call comes before the file's QML is loaded, so `mapProbe` is there for its
  // first bindings.
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    const QString dir = dirs_.back()->path();
    auto* probe = new MapProbe;
    probe->setParent(engine);
    probe->store = orvanta::KeyValueStore::load(dir + QStringLiteral("/store.json"));
    orvanta::MapEndpoints endpoints;
    endpoints.streetTemplate = QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(streetServer_.port());
    endpoints.streetAttributionPage = QUrl(QStringLiteral("https://example.invalid/copyright"));
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(probe->store),
        orvanta::mapCacheFolderProvider.overrideWithValue(dir + QStringLiteral("/orvanta-map-v1")),
        orvanta::mapEndpointsProvider.overrideWithValue(endpoints),
    }));
    probe->scope = scopes_.back().get();
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("mapProbe"), probe);
  }

  void cleanupTestCase() {
    // Scopes go first, because their cache and store work in the folders that the next line
    // deletes.
    scopes_.clear();
    dirs_.clear();
  }

 private:
  // The zero content-length ends the answer at its headers, so the client does not wait for a
  // body.
  orvanta::testing::LocalHttpServer streetServer_{
      [](const orvanta::testing::HttpRequest&) { return QByteArray("HTTP/1.1 404 X\r\ncontent-length: 0\r\n\r\n"); }};
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  return orvanta::testing::quickTestMain(argc, argv, "feature_map_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "map_quick_test.moc"
