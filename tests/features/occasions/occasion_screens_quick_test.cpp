// The occasions screen, its details sheet and the device calendar dialog,
// run against the real calendar, occasions and reminder state: a provider
// scope over a store in a temporary folder, on virtual time, with a local
// backend for the feed and a fake host behind the device-calendar channel.
// `occasionsDriver` loads feeds, adds events, reads what was stored and
// scripts the fake host.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

#include "core/app/scope/app_scope.h"
#include "core/channels/host_messenger_provider.h"
#include "core/channels/in_process_messenger.h"
#include "core/channels/method_channel.h"
#include "core/diagnostics/detached_task.h"
#include "core/net/backend_address.h"
#include "core/share/share_service.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/calendar/application/device_calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/http/local_http_server.h"
#include "support/qt_message_faults.h"

namespace {

using orvanta::testing::HttpRequest;
using orvanta::testing::LocalHttpServer;

// Answers a file share later, as a save dialog would.
class RecordingShareService : public orvanta::ShareService {
 public:
  QVariantList files;
  bool fail = false;
  bool cancel = false;
  bool shareText(const QString&, const QRectF&) override { return !fail; }
  // Decides the outcome at the call, with fail taking precedence over cancel, so a later change of
  // the flags does not alter a share already under way. Only a share that succeeds is added to
  // files.
  void shareFile(const QByteArray& bytes, const QString& name, const QString& mime, const QRectF&,
                 orvanta::ShareDone done) override {
    using orvanta::ShareOutcome;
    const ShareOutcome outcome = fail ? ShareOutcome::failed : cancel ? ShareOutcome::cancelled : ShareOutcome::shared;
    if (outcome == ShareOutcome::shared) {
      files.push_back(QVariantMap{{"name", name}, {"mime", mime}, {"text", QString::fromUtf8(bytes)}});
    }
    // Queued, so that done runs from the event loop after shareFile has returned. Calling it
    // directly would hide a screen that relies on being told at once.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [done, outcome] { done(outcome); }, Qt::QueuedConnection);
  }
};

// The object the QML tests talk to. It holds the fakes and their settings, and its invokable
// methods read or change the providers in scope. Setup fills in the store, clock, addresses and
// scope before QML can see it, and the methods that use them rely on that. Work started through
// runDetached is not awaited, so a test has to wait for its effect.
class OccasionsDriver : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  std::shared_ptr<orvanta::VirtualTime> time;
  std::shared_ptr<RecordingShareService> share = std::make_shared<RecordingShareService>();
  // Not owned: Setup keeps the container and clears it at the end of the run.
  orvanta::state::ProviderContainer* scope = nullptr;
  // Joins the two ends of the channel in one process: the fake host listens on the host side and
  // the scope is given the app side. It stands before host so that it outlives it.
  std::unique_ptr<orvanta::channels::InProcessLink> link = std::make_unique<orvanta::channels::InProcessLink>();
  std::unique_ptr<orvanta::channels::MethodChannel> host;
  // The local server's address, and the address the scope sees (none when
  // a test switches the backend off).
  orvanta::net::BackendAddress backendAddress;
  orvanta::net::BackendAddress backend;
  int occasionRequests = 0;
  // Refreshes fail until a test calls answer(), so no test gets a feed by accident.
  int answerStatus = 500;
  QByteArray feed;
  // The fake host: "refuse", "fail", or the calendars to list.
  QString deviceMode = QStringLiteral("fail");
  QVariantList deviceCalendars;

  QByteArray respond(const HttpRequest& request) {
    // Other paths get an empty 404 and are not counted, which keeps requests() a count of feed
    // fetches alone.
    if (!request.path.contains("occasions")) return "HTTP/1.1 404 X\r\nContent-Length: 0\r\n\r\n";
    ++occasionRequests;
    const QByteArray body = answerStatus == 200 ? feed : QByteArray("{}");
    return "HTTP/1.1 " + QByteArray::number(answerStatus) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
  }

