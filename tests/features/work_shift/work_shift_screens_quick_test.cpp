// The work-shift screens' QML tests run against the real controller: a
// provider scope over a key-value store in a temporary folder, on virtual
// time at 2024-03-15 08:00 UTC (15 March in Tehran), English and the
// Gregorian calendar unless a test changes them through `shiftProbe`, which
// also seeds and reads the stored rota and records what reached the
// clipboard.
#include <QDir>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <chrono>
#include <memory>

#include "core/app/scope/app_scope.h"
#include "core/share/share_service.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/presentation/settings_view_model.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "support/qt_message_faults.h"

namespace {

using namespace std::chrono;

// Takes the place of the share service and keeps the last text handed over, so the tests do not
// touch the system clipboard.
class RecordingShare final : public orvanta::ShareService {
 public:
  bool shareText(const QString& text, const QRectF&) override {
    // A failed copy leaves the previous text in place, so a test can tell that nothing new
    // arrived.
    if (fail) return false;
    copied = text;
    return true;
  }
  void shareFile(const QByteArray&, const QString&, const QString&, const QRectF&, orvanta::ShareDone done) override {
    // Answers at once, within the call, so a caller waiting for the result is not left hanging.
    done(orvanta::ShareOutcome::failed);
  }
  QString copied;
  bool fail = false;
};

// The object QML sees as shiftProbe. It reaches behind the screens into the store, the share
// service and the provider scope. Because Q_OBJECT is used in a .cpp file, the generated moc code
// has to be included at the end.
class ShiftProbe : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  std::shared_ptr<orvanta::VirtualTime> time;
  // The same object is handed to the scope, so what the screens copy can be read here.
  std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
  // Not owned: Setup keeps the container, and the probe must not be called once it is gone.
  orvanta::state::ProviderContainer* scope = nullptr;

  // The stored rota text ("" when none).
  Q_INVOKABLE QString stored() const {
    return QString::fromStdString(store->getString(orvanta::WorkShiftRepository::kKey).value_or(""));
  }
  // Replaces the stored rota ("" removes it) and reads it again.
  Q_INVOKABLE void seed(const QString& json) {
    if (json.isEmpty()) {
      (void)store->remove(orvanta::WorkShiftRepository::kKey);
    } else {
      (void)store->setString(orvanta::WorkShiftRepository::kKey, json.toStdString());
    }
    // The controller keeps its loaded state, so a change in the store alone would not show.
    // Invalidating comes after the write so that the next read finds the new text.
    scope->invalidate(orvanta::workShiftControllerProvider);
  }
  Q_INVOKABLE void failWrites(bool fail) {
    if (fail) {
      store->setBeforeReplaceHookForTesting([] { return false; });
    } else {
      // An empty hook lifts the failure again, so a test can go on to a successful save.
      store->setBeforeReplaceHookForTesting({});
    }
  }
  // "fa", "ar" or "en".
  Q_INVOKABLE void setLanguage(const QString& code) {
    // Any code other than "fa" or "ar" selects English.
    const auto language = code == QLatin1String("fa")   ? orvanta::AppLanguage::persian
                          : code == QLatin1String("ar") ? orvanta::AppLanguage::arabic
                                                        : orvanta::AppLanguage::english;
    (void)scope->read(orvanta::settingsControllerProvider.notifier()).setLanguage(language);
  }
  // "persian", "hijri" or "gregorian".
  Q_INVOKABLE void setCalendar(const QString& name) {
    const auto system = orvanta::calendarSystemFromName(name.toStdString());
    // An unknown name leaves the calendar as it is.
    if (system) (void)scope->read(orvanta::settingsControllerProvider.notifier()).setPrimaryCalendar(*system);
  }
  Q_INVOKABLE QString copied() const { return share->copied; }
  Q_INVOKABLE void failCopies(bool fail) { share->fail = fail; }
  // Clears the text only; a failure set through failCopies stays in force.
  Q_INVOKABLE void resetCopies() { share->copied.clear(); }
};

// Prepares each QML engine before its tests load. Qt Quick Test finds the slots by name, so
// renaming them would silently stop them from running.
class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Each engine gets its own folder, store and scope, so stored values do not pass from one
    // engine to the next.
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto probe = new ShiftProbe;
    // The engine owns the probe and deletes it.
    probe->setParent(engine);
    probe->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    (void)probe->store->setString("settings.language", "en");
    (void)probe->store->setString("settings.primaryCalendar", "gregorian");
    // 08:00 UTC is 11:30 in Tehran, so both agree on the date. The language and calendar were
    // stored above, before the scope exists, so its first read of the settings finds them.
    probe->time = std::make_shared<orvanta::VirtualTime>(orvanta::Instant{sys_days{year{2024} / 3 / 15}} + hours(8));
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(probe->store),
        orvanta::clockProvider.overrideWithValue(probe->time),
        orvanta::timerServiceProvider.overrideWithValue(probe->time),
        orvanta::shareServiceProvider.overrideWithValue(std::shared_ptr<orvanta::ShareService>(probe->share)),
        orvanta::deviceZoneLookupProvider.overrideWithValue(
            []() -> QCoro::Task<std::string> { co_return "Asia/Tehran"; }),
    }));
    // Stays valid when scopes_ grows: the vector moves the unique pointers, not the containers
    // they hold.
    probe->scope = scopes_.back().get();
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("shiftProbe"), probe);
  }

  void cleanupTestCase() {
    // The scopes go first, while the folders with their store files still exist.
    scopes_.clear();
    dirs_.clear();
  }

 private:
  // Declared before scopes_, so that on destruction, too, the containers go before the folders.
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  // The setup object lives in main because the runner works with its address until it returns; the
  // result becomes the exit code.
  return orvanta::testing::quickTestMain(argc, argv, "work_shift_screens_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "work_shift_screens_quick_test.moc"
