#include "main_windows.h"

#include <future>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QThreadPool>
#include <QUrl>
#include <qcoro/qcorofuture.h>

#include "core/app/binding/app_binding.h"
#include "core/app/binding/engine_error_routing.h"
#include "core/app/binding/first_rendered_frame_provider.h"
#include "app/root/root_application.h"
#include "app/root/shell_services.h"
#include "core/app/router/router_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/net/backend_address.h"
#include "core/prayer/instant.h"
#include "app/shell/qml/app_shell_object.h"
#include "core/app/version/app_version.h"
#include "core/design_system/app_theme.h"
#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/diagnostics_scrub.h"
#include "core/diagnostics/error_hooks.h"
#include "core/channels/host_messenger_provider.h"
#include "core/state/state.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/time_zones.h"
#include "features/backup/platform/backup_files.h"
#include "features/map/application/map_preview.h"
#include "features/map/application/map_providers.h"
#include "features/map/application/map_token_keeper.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "core/config/installation_settings.h"
#include "features/prayer/platform/windows_playback_platform.h"

namespace orvanta {

namespace {

// What start-up creates and the whole run keeps.
struct AppRun {
  std::future<void> fonts;  // the bundled fonts registered (see registerFonts)
  std::shared_ptr<WindowsPlaybackPlatform> playback;
  std::unique_ptr<state::ProviderContainer> scope;
  std::unique_ptr<QQmlApplicationEngine> engine;
  std::unique_ptr<QQmlComponent> window;  // the window's QML, while it is read ahead
  std::unique_ptr<RootApplication> root;
};

const QUrl& mainQml() {
  static const QUrl url(QStringLiteral("qrc:/qt/qml/Orvanta/app/Main.qml"));
  return url;
}

// The engine reads and compiles the window's QML types (and the modules
// they import) on its loader thread. Nothing in that needs the scope or the
// fonts, so it starts first and runs while the store is opened and the scope
// is made; loading the window later finds the types done, or waits for the
// rest.
void startReadingWindow(AppRun& run) {
  run.engine = std::make_unique<QQmlApplicationEngine>();
  routeEngineErrors(*run.engine);
  // Qt 6.4 does not look for modules in the resource root by itself.
  run.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  run.window = std::make_unique<QQmlComponent>(run.engine.get(), mainQml(), QQmlComponent::Asynchronous);
}

// The theme asks for "IRANSansX"; the bundled Vazirmatn stands in for it.
// The font files are registered on a thread of their own, beside the rest of
// the start-up: the first registration also reads the system's whole font
// configuration, and the font list is filled right after it. Nothing lays
// out text until the window's QML is loaded, which waits for them first.
std::future<void> registerFonts() {
  const QString family = QString::fromUtf8(kThemeFontFamily.data(), qsizetype(kThemeFontFamily.size()));
  QFont::insertSubstitution(family, QStringLiteral("Vazirmatn"));
  QGuiApplication::setFont(QFont(family));
  return std::async(std::launch::async, [] {
    const QDir dir(QStringLiteral(ORVANTA_FONT_DIR));
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
      QFontDatabase::addApplicationFont(dir.filePath(file));
    }
    (void)QFontDatabase::families();
  });
}

// The first page's slowest inputs, worked out on the thread pool beside the
// rest of the start-up: the time-zone database (read from disk) and the
// moon-in-Scorpio dates of the solar years around today, which the month
// card marks (an astronomical search). Each is computed once per process,
// and a caller meanwhile waits for the computation in progress. A failure
// here is left to the caller, who computes (and reports) it again.
void prepareBeside(const RunOptions& options) {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->start([] {
    try {
      TimeZones::load();
    } catch (const std::exception&) {
    }
  });
  const auto start = parseInstant(options.startAt.toStdString());
  const Instant now = start && !options.startAt.isEmpty() ? *start : SystemClock().now();
  const IsoDay today = std::chrono::floor<std::chrono::days>(now);
  // The shown month's page reaches at most 45 days either side of today.
  const auto years = MoonInScorpioOccasions::visibleYears(IsoDates::addDays(today, -45), IsoDates::addDays(today, 45));
  if (!years) return;
  for (int year = years->first; year <= years->second; ++year) {
    pool->start([year] {
      try {
        (void)MoonInScorpioOccasions::forYear(year);
      } catch (const std::exception&) {
      }
    });
  }
}

// Reports of the store are handed to the UI thread, where diagnostics live,
// whichever thread the store reports from.
void reportStorageFailure(const std::string& event, const std::string& detail) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [event, detail] {
        AppDiagnostics::failure(QString::fromStdString(event),
                                ReportedError{QStringLiteral("StorageError"), QString::fromStdString(detail)});
      },
      Qt::AutoConnection);
}

// Preview runs use a temporary store: their secrets stay in memory too.
std::shared_ptr<SecretStore> openSecrets(const RunOptions& options) {
  if (!options.storePath.isEmpty()) return std::make_shared<MemorySecretStore>();
  return FileSecretStore::open(FileSecretStore::defaultPath(), &reportStorageFailure, platformSecretSealing());
}

