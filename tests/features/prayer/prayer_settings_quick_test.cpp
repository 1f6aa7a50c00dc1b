// The prayer settings screens' QML tests run against the real prayer
// settings controller over a key-value store in a temporary folder, on
// virtual time at Wednesday 15 January 2025 08:30 UTC (12:00 in Tehran), in
// English unless a test changes it. `prayerProbe` seeds and reads the stored
// settings, fails writes, sets the feed's clock shift and today's Asr, holds
// the browser's answer and reads what was copied (or makes the copy fail). The adhan platform is a fake
// that has every voice clip.
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickTest>
#include <chrono>
#include <memory>
#include <optional>

#include "core/app/scope/app_scope.h"
#include "core/calendar/iso_dates.h"
#include "core/diagnostics/detached_task.h"
#include "core/net/backend_address.h"
#include "core/net/http_client.h"
#include "core/net/http_client_provider.h"
#include "core/net/http_error.h"
#include "core/share/share_service.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/prayer/application/adhan_downloads_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/presentation/calculation_settings_model.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/qt_message_faults.h"
#include "tests/features/prayer/adhan_fakes.h"

namespace {

using namespace std::chrono;

// The backend is never reachable: the catalogue keeps its built-in reciters.
class NoBackend : public orvanta::net::HttpClient {
 public:
  QCoro::Task<orvanta::net::HttpResponse> send(orvanta::net::HttpRequest request) override {
    throw orvanta::net::HttpError(orvanta::net::HttpErrorKind::connection, "refused", request.url);
    // Not reached, but co_return is what makes this function a coroutine. Without it the error
    // would be thrown out of the call itself instead of arriving when the returned task is
    // awaited.
    co_return orvanta::net::HttpResponse{};
  }
  void close() override {}
};

// Stands in for the clipboard: records the text, or refuses it.
class RecordingShare final : public orvanta::ShareService {
 public:
  bool shareText(const QString& text, const QRectF&) override {
    // A refused copy leaves `copied` as it was, so a test can tell that nothing new arrived.
    if (fail) return false;
    copied = text;
    return true;
  }
  void shareFile(const QByteArray&, const QString&, const QString&, const QRectF&, orvanta::ShareDone done) override {
    // The callback is called even though nothing is shared, so a caller waiting for the outcome
    // gets one.
    done(orvanta::ShareOutcome::failed);
  }
  QString copied;
  bool fail = false;
};

// A name that is not recognised becomes Fajr, so a QML test has to spell the time exactly.
orvanta::PrayerTime timeOf(const QString& name) {
  return orvanta::prayerTimeFromName(name.toStdString()).value_or(orvanta::PrayerTime::fajr);
}

// The QML tests' handle on what lies behind the screens. Settings go through the real controller,
// while the feed's shift and today's times are plain fields that provider overrides read; those
// two need an invalidate after each change. Setup fills the pointers before a test can use them.
// Being a Q_OBJECT class in a .cpp file, it relies on the .moc include at the end.
class PrayerProbe : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  std::shared_ptr<orvanta::VirtualTime> time;
  // Not owned. Setup sets it once the container is built, which has to come after the probe
  // because the overrides capture the probe.
  orvanta::state::ProviderContainer* scope = nullptr;
  // Empty when there is no feed.
  std::optional<int> feedShift;
  orvanta::PrayerTimesDay today;
  QStringList opened;
  bool browserOpens = true;
  std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();

  orvanta::PrayerSettingsController& controller() const {
    return scope->read(orvanta::prayerSettingsProvider.notifier());
  }
  orvanta::PrayerSettings settings() const { return scope->read(orvanta::prayerSettingsProvider); }
  // Starts the save without waiting, so the QML caller goes on at once. It replaces the settings
  // as a whole: build `next` from settings() to keep the other fields.
  void update(orvanta::PrayerSettings next) const { orvanta::runDetached(controller().update(std::move(next))); }

