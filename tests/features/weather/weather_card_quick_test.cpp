// The weather card's QML tests run against the real weather state: a
// provider scope over a store in a temporary folder, on virtual time, with a
// scripted HTTP client. `weatherDriver` scripts answers, moves the time,
// writes cache records and switches the backend off.
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/app/scope/app_scope.h"
#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/map/application/map_providers.h"
#include "features/settings/presentation/settings_view_model.h"
#include "features/weather/application/air_quality_providers.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"
#include "features/weather/data/weather_keys.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_records.h"
#include "features/weather/fake_http_client.h"
#include "support/http/local_http_server.h"
#include "support/qt_message_faults.h"

namespace {

namespace w = orvanta::weather;
using orvanta::weather::testing::HttpStep;

class WeatherDriver : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  std::shared_ptr<orvanta::VirtualTime> time;
  std::shared_ptr<w::testing::FakeHttpClient> client;
  std::shared_ptr<orvanta::net::BackendAddress> backend;
  orvanta::state::ProviderContainer* scope = nullptr;

  // The next request answers with `status` and `body` after `afterMs`.
  Q_INVOKABLE void answer(int status, const QString& body, int afterMs = 0) {
    client->script.push_back(HttpStep::answer(status, body.toUtf8(), std::chrono::milliseconds(afterMs)));
  }
  // Every request whose address contains `fragment` answers with `status`
  // and `body` after `afterMs`, until the next reset or another answer for
  // the same fragment.
  Q_INVOKABLE void route(const QString& fragment, int status, const QString& body, int afterMs = 0) {
    auto& routes = client->routes;
    routes.erase(std::remove_if(routes.begin(), routes.end(), [&](const auto& r) { return r.first == fragment; }),
                 routes.end());
    routes.emplace_back(fragment, HttpStep::answer(status, body.toUtf8(), std::chrono::milliseconds(afterMs)));
  }
  // The next request never answers (until its deadline).
  Q_INVOKABLE void stall() { client->script.push_back(HttpStep::stall()); }
  Q_INVOKABLE void advance(int ms) { time->advance(std::chrono::milliseconds(ms)); }
  Q_INVOKABLE int requestCount() const { return static_cast<int>(client->requests.size()); }
  // The last request's encoded path and query.
  Q_INVOKABLE QString lastPath() const {
    return client->requests.empty() ? QString() : client->requests.back().url.toString(QUrl::FullyEncoded);
  }
  // The current place's cache record: `document` received `ageSeconds` ago.
  Q_INVOKABLE void cache(const QString& document, int ageSeconds) {
    const auto json = w::parseOutsideJson(document.toStdString());
    const auto place = scope->read(w::weatherLocationProvider);
    (void)store->setString(w::keys::cacheOf(place.cacheKey()),
                           w::cacheRecordText(time->now() - std::chrono::seconds(ageSeconds), *json));
    scope->invalidate(w::weatherProvider);
  }
  // Back to a first start: no cache, no remembered air-map city, no script,
  // the backend on.
  Q_INVOKABLE void reset() {
    for (const auto& key : store->keys()) {
      if (key.rfind("weather.", 0) == 0 || key == "selected_air_map_city") (void)store->remove(key);
    }
    client->script.clear();
    client->routes.clear();
    client->requests.clear();
    time->advance(std::chrono::minutes(1));  // ends whatever still waits
    setBackend(true);
    scope->invalidate(w::weatherProvider);
    scope->invalidate(w::selectedAirMapCityProvider);
  }
  Q_INVOKABLE void setBackend(bool on) {
    *backend = on ? orvanta::net::BackendAddress::parse("https://backend.example") : orvanta::net::BackendAddress();
    scope->invalidate(orvanta::net::backendAddressProvider);
  }
  // "Now" in the cards' time zone (UTC here) as HH:MM, minus `minutes`.
  Q_INVOKABLE QString clockMinus(int minutes) const {
    const auto then = time->now() - std::chrono::minutes(minutes);
    return QString::fromStdString(w::formatIsoInstant(then).substr(11, 5));
  }
  // An ISO time `minutes` from now (negative: before).
  Q_INVOKABLE QString isoFromNow(int minutes) const {
    return QString::fromStdString(w::formatIsoInstant(time->now() + std::chrono::minutes(minutes)));
  }
};

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto* driver = new WeatherDriver;
    driver->setParent(engine);
    driver->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    // English, so that times and numbers read as ASCII.
    (void)driver->store->setString("settings.language", "en");
    driver->time = std::make_shared<orvanta::VirtualTime>(*w::parseIsoInstant("2025-01-01T10:00:00Z"));
    driver->client = std::make_shared<w::testing::FakeHttpClient>(driver->time);
    driver->backend = std::make_shared<orvanta::net::BackendAddress>(
        orvanta::net::BackendAddress::parse("https://backend.example"));
    auto backend = driver->backend;
    // The station map's street tiles come from a local server that has none
    // (made once the application exists: its socket needs the event loop).
    if (!streetServer_) {
      streetServer_ = std::make_unique<orvanta::testing::LocalHttpServer>(
          [](const orvanta::testing::HttpRequest&) { return QByteArray("HTTP/1.1 404 X\r\ncontent-length: 0\r\n\r\n"); });
    }
    orvanta::MapEndpoints endpoints;
    endpoints.streetTemplate = QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(streetServer_->port());
    endpoints.streetAttributionPage = QUrl(QStringLiteral("https://example.invalid/copyright"));
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(driver->store),
        orvanta::clockProvider.overrideWithValue(driver->time),
        orvanta::timerServiceProvider.overrideWithValue(driver->time),
        orvanta::net::httpClientProvider.overrideWithValue(driver->client),
        orvanta::net::backendAddressProvider.overrideWith([backend](orvanta::state::Ref) { return *backend; }),
        w::locationCatalogSourceProvider.overrideWithValue(w::LocationCatalogSource::of(w::LocationCatalog())),
        w::weatherFailureReporterProvider.overrideWithValue([](const w::WeatherFetchFailedReport&) {}),
        orvanta::mapCacheFolderProvider.overrideWithValue(dirs_.back()->filePath(QStringLiteral("orvanta-map-v1"))),
        orvanta::mapEndpointsProvider.overrideWithValue(endpoints),
    }));
    driver->scope = scopes_.back().get();
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("weatherDriver"), driver);
  }

  void cleanupTestCase() {
    scopes_.clear();
    dirs_.clear();
  }

 private:
  std::unique_ptr<orvanta::testing::LocalHttpServer> streetServer_;
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  // The card shows times in the device's zone: make it UTC.
  qputenv("TZ", "UTC");
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  return orvanta::testing::quickTestMain(argc, argv, "weather_card_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "weather_card_quick_test.moc"