QCoro::Task<void> startUp(AppRun& run, AppBinding& binding, RunOptions options) {
  // The store is read and parsed on a worker thread (the zones are being
  // read on another since prepareBeside).
  QCoro::Task<std::shared_ptr<KeyValueStore>> storeLoading =
      KeyValueStore::open(options.storePath.isEmpty() ? KeyValueStore::defaultPath() : options.storePath,
                          &reportStorageFailure);
  std::shared_ptr<KeyValueStore> store = co_await std::move(storeLoading);

  run.playback = std::make_shared<WindowsPlaybackPlatform>(binding.messenger());
  QFuture<void> firstFrame = binding.firstFrame().future();

  std::shared_ptr<AdhanPlatform> platform = run.playback;
  std::shared_ptr<SecretStore> secrets = openSecrets(options);
  std::vector<state::Override> overrides{
      sharedPreferencesProvider.overrideWithValue(store),
      firstRenderedFrameProvider.overrideWithValue(firstFrame),
      adhanPlatformProvider.overrideWithValue(platform),
      appVersionProvider.overrideWith([](state::Ref) { return readWindowsVersion(); }),
      backupFilesProvider.overrideWithValue(std::make_shared<WindowsBackupFiles>(binding.messenger())),
      hostMessengerProvider.overrideWithValue(&binding.messenger()),
      secretStoreProvider.overrideWithValue(secrets),
  };
  if (!options.mapFixturePath.isEmpty()) {
    for (auto& extra : mapPreviewOverrides(options.mapFixturePath)) overrides.push_back(std::move(extra));
  } else if (const QString token = InstallationSettings::current().mapServerToken;
             !keepInstallationMapToken(*secrets, token)) {
    // Not persisted (the store reported why, by name): this run still uses
    // the supplied token, from memory only.
    overrides.push_back(mapTokenReaderProvider.overrideWithValue(
        [value = token.toStdString()] { return std::optional<std::string>(value); }));
  }
  if (const auto start = parseInstant(options.startAt.toStdString()); start && !options.startAt.isEmpty()) {
    // Previews that fix the day: a clock that starts at the given instant.
    const auto offset = *start - SystemClock().now();
    overrides.push_back(clockProvider.overrideWithValue(std::make_shared<ShiftedClock>(offset)));
  }
  if (!options.backendUrl.isEmpty()) {
    overrides.push_back(net::backendAddressProvider.overrideWithValue(net::BackendAddress::parse(options.backendUrl)));
  }
  run.scope = std::make_unique<state::ProviderContainer>(std::move(overrides));

  AppScope::attach(*run.engine, *run.scope);
  run.root = std::make_unique<RootApplication>(*run.scope, *run.engine, shellServices(*run.scope));
  // The window is made in the user's language and direction, not turned
  // into them after.
  run.root->applySettings();
  if (options.windowSize) {
    run.engine->setInitialProperties(
        {{QStringLiteral("width"), options.windowSize->width()}, {QStringLiteral("height"), options.windowSize->height()}});
  }
  run.fonts.wait();
  run.engine->load(mainQml());
  run.window.reset();
  // The page made above has waited for the zones if it needed them before
  // they were read; a start without them fails here.
  TimeZones::load();
  QQuickWindow* window = nullptr;
  for (QObject* root : run.engine->rootObjects()) {
    if ((window = qobject_cast<QQuickWindow*>(root))) break;
  }
  if (!window) throw std::runtime_error("the root window could not be created");
  binding.firstFrame().attach(window);
  // The shell's singletons exist once the window's QML has been loaded; the
  // first frame comes later, from the event loop.
  run.root->start(run.scope->read(platformInitialRouteProvider));
  run.root->followApplicationState();
}

}  // namespace

int runApplication(channels::BinaryMessenger& messenger, const RunOptions& options) {
  if (!QGuiApplication::instance()) {
    qCritical("runApplication needs the application object");
    return 1;
  }
  QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
  prepareBeside(options);
  std::future<void> fonts = registerFonts();
  AppBinding binding(messenger);
  AppRun run;
  run.fonts = std::move(fonts);
  startReadingWindow(run);

  int exitCode = 0;
  auto main = [&]() -> QCoro::Task<void> {
    try {
      co_await AppDiagnostics::startMobile([&]() { return startUp(run, binding, options); },
                                           [&]() -> QCoro::Task<void> { co_await binding.firstFrame().future(); });
    } catch (const std::exception& e) {
      qCritical().noquote() << "Start-up failed:" << DiagnosticsScrub::apply(QString::fromUtf8(e.what()));
      exitCode = 1;
      QCoreApplication::exit(1);
    }
  };
  auto running = main();
  // Start-up may already have failed without waiting for anything, before
  // the event loop could be asked to end.
  const int loopCode = exitCode != 0 ? exitCode : QCoreApplication::exec();
  // The root goes first, then the scope, before the engine and the platform
  // it refers to.
  run.root.reset();
  if (run.engine) AppScope::detach(*run.engine);
  run.scope.reset();
  run.window.reset();
  run.engine.reset();
  return exitCode != 0 ? exitCode : loopCode;
}

}  // namespace orvanta
