// The reminder screens' QML tests run against the real controllers: a
// provider scope over a key-value store in a temporary folder, on virtual
// time that starts at 2025-04-01 10:00 in Tehran (12 Farvardin 1404),
// attached to each test file's engine. `reminderProbe` seeds and reads the
// stored events and moves the time.
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/reminders/application/reminder_scheduling_controller.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/qt_message_faults.h"

namespace {

using namespace std::chrono;

class ReminderProbe : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  std::shared_ptr<orvanta::VirtualTime> time;
  orvanta::state::ProviderContainer* scope = nullptr;

  // The stored events as JSON text ("" when none).
  Q_INVOKABLE QString storedEvents() const {
    return QString::fromStdString(store->getString("reminders.v1").value_or(""));
  }
  // The stored event with `id` as an object, or undefined.
  Q_INVOKABLE QVariant storedEvent(const QString& id) const {
    const auto text = store->getString("reminders.v1");
    if (!text) return {};
    for (const auto& e : nlohmann::json::parse(*text)) {
      if (e.value("id", "") == id.toStdString()) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(e.dump())).object().toVariantMap();
      }
    }
    return {};
  }
  // Replaces the stored events with `json` (an array text) and reads them again.
  Q_INVOKABLE void seed(const QString& json) {
    (void)store->setString("reminders.v1", json.toStdString());
    scope->invalidate(orvanta::reminderRepositoryProvider);
  }
  Q_INVOKABLE void failWrites(bool fail) {
    if (fail) {
      store->setBeforeReplaceHookForTesting([] { return false; });
    } else {
      store->setBeforeReplaceHookForTesting({});
    }
  }
  Q_INVOKABLE void advance(int milliseconds) { time->advance(std::chrono::milliseconds(milliseconds)); }
  // Where scripts/screenshots wants its pictures; empty in test runs.
  Q_INVOKABLE QString shotsFolder() const { return qEnvironmentVariable("ORVANTA_REMINDER_SHOTS"); }
};

// The bundled font, as the program registers it, for pictures that show text
// as users see it.
void registerFonts() {
  const QDir dir(QStringLiteral(ORVANTA_FONT_DIR));
  for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFontDatabase::addApplicationFont(dir.filePath(file));
  }
  QFont::insertSubstitution(QStringLiteral("IRANSansX"), QStringLiteral("Vazirmatn"));
  QGuiApplication::setFont(QFont(QStringLiteral("IRANSansX")));
}

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!qEnvironmentVariableIsEmpty("ORVANTA_REMINDER_SHOTS")) registerFonts();
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto probe = new ReminderProbe;
    probe->setParent(engine);
    probe->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    probe->time = std::make_shared<orvanta::VirtualTime>(orvanta::Instant{sys_days{year{2025} / 4 / 1}} + minutes(390));
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(probe->store),
        orvanta::clockProvider.overrideWithValue(probe->time),
        orvanta::timerServiceProvider.overrideWithValue(probe->time),
        orvanta::deviceZoneLookupProvider.overrideWithValue(
            []() -> QCoro::Task<std::string> { co_return "Asia/Tehran"; }),
    }));
    probe->scope = scopes_.back().get();
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("reminderProbe"), probe);
  }

  void cleanupTestCase() {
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
  return orvanta::testing::quickTestMain(argc, argv, "reminders_screens_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "reminders_screens_quick_test.moc"
