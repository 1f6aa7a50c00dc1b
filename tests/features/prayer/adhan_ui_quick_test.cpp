// The adhan screens' QML tests run against the real adhan platform talking
// over the in-process channel to the real host handler and player (on fake
// sound and timers), the real application state over a store in a temporary
// folder, on virtual time. `adhanDriver` starts host-side events, scripts
// failures and reports what reached the host, the toasts and diagnostics.
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <coroutine>
#include <map>
#include <memory>
#include <set>

#include "core/app/scope/app_scope.h"
#include "core/calendar/iso_dates.h"
#include "core/channels/in_process_messenger.h"
#include "core/channels/method_channel.h"
#include "core/diagnostics/detached_task.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "core/net/backend_address.h"
#include "core/net/http_client.h"
#include "core/net/http_client_provider.h"
#include "core/net/http_error.h"
#include "features/prayer/application/adhan_catalog_controller.h"
#include "features/prayer/application/adhan_downloads_controller.h"
#include "features/prayer/application/audio_mode_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/data/file_adhan_download_store.h"
#include "features/prayer/data/windows_adhan_art_loader.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/prayer/platform/toast_service.h"
#include "features/prayer/platform/windows_playback_platform.h"
#include "features/prayer/presentation/windows_adhan_playback_host.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "features/settings/presentation/settings_view_model.h"
#include "runner/core/adhan/adhan_call_handler.h"
#include "runner/core/adhan/adhan_protocol.h"
#include "runner/core/host_fakes.h"
#include "support/qt_message_faults.h"

namespace {

namespace protocol = orvanta::runner::adhan_protocol;
using orvanta::channels::EncodableValue;
using orvanta::channels::MethodCall;

// The shipped patterns with the test hadiths, in a folder of their own.
std::shared_ptr<const orvanta::WindowsAdhanArt> testArt(const QTemporaryDir& dir) {
  // QFile::copy never overwrites an existing file, so the destination has to be a fresh folder.
  // Patterns and hadiths come from two source trees and are merged here because the loader takes a
  // single folder.
  for (const char* name : {"adhan_hadith_pattern.xml", "adhan_hadith_pattern_b.xml", "adhan_hadith_pattern_e.xml"}) {
    QFile::copy(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/adhan/") + QLatin1String(name),
                dir.filePath(QLatin1String(name)));
  }
  // The fixture keeps the file name it has in its own folder, so the test hadiths sit beside the
  // patterns for the loader.
  QFile::copy(QStringLiteral(ORVANTA_FIXTURES_DIR "/adhan_art/hadiths_namaz.json"),
              dir.filePath(QStringLiteral("hadiths_namaz.json")));
  return orvanta::loadWindowsAdhanArt(dir.path());
}

// Sixty-four characters, the length of a SHA-256 digest written in hex. It only has to look like a
// digest: InstantDownloads never fetches a file to compare it with. Defined ahead of
// CatalogBackend, whose default body splices it in.
const QByteArray kDigest = QByteArray(64, 'a');

// The backend: the catalogue answer the test chose, or a refused connection.
class CatalogBackend : public orvanta::net::HttpClient {
 public:
  // The last two can never be downloaded: plain http, and no digest.
  QByteArray body = R"([{"id": "zed-server", "name": "Zed Server", "audioUrl": "https://files.test/zed.mp3",
                         "sizeBytes": 3249000, "durationSeconds": 59.6, "sha256": ")" + kDigest + R"("},
                        {"id": "kay-server", "name": "Kay Server", "audioUrl": "https://files.test/kay.mp3",
                         "sha256": ")" + kDigest + R"("},
                        {"id": "quiet-one", "name": "Quiet One"},
                        {"id": "plain-http", "name": "Plain Http", "audioUrl": "http://files.test/p.mp3",
                         "sha256": ")" + kDigest + R"("},
                        {"id": "no-digest", "name": "No Digest", "audioUrl": "https://files.test/n.mp3"}])";
  // Read on each request, so a test can cut the connection and restore it between two fetches of
  // the catalogue.
  bool reachable = true;
  // Counts attempts, not successes: a refused request is included.
  int requests = 0;

  // Being a coroutine, it hands the exception below to whoever awaits the task instead of throwing
  // it at the call. The request itself is not inspected beyond its url in the error, so every
  // address gets the same body.
  QCoro::Task<orvanta::net::HttpResponse> send(orvanta::net::HttpRequest request) override {
    ++requests;
    if (!reachable) throw orvanta::net::HttpError(orvanta::net::HttpErrorKind::connection, "refused", request.url);
    orvanta::net::HttpResponse response;
    response.status = 200;
    response.body = body;
    co_return response;
  }
  void close() override {}
};

