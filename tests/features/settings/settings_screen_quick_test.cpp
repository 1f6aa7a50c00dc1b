// The settings screen's QML tests run against the real settings: a provider
// scope over a key-value store in a temporary folder, attached to each test
// file's engine. `storeProbe.stored(key)` tells what reached the store,
// `storeProbe.writes()` how often it was written.
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

#include "core/app/scope/app_scope.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/qt_message_faults.h"

namespace {

class StoreProbe : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  int writeCount = 0;

  // How many times the store's file was written: a choice that reached its
  // controller writes, even when it stores the value already there.
  Q_INVOKABLE int writes() const { return writeCount; }

  // The stored value in its JSON type, or undefined when absent.
  Q_INVOKABLE QVariant stored(const QString& key) const {
    const auto value = store->get(key.toStdString());
    if (!value) return {};
    return std::visit(
        [](const auto& v) -> QVariant {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) {
            return QString::fromStdString(v);
          } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            QStringList list;
            for (const auto& item : v) list.append(QString::fromStdString(item));
            return list;
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return QVariant(qlonglong(v));
          } else {
            return QVariant(v);
          }
        },
        *value);
  }
};

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto probe = new StoreProbe;
    probe->setParent(engine);
    probe->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    probe->store->setBeforeReplaceHookForTesting([probe] {
      ++probe->writeCount;
      return true;
    });
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(probe->store),
        // Ramadan 1447.
        orvanta::currentHijriMonthProvider.overrideWithValue(orvanta::HijriYearMonth{1447, 9}),
    }));
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("storeProbe"), probe);
  }

  void cleanupTestCase() {
    // The engines are gone by now; the scopes go before the store folders.
    scopes_.clear();
    dirs_.clear();
  }

 private:
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  return orvanta::testing::quickTestMain(argc, argv, "settings_screen_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "settings_screen_quick_test.moc"
