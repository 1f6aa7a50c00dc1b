// The city picker's and the qibla screen's QML tests (this main serves both
// folders) run against the real
// state: a store in a temporary folder, the real HTTP client talking to a
// local server (place search, time zones, weather; street tiles answer 404),
// timers on virtual time, and scripted device position, playback status and
// motion sensors. `pickerDriver` moves the time and sets what the scripts
// answer.
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtQuickTest>
#include <memory>

#include "core/app/scope/app_scope.h"
#include "core/net/backend_address.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/map/application/map_providers.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/qibla/application/compass_providers.h"
#include "features/settings/presentation/settings_view_model.h"
#include "features/weather/application/device_location_providers.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/picker_test_support.h"
#include "support/http/local_http_server.h"
#include "support/qt_message_faults.h"

namespace {

namespace w = orvanta::weather;
using orvanta::weather::testing::kPickerCatalog;
using orvanta::weather::testing::ScriptedPolicy;


// Answers with whatever the driver set last. Both methods finish without suspending, so no virtual
// time has to pass for a position.
class ScriptedLocation final : public w::DeviceLocationService {
 public:
  w::DeviceLocationResult next = w::DeviceLocationFailed{w::DeviceLocationError::unavailable};
  int settingsOpened = 0;
  QCoro::Task<w::DeviceLocationResult> current() override { co_return next; }
  // Only counts the call, which lets a QML test see that the settings were asked for without
  // opening them.
  QCoro::Task<void> openSettings() override {
    ++settingsOpened;
    co_return;
  }
};

// Motion sensors that report what the test sends, or none at all.
class ScriptedSensors final : public orvanta::qibla::MotionSensors {
 public:
  bool present = false;
  // Empty until the first subscribe; a later subscribe replaces both, so only the newest listener
  // hears the readings.
  Reading accelerometer, magnetometer;
  // Carries nothing: dropping it leaves the stored callbacks in place.
  struct Held final : Subscription {};
  // The failure callback is ignored. Missing sensors show up only as the exception thrown here, at
  // the time of subscribing.
  std::unique_ptr<Subscription> subscribe(Reading a, Reading m, Failure) override {
    if (!present) throw orvanta::qibla::SensorsUnavailable();
    accelerometer = std::move(a);
    magnetometer = std::move(m);
    return std::make_unique<Held>();
  }
};


// The QML tests' handle on the scripted world. Setup fills the fields before a test file runs, and
// the pointers are the very objects given to the provider overrides, so a change made here reaches
// the application without further wiring.
class PickerDriver : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::VirtualTime> time;
  std::shared_ptr<ScriptedPolicy> policy;
  std::shared_ptr<ScriptedLocation> location;
  std::shared_ptr<ScriptedSensors> sensors;
  std::shared_ptr<orvanta::KeyValueStore> store;
  // Not owned: Setup keeps the container, and it must outlive the calls that read places through
  // it.
  orvanta::state::ProviderContainer* scope = nullptr;
  // Filled by the local server with the decoded text of each place search, in order of arrival.
  QStringList searches;