// Downloads that arrive at once, or fail for the ids the test names.
class InstantDownloads : public orvanta::AdhanDownloadStore {
 public:
  // Maps a muezzin id to a path. The path is only a string: nothing is written to disk, and an id
  // counts as downloaded exactly when it is a key here.
  std::map<std::string, std::string> files;
  std::set<std::string> refused;  // by connection
  std::set<std::string> held;     // never finish: they stay at the progress given

  QCoro::Task<std::set<std::string>> downloaded() override {
    std::set<std::string> ids;
    for (const auto& [id, path] : files) ids.insert(id);
    co_return ids;
  }
  // An unknown id gives nullopt, not an error.
  QCoro::Task<std::optional<std::string>> pathOf(std::string id) override {
    const auto it = files.find(id);
    if (it == files.end()) co_return std::nullopt;
    co_return it->second;
  }
  // The order of the steps decides what the caller sees. A refused id fails before any progress is
  // reported, and wins over held if an id is in both sets. A held id reports 0 and then stays
  // suspended, so it never reaches files. Any other id reports 0 and is recorded at once.
  QCoro::Task<void> download(orvanta::Muezzin muezzin, Progress progress) override {
    if (refused.contains(muezzin.id)) {
      throw orvanta::net::HttpError(orvanta::net::HttpErrorKind::connection, "refused", QUrl(QStringLiteral("https://files.test/")));
    }
    progress(0);
    if (held.contains(muezzin.id)) {
      co_await gate_;
    }
    // Recorded last, so that downloaded() and pathOf() don't show a recording whose download has
    // failed or is still held.
    files[muezzin.id] = "/downloads/" + muezzin.id + ".mp3";
  }
  QCoro::Task<void> remove(std::string id) override {
    files.erase(id);
    co_return;
  }
  // The rule of the real store.
  bool accepts(const orvanta::Muezzin& m) const override { return !orvanta::FileAdhanDownloadStore::refusal(m, {}); }

 private:
  // An awaitable that never completes: await_ready forces a suspension and await_suspend drops the
  // handle, so nothing can resume the coroutine. Removing an id from held later therefore doesn't
  // release a download that is already waiting; it only affects the next one.
  struct Never {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  } gate_;
};

// Grants the notification permission when asked, unless told not to.
class PermissionNotifications final : public orvanta::NotificationService {
 public:
  // Looked up at the moment of asking, so a test can change the answer between two requests.
  bool grant = true;
  int requests = 0;

  QCoro::Task<void> replaceReminders(std::vector<orvanta::ReminderNotificationRequest>,
                                     orvanta::NotificationChannelText) override {
    co_return;
  }
  QCoro::Task<void> replacePrayers(std::vector<orvanta::ReminderNotificationRequest>,
                                   orvanta::NotificationChannelText) override {
    co_return;
  }
  QCoro::Task<orvanta::NotificationCapabilities> capabilities() override { co_return {}; }
  // Every request is counted, also one that is turned down.
  QCoro::Task<bool> requestPermission() override {
    ++requests;
    co_return grant;
  }
  QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }
};

// Holds both ends of the channel and the fakes around them, and exposes them to QML. The
// constructor wires only the host end; Setup fills in store, time and scope afterwards, and the
// invokables that use those must not run before that. Members are built in declaration order,
// which matters for link and local below.
class AdhanDriver : public QObject {
  Q_OBJECT

