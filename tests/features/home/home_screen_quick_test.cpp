// The home screen's QML tests run against the real calendar, occasions and
// prayer state: a provider scope over a store in a temporary folder, on
// virtual time, with a local backend whose occasion answers the tests
// choose. `homeDriver` moves the time, sets settings, scripts the backend and
// counts what reached the controllers.
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>
#include <optional>

#include "core/app/binding/first_rendered_frame_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/net/backend_address.h"
#include "core/share/share_service.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/navigation/application/app_menu_platform.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/prayer/application/audio_mode_controller.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/presentation/settings_view_model.h"
#include "features/weather/application/weather_providers.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "support/http/local_http_server.h"
#include "support/qt_message_faults.h"

namespace {

using orvanta::testing::HttpRequest;
using orvanta::testing::LocalHttpServer;

// Stands in for the platform's sharing and keeps the texts. A text shared while fail is set is
// refused and not recorded; file shares are only answered, from within the call.
class RecordingShareService : public orvanta::ShareService {
 public:
  QStringList texts;
  bool fail = false;
  bool shareText(const QString& text, const QRectF&) override {
    if (fail) return false;
    texts.push_back(text);
    return true;
  }
  void shareFile(const QByteArray&, const QString&, const QString&, const QRectF&, orvanta::ShareDone done) override {
    done(fail ? orvanta::ShareOutcome::failed : orvanta::ShareOutcome::shared);
  }
};

// The object QML sees as homeDriver. Setup fills in the plain members; the invokable methods then
// act on them. Where a method replaces something a provider may already have read, it changes the
// source first and invalidates the provider after.
class HomeDriver : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  std::shared_ptr<orvanta::VirtualTime> time;
  std::shared_ptr<RecordingShareService> share = std::make_shared<RecordingShareService>();
  // Not owned: Setup keeps the container. It stays null until the container exists, because the
  // overrides themselves capture this driver.
  orvanta::state::ProviderContainer* scope = nullptr;
  std::vector<orvanta::state::Subscription> subscriptions;
  int monthWrites = 0;
  int occasionRequests = 0;
  // Until a test calls answer(), occasion requests fail with a server error.
  int answerStatus = 500;
  QByteArray feed;
  QVariantMap playbackStatus;
  // The window's first frame: already shown, unless a test holds it back.
  std::optional<QPromise<void>> heldFrame;
  QFuture<void> firstFrame = shownFrame();

  // Gives a future that is finished from the start, so whoever waits for the first frame goes on
  // without delay.
  static QFuture<void> shownFrame() {
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
  }

  QByteArray respond(const HttpRequest& request) {
    // Requests for anything but occasions get an empty 404 and are not counted.
    if (!request.path.contains("occasions")) return "HTTP/1.1 404 X\r\nContent-Length: 0\r\n\r\n";
    ++occasionRequests;
    const QByteArray body = answerStatus == 200 ? feed : QByteArray("{}");
    // The length counts bytes, not characters. After answer(200) the feed is {"occasions": []}, so
    // the header says 17.
    return "HTTP/1.1 " + QByteArray::number(answerStatus) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
  }

  // Needs scope to be set. The count goes up with each change notice of displayedMonthProvider,
  // whoever made the change.
  void watch() {
    subscriptions.push_back(scope->listen(orvanta::displayedMonthProvider,
                                          [this](const auto*, const auto&) { ++monthWrites; }));
  }

