// The Linux program's file dialogs as a user meets them: the backup screen
// over a provider scope whose backup files go through the stand-in host's
// dialogs over an in-process link, as in the program. The user's folders
// are scratch ones (HOME and its Documents). `backupDriver` reads and writes
// the store and the files.
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

#include "core/app/scope/app_scope.h"
#include "core/channels/in_process_messenger.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/backup/platform/backup_files.h"
#include "features/settings/presentation/settings_view_model.h"
#include "runner/standin/standin_host.h"
#include "support/qt_message_faults.h"

namespace {

// Gives the QML test a view of the store and the files behind the screen, so it can check results
// without relying on what the screen shows.
class BackupDriver : public QObject {
  Q_OBJECT

 public:
  // The same store that the provider scope uses, so a value restored through the screen is seen
  // here and a value set here ends up in a backup.
  std::shared_ptr<orvanta::KeyValueStore> store;
  QString documents;

  Q_INVOKABLE QString storedString(const QString& key) const {
    // A missing key and a stored empty text both read as empty.
    return QString::fromStdString(store->getString(key.toStdString()).value_or(""));
  }
  Q_INVOKABLE bool setString(const QString& key, const QString& value) {
    return store->setString(key.toStdString(), value.toStdString());
  }
  Q_INVOKABLE QString documentsFolder() const { return documents; }
  Q_INVOKABLE bool fileExists(const QString& path) const { return QFile::exists(path); }
  Q_INVOKABLE QStringList documentsFiles() const { return QDir(documents).entryList(QDir::Files); }
  // Where to save pictures of the dialogs (ORVANTA_DIALOG_SHOTS); empty in
  // test runs.
  Q_INVOKABLE QString shotsFolder() const { return qEnvironmentVariable("ORVANTA_DIALOG_SHOTS"); }
};

class Setup : public QObject {
  Q_OBJECT

 public slots:
  // Qt Quick Test calls this slot by name before the QML is loaded, so the context property and
  // the attached scope are in place when the screen is created.
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    home_ = std::make_unique<QTemporaryDir>();
    // Set before the host and the scope are built, so that nothing below looks up the real user's
    // folders.
    qputenv("HOME", home_->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_->filePath(QStringLiteral(".config")).toLocal8Bit());
    QDir(home_->path()).mkpath(QStringLiteral("Documents"));

    auto* driver = new BackupDriver;
    // The engine owns the driver, which therefore lives as long as the QML that uses it.
    driver->setParent(engine);
    driver->documents = home_->filePath(QStringLiteral("Documents"));
    driver->store = orvanta::KeyValueStore::load(home_->filePath(QStringLiteral("store.json")));
    (void)driver->store->setString("settings.language", "en");

    link_ = std::make_unique<orvanta::channels::InProcessLink>();
    host_ = std::make_unique<orvanta::runner::StandinHost>(
        link_->hostSide(), "1.0.0", 1, home_->filePath(QStringLiteral("adhan/")).toStdU16String(),
        std::make_unique<orvanta::runner::SilentSoundDevice>());
    // The store and the backup files are replaced. The latter talk to the app side of the link, so
    // a request from the screen reaches the host's dialogs and the answer comes back the same way.
    scope_ = std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(driver->store),
        orvanta::backupFilesProvider.overrideWithValue(
            std::shared_ptr<orvanta::BackupFiles>(std::make_shared<orvanta::WindowsBackupFiles>(link_->appSide()))),
    });
    orvanta::AppScope::attach(*engine, *scope_);
    orvanta::SettingsViewModel::attach(*engine, *scope_);
    engine->rootContext()->setContextProperty(QStringLiteral("backupDriver"), driver);
  }

  // Taken down in reverse order: the scope and the host use the two ends of the link and go before
  // it, and the scratch folder goes last because the store's file lies in it.
  void cleanupTestCase() {
    scope_.reset();
    host_.reset();
    link_.reset();
    home_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<orvanta::channels::InProcessLink> link_;
  std::unique_ptr<orvanta::runner::StandinHost> host_;
  std::unique_ptr<orvanta::state::ProviderContainer> scope_;
};

}  // namespace

// The setup object lives on the stack here, so it outlasts the whole test run that calls its
// slots.
int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  return orvanta::testing::quickTestMain(argc, argv, "standin_dialogs_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "standin_dialogs_quick_test.moc"