  // "fa", "ar" or "en".
  Q_INVOKABLE void setLanguage(const QString& code) {
    // Any code other than "fa" and "ar" gives English.
    const auto language = code == QLatin1String("fa")   ? orvanta::AppLanguage::persian
                          : code == QLatin1String("ar") ? orvanta::AppLanguage::arabic
                                                        : orvanta::AppLanguage::english;
    (void)scope->read(orvanta::settingsControllerProvider.notifier()).setLanguage(language);
  }
  Q_INVOKABLE void failWrites(bool fail) {
    if (fail) {
      // Returning false stops the store file from being replaced, so saves fail until the empty
      // hook in the other branch lifts this.
      store->setBeforeReplaceHookForTesting([] { return false; });
    } else {
      store->setBeforeReplaceHookForTesting({});
    }
  }
  // Back to the stored defaults (and English).
  Q_INVOKABLE void reset() {
    // Comes first, because the defaults written below could not be saved while writes still fail.
    failWrites(false);
    update(orvanta::PrayerSettings{});
    setLanguage(QStringLiteral("en"));
    (void)scope->read(orvanta::settingsControllerProvider.notifier()).setAutoReceiveOfficialCalendar(true);
    // An invalid QVariant stands for no feed.
    setFeedShift(QVariant());
    setTehranTime(12, 0);
    opened.clear();
    browserOpens = true;
    share->copied.clear();
    share->fail = false;
  }

  // {adhan, muezzin, adhanVolume, preStart, preRepeat, preVolume, days}
  Q_INVOKABLE QVariantMap alertOf(const QString& time) const {
    // A time without a stored alert gives the default alert, so the map is complete for any
    // prayer.
    const orvanta::PrayerAlert a = settings().alertOf(timeOf(time));
    QVariantList days;
    for (int d : a.weekdays) days.append(d);
    return {{"adhan", a.adhan},           {"muezzin", QString::fromStdString(a.muezzinId)},
            {"adhanVolume", a.adhanVolume}, {"preStart", a.preStartMinutes},
            {"preRepeat", a.preRepeatMinutes}, {"preVolume", a.preVolume},
            {"days", days}};
  }
  Q_INVOKABLE void setAlert(const QString& time, const QVariantMap& fields) {
    // Starts from the current alert and changes only the fields present in the map, so a test
    // names just what it needs.
    orvanta::PrayerAlert a = settings().alertOf(timeOf(time));
    if (fields.contains("adhan")) a = a.withAdhan(fields.value("adhan").toBool());
    if (fields.contains("muezzin")) a = a.withMuezzinId(fields.value("muezzin").toString().toStdString());
    if (fields.contains("adhanVolume")) a = a.withAdhanVolume(fields.value("adhanVolume").toDouble());
    // Assigned directly instead of through withPreStartMinutes, so `a` takes the number exactly as
    // the test gave it.
    if (fields.contains("preStart")) a.preStartMinutes = fields.value("preStart").toInt();
    if (fields.contains("preRepeat")) a = a.withPreRepeatMinutes(fields.value("preRepeat").toInt());
    if (fields.contains("preVolume")) a = a.withPreVolume(fields.value("preVolume").toDouble());
    update(settings().withAlert(timeOf(time), a));
  }
  Q_INVOKABLE bool isEnabled(const QString& time) const { return settings().enabledTimes.contains(timeOf(time)); }
  Q_INVOKABLE void setEnabled(const QString& time, bool on) {
    // A copy: the settings change only through update() below. A time added here goes to the end
    // of the insertion order.
    orvanta::OrderedSet<orvanta::PrayerTime> times = settings().enabledTimes;
    if (on) {
      times.insert(timeOf(time));
    } else {
      times.erase(timeOf(time));
    }
    update(settings().withEnabledTimes(times));
  }
  Q_INVOKABLE bool showCard() const { return settings().showCard; }
  Q_INVOKABLE QString method() const { return QString::fromStdString(std::string(settings().method.id)); }
  Q_INVOKABLE void setMethod(const QString& id) {
    update(settings().withMethod(orvanta::PrayerMethod::byId(id.toStdString())));
  }
  Q_INVOKABLE int clockShift() const { return settings().clockShiftHours; }
  Q_INVOKABLE void setClockShift(int hours) { update(settings().withClockShiftHours(hours)); }
  Q_INVOKABLE QString asrRule() const {
    return QString::fromStdString(std::string(orvanta::asrVirtueMethodName(settings().asrVirtueMethod)));
  }
  Q_INVOKABLE QString timeZone() const {
    // An empty text means that no zone is stored; setTimeZone() takes it in the same sense and
    // clears the choice.
    return settings().timeZoneId ? QString::fromStdString(*settings().timeZoneId) : QString();
  }
  Q_INVOKABLE void setTimeZone(const QString& zone) {
    update(settings().withTimeZoneId(zone.isEmpty() ? std::nullopt : std::optional(zone.toStdString())));
  }
  Q_INVOKABLE void setAutoReceive(bool on) {
    (void)scope->read(orvanta::settingsControllerProvider.notifier()).setAutoReceiveOfficialCalendar(on);
  }
  // A number, or null for no feed.
  Q_INVOKABLE void setFeedShift(const QVariant& hours) {
    // QML's null arrives as a null variant and undefined as an invalid one; both mean no feed.
    feedShift = hours.isNull() || !hours.isValid() ? std::nullopt : std::optional(hours.toInt());
    // The override reads the field again only when the provider is rebuilt, so the field has to be
    // set before this.
    scope->invalidate(orvanta::feedClockShiftHoursProvider);
  }
  // Today's Asr at a Tehran wall-clock time; a negative hour removes it.
  Q_INVOKABLE void setTodayAsr(int hour, int minute, int second) {
    auto& asr = today.times[orvanta::indexOf(orvanta::PrayerTime::asr)];
    if (hour < 0) {
      asr.reset();
    } else {
      // IsoDates::of gives midnight UTC and Tehran is 210 minutes ahead, so the offset is taken
      // off: 15:00 becomes 11:30 UTC. A time before 03:30 correctly lands on the previous UTC day.
      asr = orvanta::Instant(orvanta::IsoDates::of(2025, 1, 15)) + hours(hour) + minutes(minute) + seconds(second) -
            minutes(210);
    }
    // `asr` refers into `today`, so the change is already in place when the provider is rebuilt.
    scope->invalidate(orvanta::todayPrayerTimesProvider);
  }
  Q_INVOKABLE QStringList openedPages() const { return opened; }
  Q_INVOKABLE void setBrowserOpens(bool on) { browserOpens = on; }