  // Puts the fake host on the channel. The handler reads deviceMode and deviceCalendars at each
  // call, so setDevice() takes effect without starting the host again.
  void startHost() {
    namespace ch = orvanta::channels;
    host = std::make_unique<ch::MethodChannel>(link->hostSide(), orvanta::kDeviceCalendarChannel);
    host->setMethodCallHandler([this](const ch::MethodCall& call, ch::MethodResponder out) {
      // Checked before the method name, so that in this mode even the permission request ends in
      // an error.
      if (deviceMode == "fail") return out.error("calendar_unavailable", "no calendar service");
      // Any mode except "refuse" grants access at this point; "fail" has already returned.
      if (call.method == "requestRead") return out.success(ch::EncodableValue(deviceMode != "refuse"));
      if (call.method == "calendars") {
        ch::EncodableList list;
        for (const QVariant& item : deviceCalendars) {
          const QVariantMap m = item.toMap();
          ch::EncodableMap map;
          // The three fields are sent as strings, and one that is missing from the test's map is
          // sent as an empty string.
          for (const char* key : {"account", "id", "name"}) {
            map.set(ch::EncodableValue(std::string(key)),
                    ch::EncodableValue(m.value(QLatin1String(key)).toString().toStdString()));
          }
          list.push_back(ch::EncodableValue(std::move(map)));
        }
        return out.success(ch::EncodableValue(std::move(list)));
      }
      out.notImplemented();
    });
  }