  Q_INVOKABLE void advance(int ms) { time->advance(std::chrono::milliseconds(ms)); }
  // Screens made from now on wait for their first frame until showFirstFrame().
  Q_INVOKABLE void holdFirstFrame() {
    heldFrame.emplace();
    heldFrame->start();
    firstFrame = heldFrame->future();
    // The provider may still hold the finished future from before; a rebuild picks up the pending
    // one.
    scope->invalidate(orvanta::firstRenderedFrameProvider);
  }
  Q_INVOKABLE void showFirstFrame() {
    if (!heldFrame) return;
    // Finished before the reset, since destroying an unfinished QPromise cancels its future.
    // firstFrame keeps the finished future, so later screens do not wait.
    heldFrame->finish();
    heldFrame.reset();
  }
  Q_INVOKABLE int displayedMonthWrites() const { return monthWrites; }
  // refreshRuns() is not reset: that counter belongs to the occasions controller, so tests have to
  // compare it before and after.
  Q_INVOKABLE void resetCounts() {
    monthWrites = 0;
    occasionRequests = 0;
  }
  Q_INVOKABLE int requests() const { return occasionRequests; }
  Q_INVOKABLE int refreshRuns() const { return scope->read(orvanta::occasionsProvider.notifier()).refreshRuns(); }
  // The next occasion answers: a status and, for 200, the occasions (JSON).
  Q_INVOKABLE void answer(int status, const QString& occasions = QStringLiteral("[]")) {
    answerStatus = status;
    // The text goes in as it stands, so it must be a valid JSON array.
    feed = "{\"occasions\": " + occasions.toUtf8() + "}";
  }
  Q_INVOKABLE void refresh(bool force) {
    // Starts the refresh without waiting for it; the outcome shows in status() and requests().
    auto task = scope->read(orvanta::occasionsProvider.notifier()).refresh(force);
    (void)task;
  }
  Q_INVOKABLE QString status() const {
    switch (scope->read(orvanta::occasionsProvider).status) {
      case orvanta::OccasionSyncStatus::idle: return QStringLiteral("idle");
      case orvanta::OccasionSyncStatus::loading: return QStringLiteral("loading");
      case orvanta::OccasionSyncStatus::updated: return QStringLiteral("updated");
      // Leaves the switch for the return below, which also gives the function a value on every
      // path.
      case orvanta::OccasionSyncStatus::failed: break;
    }
    return QStringLiteral("failed");
  }
  Q_INVOKABLE bool hasFeed() const { return scope->read(orvanta::occasionsProvider).feed != nullptr; }
  Q_INVOKABLE void showMonth(int month, int year) {
    scope->read(orvanta::displayedMonthProvider.notifier()).show(month, year);
  }
  Q_INVOKABLE void nextMonth() { scope->read(orvanta::displayedMonthProvider.notifier()).next(); }
  Q_INVOKABLE QString displayedMonth() const {
    const auto m = scope->read(orvanta::displayedMonthProvider);
    // The month has no leading zero, so January 2025 reads 2025-1, and the calendar system is not
    // named.
    return QStringLiteral("%1-%2").arg(m.year).arg(m.month);
  }
  Q_INVOKABLE QString selectedDay() const {
    const auto day = scope->read(orvanta::selectedDateProvider);
    return day ? QString::fromStdString(orvanta::IsoDates::format(*day)) : QString();
  }
  Q_INVOKABLE void clearSelection() { scope->read(orvanta::selectedDateProvider.notifier()).clear(); }
  Q_INVOKABLE void setLanguage(const QString& code) {
    (void)scope->read(orvanta::settingsControllerProvider.notifier())
        .setLanguage(*orvanta::tryParseAppLanguage(code.toStdString()));
  }
  Q_INVOKABLE void setCalendar(const QString& name) {
    (void)scope->read(orvanta::settingsControllerProvider.notifier())
        .setPrimaryCalendar(*orvanta::calendarSystemFromName(name.toStdString()));
  }
  Q_INVOKABLE QStringList sharedTexts() const { return share->texts; }
  // Replaces the stored rota ("" removes it) and reads it again.
  Q_INVOKABLE void seedRota(const QString& json) {
    if (json.isEmpty()) {
      (void)store->remove(orvanta::WorkShiftRepository::kKey);
    } else {
      (void)store->setString(orvanta::WorkShiftRepository::kKey, json.toStdString());
    }
    // Comes after the write, so that the rebuilt controller reads the new rota.
    scope->invalidate(orvanta::workShiftControllerProvider);
  }
  Q_INVOKABLE void failSharing(bool fail) { share->fail = fail; }
  // The addresses handed to the browser (none is opened).
  QStringList urls;
  Q_INVOKABLE QStringList openedUrls() const { return urls; }
  Q_INVOKABLE void clearOpenedUrls() { urls.clear(); }
  // Replaces the stored personal events (a JSON array; "" removes them).
  Q_INVOKABLE void seedEvents(const QString& json) {
    const std::string key(orvanta::ReminderRepository::kKey);
    if (json.isEmpty()) {
      (void)store->remove(key);
    } else {
      (void)store->setString(key, json.toStdString());
    }
    scope->invalidate(orvanta::remindersControllerProvider);
  }
  // The meeting mode until an instant (ms since the epoch), or no quiet
  // mode for 0, as a restart would read it from the store.
  Q_INVOKABLE void setMeetingUntil(double ms) {
    (void)store->setInt(orvanta::AudioModeController::kMeetingUntilKey, static_cast<std::int64_t>(ms));
    (void)store->setInt(orvanta::AudioModeController::kNightUntilKey, 0);
    // The rebuilt controller finds both keys written. The clock starts at 1736317800000, so
    // 1736321400000 means a meeting for one more hour, until 11:00 in Tehran.
    scope->invalidate(orvanta::audioModeProvider);
  }
  // The platform's playback status map, as the permission checks read it.
  Q_INVOKABLE void setPlaybackStatus(const QVariantMap& status) {
    playbackStatus = status;
    // The override returns playbackStatus when it runs, so the new map counts only after a
    // rebuild.
    scope->invalidate(orvanta::playbackStatusProvider);
  }
};