 public:
  AdhanDriver() {
    hostChannel.setMethodCallHandler([this](const MethodCall& call, orvanta::channels::MethodResponder out) {
      // Recorded before the refusal check, so callCount() includes calls that were refused.
      calls.append(QString::fromStdString(call.method));
      if (refused.contains(QString::fromStdString(call.method))) {
        // The early return keeps a refused call away from the player, and leaves each call with a
        // single answer.
        out.error("refused", "refused by the test");
        return;
      }
      out.reply(orvanta::runner::handleAdhanCall(call, host.player, [this] { ++raises; }));
    });
    // Both player callbacks look at notices when they fire. A change that happens while notices
    // are off is dropped, not queued, so turning them on again doesn't deliver it.
    host.player.setOnPlaybackState([this](bool playing) {
      if (notices) hostChannel.notify(protocol::method::kPlaybackState, playing);
    });
    host.player.setOnActiveAdhanChanged([this] {
      if (!notices) return;
      const auto& active = host.player.activeAdhan();
      // With no active adhan an empty value is sent, which tells the app that the adhan has ended.
      // Otherwise the value carries the paused flag along with the adhan.
      hostChannel.notify(protocol::method::kActiveAdhanChanged,
                         active ? protocol::activeAdhanValue(*active, host.player.paused()) : EncodableValue());
    });
  }

  // Declared before hostChannel and platform, which are initialised from its two sides, and so
  // destroyed after them.
  orvanta::channels::InProcessLink link;
  orvanta::channels::BasicMethodChannel hostChannel{link.hostSide(), protocol::kChannelName};
  // Has to come before host, which is constructed with it.
  orvanta::runner::testing::FixedOffsetTime local;
  orvanta::runner::testing::VirtualHost host{local};
  std::shared_ptr<orvanta::WindowsPlaybackPlatform> platform =
      std::make_shared<orvanta::WindowsPlaybackPlatform>(link.appSide());
  std::shared_ptr<orvanta::RecordingToastService> toasts = std::make_shared<orvanta::RecordingToastService>();
  std::shared_ptr<PermissionNotifications> notifications = std::make_shared<PermissionNotifications>();
  QVariantMap playbackStatus;
  std::shared_ptr<CatalogBackend> backend = std::make_shared<CatalogBackend>();
  std::shared_ptr<InstantDownloads> downloads = std::make_shared<InstantDownloads>();
  std::shared_ptr<orvanta::KeyValueStore> store;
  std::shared_ptr<orvanta::VirtualTime> time;
  // Borrowed: the container belongs to Setup. Null until qmlEngineAvailable() has built it.
  orvanta::state::ProviderContainer* scope = nullptr;
  QStringList calls;
  QStringList refused;
  QStringList failures;
  QStringList failureTexts;
  int draws = 0;
  bool last = false;
  int raises = 0;
  bool notices = true;

  // Host side.
  Q_INVOKABLE void playTest(const QString& title, const QString& body, bool showNotification) {
    // Runs detached, so QML gets control back without waiting for the host's answer; a test has to
    // wait for the effect it expects. The call goes through the app's platform and the channel,
    // and thus shows up in callCount().
    orvanta::runDetached(platform->playTestAdhan(
        {{"raw:a", "raw:b"}, title.toStdString(), body.toStdString(), 0.8, showNotification, "asr"}));
  }
  // Acts on the player directly, not through the channel, so callCount() doesn't change.
  Q_INVOKABLE void stopOnHost() { host.player.stop(); }
  Q_INVOKABLE void pickLast(bool on) { last = on; }
  Q_INVOKABLE int drawCount() const { return draws; }
  // Moves the host's clock, so that the next test adhan is another event.
  Q_INVOKABLE void hostAdvance(int ms) { host.runFor(ms); }
  // The host stops telling the app about the active adhan (a hidden window).
  Q_INVOKABLE void setNotices(bool on) { notices = on; }
  Q_INVOKABLE void refuse(const QString& method, bool on) {
    // Removing first keeps at most one entry per method, so one refuse(method, false) is enough
    // however often it was switched on.
    refused.removeAll(method);
    if (on) refused.append(method);
  }
  Q_INVOKABLE int callCount(const QString& method) const { return int(calls.count(method)); }
  Q_INVOKABLE int raiseCount() const { return raises; }
  Q_INVOKABLE bool hostPaused() const { return host.player.paused(); }
  Q_INVOKABLE bool hostActive() const { return host.player.activeAdhan().has_value(); }