  // The scope's clock and timers both run on this virtual time, so a delay or deadline in the
  // tested code passes when a test calls this.
  Q_INVOKABLE void advance(int ms) { time->advance(std::chrono::milliseconds(ms)); }
  Q_INVOKABLE void setBackend(bool on) {
    // Set before the invalidation, because the overridden provider reads this field when it is
    // computed again.
    backend = on ? backendAddress : orvanta::net::BackendAddress();
    scope->invalidate(orvanta::net::backendAddressProvider);
  }
  Q_INVOKABLE int requests() const { return occasionRequests; }
  // Counts runs of the refresh, while requests() counts what reached the server. Comparing the two
  // shows a run that sent nothing, as with the backend off.
  Q_INVOKABLE int refreshRuns() const { return scope->read(orvanta::occasionsProvider.notifier()).refreshRuns(); }
  // The next occasion answers: a status and, for 200, the occasions (JSON).
  Q_INVOKABLE void answer(int status, const QString& occasions = QStringLiteral("[]")) {
    answerStatus = status;
    // The text is placed in the document as it is, so it must be a JSON array. It can also be
    // deliberately wrong, to test a refused feed.
    feed = "{\"occasions\": " + occasions.toUtf8() + "}";
  }
  // Returns before the refresh has finished; a test follows it through status(), refreshRuns() or
  // requests().
  Q_INVOKABLE void refresh(bool force) { orvanta::runDetached(scope->read(orvanta::occasionsProvider.notifier()).refresh(force)); }
  // The switch names each status and has no default, so the compiler can warn about a new one. The
  // failed case leaves the switch for the final return.
  Q_INVOKABLE QString status() const {
    switch (scope->read(orvanta::occasionsProvider).status) {
      case orvanta::OccasionSyncStatus::idle: return QStringLiteral("idle");
      case orvanta::OccasionSyncStatus::loading: return QStringLiteral("loading");
      case orvanta::OccasionSyncStatus::updated: return QStringLiteral("updated");
      case orvanta::OccasionSyncStatus::failed: break;
    }
    return QStringLiteral("failed");
  }
  Q_INVOKABLE int feedSize() const {
    const auto& state = scope->read(orvanta::occasionsProvider);
    // Gives -1 when there is no feed at all, which a test can tell from 0, a feed without
    // occasions.
    return state.feed ? static_cast<int>(state.occasions().size()) : -1;
  }
  Q_INVOKABLE void showMonth(int month, int year) {
    scope->read(orvanta::displayedMonthProvider.notifier()).show(month, year);
  }
  // Gives year then month without padding, so January 2025 reads "2025-1", although showMonth()
  // takes the month first.
  Q_INVOKABLE QString displayedMonth() const {
    const auto m = scope->read(orvanta::displayedMonthProvider);
    return QStringLiteral("%1-%2").arg(m.year).arg(m.month);
  }
  // An empty text means that no day is selected.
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
  // An all-day event once on the day.
  Q_INVOKABLE void addEvent(const QString& id, const QString& title, const QString& dayKey, bool enabled) {
    // The key is a Gregorian ISO date such as 2025-01-08, and the rule below is Gregorian too,
    // whichever primary calendar a test has set.
    const auto day = orvanta::IsoDates::fields(orvanta::IsoDates::parse(dayKey.toStdString()));
    orvanta::Reminder event;
    event.id = id.toStdString();
    event.title = title.toStdString();
    event.isEnabled = enabled;
    event.rule = orvanta::RecurrenceRule{
        orvanta::RecurrenceFrequency::once,
        orvanta::CalendarDate(orvanta::CalendarSystem::gregorian, static_cast<int>(day.year), day.month, day.day),
        1,
        {},
        orvanta::MissingDayPolicy::lastDayOfMonth,
        std::nullopt,
        std::nullopt};
    // An event with the same id is replaced. The call is detached, so eventCount() may need a
    // moment to change.
    orvanta::runDetached(scope->read(orvanta::remindersControllerProvider.notifier()).upsert(event));
  }
  Q_INVOKABLE int eventCount() const { return static_cast<int>(scope->read(orvanta::remindersControllerProvider).size()); }
  Q_INVOKABLE void removeEvents() {
    // A copy of the list, because each removal changes the provider's own list while the loop is
    // still running.
    const orvanta::ReminderList events = scope->read(orvanta::remindersControllerProvider);
    for (const auto& e : events) {
      orvanta::runDetached(scope->read(orvanta::remindersControllerProvider.notifier()).remove(e.id));
    }
  }
  // "followed:daysBefore:minutes" ("-" for no alert), "" without an entry.
  Q_INVOKABLE QString preference(double id) const {
    // QML numbers arrive as doubles, which hold whole ids such as -2002025 exactly. A followed
    // occasion with an alert one day before at 08:00 reads "1:1:480", and one without an alert
    // reads "1:-".
    const orvanta::OccasionPreferenceMap preferences = scope->read(orvanta::occasionPreferencesProvider);
    const auto* p = preferences.find(static_cast<long long>(id));
    if (!p) return {};
    const QString alert = p->alert ? QStringLiteral("%1:%2").arg(p->alert->daysBefore).arg(p->alert->minutes)
                                   : QStringLiteral("-");
    return QStringLiteral("%1:%2").arg(p->followed ? 1 : 0).arg(alert);
  }
  Q_INVOKABLE void setPreference(double id, bool followed, int days, int minutes) {
    // Follow and alert are set in two steps, so listeners may see the state between them. A
    // negative day count removes the alert, whatever the minutes say.
    auto& preferences = scope->read(orvanta::occasionPreferencesProvider.notifier());
    (void)preferences.follow(static_cast<long long>(id), followed);
    (void)preferences.remind(static_cast<long long>(id),
                             days < 0 ? std::nullopt : std::optional(orvanta::OccasionAlert{days, minutes}));
  }
  Q_INVOKABLE void clearPreferences() {
    // Loops over a copy, since each call changes the map in the provider. No follow and no alert
    // together make an empty preference.
    const orvanta::OccasionPreferenceMap preferences = scope->read(orvanta::occasionPreferencesProvider);
    for (const auto& [id, _] : preferences.entries()) setPreference(double(id), false, -1, 0);
  }
  // Holds the successful shares in the order they were made; failed and cancelled ones leave no
  // trace here.
  Q_INVOKABLE QVariantList sharedFiles() const { return share->files; }
  Q_INVOKABLE void failSharing(bool fail) { share->fail = fail; }
  Q_INVOKABLE void cancelSharing(bool cancel) { share->cancel = cancel; }
  // The mode is "refuse", "fail" or any other text to grant access. The calendars are maps with
  // account, id and name.
  Q_INVOKABLE void setDevice(const QString& mode, const QVariantList& calendars) {
    deviceMode = mode;
    deviceCalendars = calendars;
  }
  Q_INVOKABLE QStringList deviceSelection() const {
    QStringList out;
    for (const auto& id : scope->read(orvanta::deviceCalendarSelectionProvider)) out.push_back(QString::fromStdString(id));
    return out;
  }
  Q_INVOKABLE void setDeviceSelection(const QStringList& ids) {
    std::vector<std::string> list;
    for (const QString& id : ids) list.push_back(id.toStdString());
    (void)scope->read(orvanta::deviceCalendarSelectionProvider.notifier()).save(list);
  }
};