  // Timers on virtual time stand still between calls, so a delay under test ends only when QML
  // asks for it.
  Q_INVOKABLE void advance(int ms) { time->advance(std::chrono::milliseconds(ms)); }
  Q_INVOKABLE void setStatus(const QVariantMap& status) { policy->answer = status; }
  Q_INVOKABLE void locateAt(double latitude, double longitude) {
    location->next = w::DeviceLocationFound{latitude, longitude};
  }
  Q_INVOKABLE void locateBlocked() { location->next = w::DeviceLocationFailed{w::DeviceLocationError::permissionDeniedForever}; }
  Q_INVOKABLE int settingsOpened() const { return location->settingsOpened; }
  Q_INVOKABLE int searchCount() const { return int(searches.size()); }
  // back() needs a non-empty list, so no search yet reads as an empty string.
  Q_INVOKABLE QString lastSearch() const { return searches.isEmpty() ? QString() : searches.back(); }
  // A plain call without a change signal: QML gets the value of the moment and has to ask again
  // after a change.
  Q_INVOKABLE QString currentPlace() const {
    return QString::fromStdString(scope->read(w::weatherLocationProvider).name);
  }
  Q_INVOKABLE QString currentZone() const {
    return QString::fromStdString(scope->read(w::weatherLocationProvider).timeZone);
  }
  Q_INVOKABLE void setPlace(const QString& name, double latitude, double longitude) {
    // The zone is Tehran's whatever the coordinates are, so only tests that don't depend on the
    // zone should place a city elsewhere.
    scope->read(w::weatherLocationProvider.notifier()).select({name.toStdString(), latitude, longitude, "Asia/Tehran"});
  }
  // No recent places, Tehran current, no script.
  Q_INVOKABLE void reset() {
    for (const auto& key : store->keys()) {
      // rfind with position 0 is a prefix test. Only the weather keys go; the language set at
      // start-up stays, so texts remain English.
      if (key.rfind("weather.", 0) == 0) (void)store->remove(key);
    }
    // Comes after the keys are removed: providers rebuilt earlier could load the old places again.
    scope->invalidate(w::weatherLocationProvider);
    scope->invalidate(w::recentLocationsProvider);
    policy->answer.clear();
    searches.clear();
    sensors->present = false;
    location->next = w::DeviceLocationFailed{w::DeviceLocationError::unavailable};
  }
  Q_INVOKABLE void sensorsPresent(bool present) {
    sensors->present = present;
    // The override returns the same sensors object, so the flag alone would go unnoticed;
    // invalidating makes dependents ask again and meet the new answer.
    scope->invalidate(orvanta::qibla::motionSensorsProvider);
  }
  // Both lists need at least three numbers, as the entries are read without a length check.
  Q_INVOKABLE void sense(const QVariantList& a, const QVariantList& m) {
    // Without a subscriber the callback is empty, and calling an empty std::function would throw.
    // The accelerometer reading goes first, then the magnetometer's.
    if (sensors->accelerometer) sensors->accelerometer({a[0].toDouble(), a[1].toDouble(), a[2].toDouble()});
    if (sensors->magnetometer) sensors->magnetometer({m[0].toDouble(), m[1].toDouble(), m[2].toDouble()});
  }
};