  // Toasts and diagnostics.
  Q_INVOKABLE int toastCount() const { return int(toasts->shown.size()); }
  // i must be at least 0 and below toastCount().
  Q_INVOKABLE QString toastTitle(int i) const { return QString::fromStdString(toasts->shown.at(i).title); }
  Q_INVOKABLE int registrations() const { return int(toasts->registrations.size()); }
  Q_INVOKABLE void refuseToasts(bool on) { toasts->refuseRegistration = on; }
  Q_INVOKABLE void activateToast() { toasts->activate("adhan"); }
  Q_INVOKABLE QStringList failureNames() const { return failures; }
  // Clears only what is listed. Toasts, registrations, draws, catalogue requests and permission
  // requests keep counting, so tests compare those with a value taken beforehand.
  Q_INVOKABLE void resetCounts() {
    calls.clear();
    failures.clear();
    failureTexts.clear();
    raises = 0;
  }

  // Application side.
  Q_INVOKABLE void resumed() { scope->read(orvanta::windowsAdhanPlaybackHostProvider)->resumed(); }
  // Moves the application's clock and timers together, since one VirtualTime serves both. The host
  // has its own clock, which hostAdvance() moves.
  Q_INVOKABLE void advance(int ms) { time->advance(std::chrono::milliseconds(ms)); }
  Q_INVOKABLE void grantNotifications(bool on) { notifications->grant = on; }
  // The player's status map (empty, as in this build, until a test sets one).
  Q_INVOKABLE void setPlaybackStatus(const QVariantMap& status) {
    // Stored before the invalidation, because the provider's override reads this field when it is
    // computed again.
    playbackStatus = status;
    scope->invalidate(orvanta::playbackStatusProvider);
  }
  Q_INVOKABLE int permissionRequests() const { return notifications->requests; }
  // A double because QML numbers are doubles; it holds whole milliseconds exactly up to 2^53, far
  // beyond the dates used here.
  Q_INVOKABLE double nowMs() const {
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(time->now().time_since_epoch()).count());
  }
  Q_INVOKABLE int audioMode() const { return int(scope->read(orvanta::audioModeProvider).mode); }
  // 0 means that the current mode has no end time.
  Q_INVOKABLE double audioModeUntil() const {
    const auto& until = scope->read(orvanta::audioModeProvider).until;
    return until ? double(std::chrono::duration_cast<std::chrono::milliseconds>(until->time_since_epoch()).count())
                 : 0.0;
  }
  // Reciters and settings.
  Q_INVOKABLE void refuseDownload(const QString& id) { downloads->refused.insert(id.toStdString()); }
  Q_INVOKABLE void holdDownload(const QString& id) { downloads->held.insert(id.toStdString()); }
  // Changes the store without telling the application; call reloadDownloads() afterwards if the
  // screens should notice.
  Q_INVOKABLE void addDownloaded(const QString& id) {
    downloads->files[id.toStdString()] = "/downloads/" + id.toStdString() + ".mp3";
  }
  // No recording downloaded, none refused or held.
  Q_INVOKABLE void resetDownloads() {
    downloads->files.clear();
    downloads->refused.clear();
    downloads->held.clear();
    // Comes after the three clears, so that the provider reads the emptied store when it is
    // computed again.
    reloadDownloads();
  }
  Q_INVOKABLE bool isDownloaded(const QString& id) const { return downloads->files.contains(id.toStdString()); }
  Q_INVOKABLE void reloadDownloads() { scope->invalidate(orvanta::adhanDownloadsProvider); }
  Q_INVOKABLE void setBackendReachable(bool on) { backend->reachable = on; }
  Q_INVOKABLE int catalogRequests() const { return backend->requests; }
  Q_INVOKABLE QString muezzinOf(const QString& time) const {
    // An unknown prayer name gives an empty string.
    const auto t = orvanta::prayerTimeFromName(time.toStdString());
    return t ? QString::fromStdString(scope->read(orvanta::prayerSettingsProvider).alertOf(*t).muezzinId) : QString();
  }
  Q_INVOKABLE void setMuezzin(const QString& time, const QString& id) {
    // The name has to be one that prayerTimeFromName() knows, because t is dereferenced below
    // without a check.
    const auto t = orvanta::prayerTimeFromName(time.toStdString());
    // The new settings are derived from the current ones: only the muezzin of this one prayer time
    // is replaced, and the other alerts are passed on as they are.
    const orvanta::PrayerSettings settings = scope->read(orvanta::prayerSettingsProvider);
    orvanta::runDetached(scope->read(orvanta::prayerSettingsProvider.notifier())
                             .update(settings.withAlert(*t, settings.alertOf(*t).withMuezzinId(id.toStdString()))));
  }
  Q_INVOKABLE QStringList lastPlaySounds() const {
    QStringList out;
    for (const auto& name : host.sound.played) out.append(QString::fromStdU16String(name));
    return out;
  }
  // The position of the last seek the sound device got (a playing sound
  // plays on from there, a paused one moves), or empty.
  Q_INVOKABLE QString lastSeek() const {
    // Searches from the newest entry back. Both prefixes are five characters long, hence
    // substr(5). "play 0" is skipped because it starts a sound from its beginning: for a log of
    // "seek 900", "play 0" the answer is "900", and for "seek 900", "play 1500" it is "1500".
    for (auto it = host.sound.log.rbegin(); it != host.sound.log.rend(); ++it) {
      if (it->starts_with("seek ")) return QString::fromStdString(it->substr(5));
      if (it->starts_with("play ") && *it != "play 0") return QString::fromStdString(it->substr(5));
    }
    return {};
  }
  Q_INVOKABLE void setClipLength(const QString& name, int ms) {
    // Keyed by the full path: the name "zed" becomes C:\Orvanta\adhan\zed.mp3, the same form that
    // addHostClip() uses. Pass the name without folder or extension.
    host.sound.lengths[u"C:\\Orvanta\\adhan\\" + name.toStdU16String() + u".mp3"] = ms;
  }
  Q_INVOKABLE bool platformPlaying() const { return platform->playing(); }
  // A clip the host finds in its adhan folder.
  Q_INVOKABLE void addHostClip(const QString& name) {
    host.files.files.insert(u"C:\\Orvanta\\adhan\\" + name.toStdU16String() + u".mp3");
  }

  // A missing key and a stored empty list both come back as an empty list.
  Q_INVOKABLE QStringList storedList(const QString& key) const {
    QStringList out;
    for (const auto& text : store->getStringList(key.toStdString()).value_or(std::vector<std::string>{})) {
      out.append(QString::fromStdString(text));
    }
    return out;
  }
  Q_INVOKABLE double storedInt(const QString& key) const {
    // -1 stands for a missing key, so a stored -1 can't be told apart from it.
    return double(store->getInt(key.toStdString()).value_or(-1));
  }
};