// Builds a complete environment for a QML engine: folder, store, clock, server, fake host and
// provider scope. Qt Quick Test calls its slots by name, so they must keep their names. The lists
// let it serve more than one engine, with a separate set of state for each.
class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto* driver = new OccasionsDriver;
    // The engine owns the driver from here on, so there is no matching delete.
    driver->setParent(engine);
    // The language and calendar are written before the scope exists, so the settings start in
    // English and Gregorian instead of changing later.
    driver->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    (void)driver->store->setString("settings.language", "en");
    (void)driver->store->setString("settings.primaryCalendar", "gregorian");
    // Wednesday 8 January 2025, 10:00 in Tehran.
    driver->time = std::make_shared<orvanta::VirtualTime>(
        orvanta::Instant(orvanta::IsoDates::of(2025, 1, 8)) + std::chrono::minutes(6 * 60 + 30));
    // The port is known only once the server exists, and the backend address below is made from
    // it.
    servers_.push_back(std::make_unique<LocalHttpServer>([driver](const HttpRequest& r) { return driver->respond(r); }));
    const auto port = servers_.back()->port();
    driver->startHost();
    driver->backendAddress = orvanta::net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:%1").arg(port));
    driver->backend = driver->backendAddress;
    // The clock and the timers share one virtual time, so they cannot drift apart. The backend
    // uses a function instead of a value so that setBackend() can change it. The delivered file is
    // looked for in a folder that is never created, so no feed exists until the server gives one.
    // The failure reporter does nothing, because many tests cause failures on purpose.
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(driver->store),
        orvanta::clockProvider.overrideWithValue(driver->time),
        orvanta::timerServiceProvider.overrideWithValue(driver->time),
        orvanta::net::backendAddressProvider.overrideWith([driver](orvanta::state::Ref) { return driver->backend; }),
        orvanta::bundledOccasionsProvider.overrideWithValue(
            orvanta::BundledOccasions(dirs_.back()->filePath(QStringLiteral("none")))),
        orvanta::occasionFailureReporterProvider.overrideWithValue([](const std::string&, const std::string&) {}),
        orvanta::shareServiceProvider.overrideWithValue(driver->share),
        orvanta::hostMessengerProvider.overrideWithValue(
            static_cast<orvanta::channels::BinaryMessenger*>(&driver->link->appSide())),
    }));
    // Set before the driver is made visible to QML below, since most of its methods go through
    // this pointer.
    driver->scope = scopes_.back().get();
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("occasionsDriver"), driver);
  }

  void cleanupTestCase() {
    // The scopes go first because they use the servers and the stores, and the folders go last
    // because the store files are in them.
    scopes_.clear();
    servers_.clear();
    dirs_.clear();
  }

 private:
  // Declared in this order so that plain destruction, which runs backwards, also ends the scopes
  // before the servers and the folders.
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<LocalHttpServer>> servers_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  // Set before anything asks for the local time, so the run does not depend on the machine's zone.
  // The fixed start of 06:30 UTC is then 10:00 local time.
  qputenv("TZ", "Asia/Tehran");
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  // Setup lives on this stack frame and so outlasts the whole run, which calls its slots through
  // the pointer.
  return orvanta::testing::quickTestMain(argc, argv, "occasion_screens_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "occasion_screens_quick_test.moc"