  // {mode, minutes, from, to, days, volume, mute}
  Q_INVOKABLE QVariantMap clock() const {
    // One copy, so that all entries of the map come from the same state.
    const orvanta::PrayerSettings s = settings();
    QVariantList minutes;
    for (int m : s.clockMinutes) minutes.append(m);
    QVariantList days;
    for (int d : s.clockWeekdays) days.append(d);
    return {{"mode", QString::fromStdString(std::string(orvanta::speakingClockModeName(s.clockMode)))},
            {"minutes", minutes},
            {"from", s.clockFromHour},
            {"to", s.clockToHour},
            {"days", days},
            {"volume", s.voiceVolume},
            {"mute", s.muteVoiceAlertsWhileSilent}};
  }
  // mode: "off", "hourly" or "halfHourly"; minutes: the stored ones.
  Q_INVOKABLE void setClock(const QString& mode, const QVariantList& minutes, int from, int to) {
    // Builds the value directly instead of using the controller's clock setters, so a test can
    // seed combinations those would adjust, such as off mode with stored minutes. An unknown mode
    // name becomes off.
    orvanta::PrayerSettings s = settings();
    s = s.withClockMode(orvanta::speakingClockModeByName(mode.toStdString()));
    orvanta::OrderedSet<int> set;
    // Repeated minutes collapse into one, and the order given is kept.
    for (const QVariant& m : minutes) set.insert(m.toInt());
    s = s.withClockMinutes(set).withClockFromHour(from).withClockToHour(to);
    // A single update, so the mode, minutes and hours are saved together.
    update(s);
  }