// Gives each QML engine its own folder, driver and provider scope, so no state passes from one
// engine to the next. The driver belongs to the engine, while folders and scopes belong to this
// object.
class Setup : public QObject {
  Q_OBJECT

 public slots:
  // Qt Quick Test finds this slot by its name and signature, so neither may change. It runs before
  // the engine loads the test's QML, which is why the import path and adhanDriver can be set up
  // here.
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Held through a pointer so that the folder keeps its address when the vector grows; dir below
    // refers to it.
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    const QTemporaryDir& dir = *dirs_.back();
    auto* driver = new AdhanDriver;
    // setContextProperty() doesn't take ownership, so the parent is what deletes the driver. An
    // engine emits destroyed before it deletes its children, so the driver outlives the scope
    // removed in that handler.
    driver->setParent(engine);
    driver->store = orvanta::KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
    (void)driver->store->setString("settings.language", "en");
    // Wednesday 8 January 2025, 10:00 in Tehran.
    driver->time = std::make_shared<orvanta::VirtualTime>(
        orvanta::Instant(orvanta::IsoDates::of(2025, 1, 8)) + std::chrono::minutes(6 * 60 + 30));
    std::shared_ptr<orvanta::AdhanPlatform> platform = driver->platform;
    // Built after store, language and time are in place, since these overrides capture the values
    // themselves. Later changes go through the shared objects, or through the driver pointer in
    // the lambdas.
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(driver->store),
        orvanta::clockProvider.overrideWithValue(driver->time),
        orvanta::timerServiceProvider.overrideWithValue(driver->time),
        orvanta::adhanPlatformProvider.overrideWithValue(platform),
        orvanta::net::httpClientProvider.overrideWithValue(std::shared_ptr<orvanta::net::HttpClient>(driver->backend)),
        orvanta::net::backendAddressProvider.overrideWithValue(
            orvanta::net::BackendAddress::parse(QStringLiteral("https://backend.test"))),
        orvanta::adhanDownloadStoreProvider.overrideWithValue(
            std::shared_ptr<orvanta::AdhanDownloadStore>(driver->downloads)),
        orvanta::toastServiceProvider.overrideWithValue(std::shared_ptr<orvanta::ToastService>(driver->toasts)),
        orvanta::notificationServiceProvider.overrideWithValue(
            std::shared_ptr<orvanta::NotificationService>(driver->notifications)),
        orvanta::playbackStatusProvider.overrideWith(
            [driver](orvanta::state::Ref) -> QCoro::Task<QVariantMap> { co_return driver->playbackStatus; }),
        orvanta::windowsAdhanArtProvider.overrideWithValue(testArt(dir)),
        // Every draw picks the first or, after pickLast(true), the last entry.
        orvanta::adhanArtRandomProvider.overrideWithValue(std::function<std::uint32_t()>([driver] {
          ++driver->draws;
          // 1, not 0: a uniform pick rejects 0 for some list sizes and would draw forever.
          return driver->last ? 0xFFFFFFF0u : 1u;
        })),
        orvanta::adhanHostFailureReporterProvider.overrideWithValue(
            std::function<void(const QString&, const QString&)>([driver](const QString& name, const QString& text) {
              // Both lists grow together, so a name and its text share an index.
              driver->failures.append(name);
              driver->failureTexts.append(text);
            })),
    }));
    // Set before QML can see the driver, whose invokables dereference it.
    driver->scope = scopes_.back().get();
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("adhanDriver"), driver);
    // The scope goes with the engine: its QML objects are gone by then, and the
    // driver, which holds the channel link, still exists.
    connect(engine, &QObject::destroyed, this, [this, scope = driver->scope] {
      // The captured pointer is only compared, never dereferenced, so nothing happens if the scope
      // is already gone.
      std::erase_if(scopes_, [scope](const auto& s) { return s.get() == scope; });
    });
  }

 public:
  // The scopes outlive the QML engines, whose objects hold the adhan host.
  ~Setup() {
    // Scopes go first: their store keeps its file in one of the folders, and destroying a
    // QTemporaryDir deletes that folder from disk.
    scopes_.clear();
    dirs_.clear();
  }

 private:
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  // Set before anything converts a local time, because time zone code may read TZ once and keep
  // the result. With it, the start time of 6:30 UTC reads as 10:00 on the screens.
  qputenv("TZ", "Asia/Tehran");
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  // setup is passed by address and lives on this stack frame, so it outlasts the whole run; its
  // destructor then releases what is left.
  return orvanta::testing::quickTestMain(argc, argv, "adhan_ui_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "adhan_ui_quick_test.moc"