// Builds a whole HTTP answer. The length is counted in bytes from the body, so an empty body gives
// "content-length: 0" and the client knows that nothing follows.
QByteArray reply(const QByteArray& status, const QByteArray& body) {
  return "HTTP/1.1 " + status + "\r\ncontent-type: application/json\r\ncontent-length: " +
         QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Qt Quick Test calls these slots by name: qmlEngineAvailable for each QML test file with its own
// engine, cleanupTestCase at the end. Folders and containers are therefore kept in lists, while
// the server is made once and shared.
class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // A new folder for each engine keeps stored places and cached tiles of one test file out of
    // the next.
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    const QString dir = dirs_.back()->path();
    auto* driver = new PickerDriver;
    // The engine owns the driver and deletes it, which is why driver_ is a guarded pointer.
    driver->setParent(engine);
    driver_ = driver;
    driver->store = orvanta::KeyValueStore::load(dir + QStringLiteral("/store.json"));
    (void)driver->store->setString("settings.language", "en");
    // A fixed start makes times on screen the same in each run. The parsed value is used unchecked
    // because the text is a constant.
    driver->time = std::make_shared<orvanta::VirtualTime>(*w::parseIsoInstant("2025-01-01T10:00:00Z"));
    driver->policy = std::make_shared<ScriptedPolicy>();
    driver->location = std::make_shared<ScriptedLocation>();
    driver->sensors = std::make_shared<ScriptedSensors>();
    // Made once the application exists: its socket needs the event loop.
    if (!server_) {
      server_ = std::make_unique<orvanta::testing::LocalHttpServer>(
          [this](const orvanta::testing::HttpRequest& r) { return respond(r); });
    }
    orvanta::MapEndpoints endpoints;
    // arg() fills only %1 with the port; the braces stay for the map to fill in.
    endpoints.streetTemplate = QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(server_->port());
    endpoints.imageryTemplate =
        QStringLiteral("http://127.0.0.1:%1/imagery/tile/{z}/{y}/{x}").arg(server_->port());
    endpoints.streetAttributionPage = QUrl(QStringLiteral("https://example.invalid/copyright"));
    const auto backend = orvanta::net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:%1").arg(server_->port()));
    // The overrides go in at construction, so the pieces they use must be ready by now. The HTTP
    // client is not among them: it is only pointed at the local server.
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(driver->store),
        orvanta::timerServiceProvider.overrideWithValue(driver->time),
        orvanta::net::backendAddressProvider.overrideWithValue(backend),
        orvanta::mapCacheFolderProvider.overrideWithValue(dir + QStringLiteral("/orvanta-map-v1")),
        orvanta::mapEndpointsProvider.overrideWithValue(endpoints),
        w::locationCatalogSourceProvider.overrideWithValue(
            w::LocationCatalogSource::of(w::LocationCatalog::parse(kPickerCatalog))),
        w::weatherFailureReporterProvider.overrideWithValue([](const w::WeatherFetchFailedReport&) {}),
        w::deviceLocationServiceProvider.overrideWithValue(driver->location),
        orvanta::audioPolicyPlatformProvider.overrideWithValue(driver->policy),
        orvanta::qibla::motionSensorsProvider.overrideWith(
            [sensors = driver->sensors](orvanta::state::Ref) -> std::shared_ptr<orvanta::qibla::MotionSensors> {
              return sensors;
            }),
    }));
    driver->scope = scopes_.back().get();
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    // Set before the test file is loaded, since its QML looks the driver up by this name.
    engine->rootContext()->setContextProperty(QStringLiteral("pickerDriver"), driver);
  }

  void cleanupTestCase() {
    // Containers go before the folders, because their providers work with the store and map cache
    // kept there.
    scopes_.clear();
    dirs_.clear();
  }

 private:
  QByteArray respond(const orvanta::testing::HttpRequest& request) {
    const QByteArray path = request.path;
    if (path.startsWith("/api/v1/locations/search")) {
      // The path arrives percent-encoded with its query. It is parsed as encoded and the value
      // fully decoded below, so a search typed in Persian is recorded as typed.
      const QUrlQuery query(QUrl::fromEncoded(path).query());
      // Null once its engine is gone, so a late request from a finished test file is still
      // answered but not recorded.
      if (driver_) driver_->searches.append(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
      // The same two places whatever was searched; the second has no region or country, which
      // covers the short subtitle.
      return reply("200 OK", R"([{"name": "Shiraz", "latitude": 29.61, "longitude": 52.53, "timeZone": "Asia/Tehran",
                                  "admin1": "Fars", "countryCode": "IR"},
                                 {"name": "Shirvan", "latitude": 37.4, "longitude": 57.93, "timeZone": "Asia/Tehran"}])");
    }
    // Unlike the Tehran zone that setPlace gives, so a test can tell a looked-up zone from a
    // preset one.
    if (path.startsWith("/api/v1/locations/timezone")) return reply("200 OK", R"({"timeZone": "Asia/Dubai"})");
    return reply("404 Not Found", "");
  }

  QPointer<PickerDriver> driver_;
  std::unique_ptr<orvanta::testing::LocalHttpServer> server_;
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  // Setup lives on this stack frame, so it outlasts the run that calls its slots.
  return orvanta::testing::quickTestMain(argc, argv, ORVANTA_QUICK_TEST_NAME, QUICK_TEST_SOURCE_DIR, &setup);
}

#include "picker_quick_test.moc"