// Prepares an engine before Qt Quick Test loads a test into it and clears up after the run. Each
// call appends a new folder, server and scope, so engines share no stored state and the earlier
// ones stay alive until cleanupTestCase.
class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto* driver = new HomeDriver;
    // The engine owns the driver, which therefore lives as long as the QML that calls it.
    driver->setParent(engine);
    // Language and calendar are stored before the scope is made, so its first read already finds
    // them.
    driver->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    (void)driver->store->setString("settings.language", "en");
    (void)driver->store->setString("settings.primaryCalendar", "gregorian");
    // Wednesday 8 January 2025, 10:00 in Tehran.
    driver->time = std::make_shared<orvanta::VirtualTime>(
        orvanta::Instant(orvanta::IsoDates::of(2025, 1, 8)) + std::chrono::minutes(6 * 60 + 30));
    servers_.push_back(std::make_unique<LocalHttpServer>([driver](const HttpRequest& r) { return driver->respond(r); }));
    // The server is made first because its port goes into the backend address below.
    const auto port = servers_.back()->port();
    // Values given here are fixed for the scope. The playback status and the first frame are
    // functions instead, which look at the driver each time their provider is rebuilt; that lets
    // invalidate bring in a changed value. Both failure reporters do nothing, so scripted failures
    // go unreported.
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(driver->store),
        orvanta::clockProvider.overrideWithValue(driver->time),
        orvanta::timerServiceProvider.overrideWithValue(driver->time),
        orvanta::net::backendAddressProvider.overrideWithValue(
            orvanta::net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:%1").arg(port))),
        orvanta::bundledOccasionsProvider.overrideWithValue(
            orvanta::BundledOccasions(dirs_.back()->filePath(QStringLiteral("none")))),
        orvanta::occasionFailureReporterProvider.overrideWithValue([](const std::string&, const std::string&) {}),
        orvanta::weather::weatherFailureReporterProvider.overrideWithValue(
            [](const orvanta::weather::WeatherFetchFailedReport&) {}),
        orvanta::shareServiceProvider.overrideWithValue(driver->share),
        orvanta::playbackStatusProvider.overrideWith(
            [driver](orvanta::state::Ref) -> QCoro::Task<QVariantMap> { co_return driver->playbackStatus; }),
        orvanta::firstRenderedFrameProvider.overrideWith([driver](orvanta::state::Ref) { return driver->firstFrame; }),
    }));
    driver->scope = scopes_.back().get();
    driver->watch();
    // Nothing is opened: the address is noted and true is returned as if it had been.
    orvanta::AppMenuPlatform::setUrlOpener([driver](const QUrl& url) {
      driver->urls.push_back(url.toString());
      return true;
    });
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("homeDriver"), driver);
  }

  // Takes the set-up down from its users: the opener that captures a driver goes first, then the
  // scopes, and only then the servers they address and the folders with their stores.
  void cleanupTestCase() {
    orvanta::AppMenuPlatform::setUrlOpener({});
    scopes_.clear();
    servers_.clear();
    dirs_.clear();
  }

 private:
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<LocalHttpServer>> servers_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  // Set before Qt starts, so local times are Tehran's in any environment. The start instant is
  // 06:30 UTC (6 * 60 + 30 minutes), which reads 10:00 there at UTC+3:30.
  qputenv("TZ", "Asia/Tehran");
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  return orvanta::testing::quickTestMain(argc, argv, "home_screen_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "home_screen_quick_test.moc"