  // The clock at a Tehran wall-clock time of 15 January 2025 (timers do not run).
  Q_INVOKABLE void setTehranTime(int hour, int minute) {
    // Uses the same 210 minute offset as setTodayAsr(): 12:00 becomes 08:30 UTC, the time at which
    // the tests start.
    time->setNow(orvanta::Instant(orvanta::IsoDates::of(2025, 1, 15)) + hours(hour) + minutes(minute) - minutes(210));
  }

  Q_INVOKABLE QString clipboardText() const { return share->copied; }
  Q_INVOKABLE void failClipboard(bool fail) { share->fail = fail; }
};

// Prepares a separate world for each QML engine: folder, store, virtual time, container and probe.
// Qt Quick Test finds the slots by name through the meta-object, so their names, and their being
// slots, must stay as they are.
class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto* probe = new PrayerProbe;
    // The engine deletes the probe. The overrides below hold it as a bare pointer, so they may run
    // only while the engine lives.
    probe->setParent(engine);
    // The store is loaded and its language written before the container exists, so the settings
    // controller finds English when it first reads.
    probe->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    (void)probe->store->setString("settings.language", "en");
    probe->time = std::make_shared<orvanta::VirtualTime>(orvanta::Instant(orvanta::IsoDates::of(2025, 1, 15)) +
                                                        hours(8) + minutes(30));
    // Only the date is filled in; the times stay empty until a test sets an Asr.
    probe->today.year = 2025;
    probe->today.month = 1;
    probe->today.day = 15;
    auto platform = std::make_shared<orvanta::testing::FakeAdhanPlatform>();
    auto downloads = std::make_shared<orvanta::testing::FakeDownloadStore>();
    // The feed shift and today's times use overrideWith, whose function runs again after an
    // invalidate. The overrides by value stay the same for the container's whole life.
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(probe->store),
        orvanta::clockProvider.overrideWithValue(probe->time),
        orvanta::timerServiceProvider.overrideWithValue(probe->time),
        orvanta::deviceZoneLookupProvider.overrideWithValue(
            []() -> QCoro::Task<std::string> { co_return "Asia/Tehran"; }),
        orvanta::adhanPlatformProvider.overrideWithValue(std::shared_ptr<orvanta::AdhanPlatform>(platform)),
        orvanta::adhanDownloadStoreProvider.overrideWithValue(std::shared_ptr<orvanta::AdhanDownloadStore>(downloads)),
        orvanta::net::httpClientProvider.overrideWithValue(std::shared_ptr<orvanta::net::HttpClient>(
            std::make_shared<NoBackend>())),
        orvanta::net::backendAddressProvider.overrideWithValue(
            orvanta::net::BackendAddress::parse(QStringLiteral("https://backend.test"))),
        orvanta::feedClockShiftHoursProvider.overrideWith([probe](orvanta::state::Ref) { return probe->feedShift; }),
        orvanta::todayPrayerTimesProvider.overrideWith([probe](orvanta::state::Ref) { return probe->today; }),
        orvanta::shareServiceProvider.overrideWithValue(std::shared_ptr<orvanta::ShareService>(probe->share)),
        orvanta::browserOpenerProvider.overrideWithValue([probe](const QUrl& address) {
          // Recorded before the answer is given, so a test sees the address even when the browser
          // refuses to open it.
          probe->opened.append(address.toString());
          return probe->browserOpens;
        }),
    }));
    probe->scope = scopes_.back().get();
    // Done in this slot because Qt Quick Test calls it before loading the test file; the QML can
    // then find the scope, the view model and `prayerProbe` from its first binding.
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("prayerProbe"), probe);
  }

  void cleanupTestCase() {
    // Containers go before the folders, since their stores keep files there. The members are
    // declared in the order that gives the same sequence if this slot does not run.
    scopes_.clear();
    dirs_.clear();
  }

 private:
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  // Set before anything asks for local time, so the process agrees with the zone that the lookup
  // override reports.
  qputenv("TZ", "Asia/Tehran");
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  // `setup` is passed by address and has to outlive the whole run, which it does as a local of
  // main.
  return orvanta::testing::quickTestMain(argc, argv, "prayer_settings_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "prayer_settings_quick_test.moc"
