// The widget pages' QML tests against the real view-models: a provider scope
// over a key-value store in a temporary folder, virtual time at a fixed
// moment and a backend nobody listens on, attached to each test file's
// engine. `widgetProbe` seeds and reads the stored settings, makes writes
// fail, chooses the air-map city and drives the router.
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/app/router/router_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/calendar/iso_dates.h"
#include "core/net/backend_address.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/presentation/settings_view_model.h"
#include "features/weather/application/air_quality_providers.h"
#include "features/weather/application/weather_providers.h"
#include "support/qt_message_faults.h"

namespace {

// QML reaches this object as a context property, and its calls go to the same store and scope that
// the view-models use. Setup has to fill in store and scope before the QML runs, because the
// methods use both without a null check.
class WidgetProbe : public QObject {
  Q_OBJECT

 public:
  std::shared_ptr<orvanta::KeyValueStore> store;
  // Not owned: Setup keeps the container in its scopes_ list.
  orvanta::state::ProviderContainer* scope = nullptr;
  // The air-quality cities the backend lists; none: it cannot be reached.
  std::optional<std::vector<orvanta::weather::AirCityEntry>> cities;

  // An absent key and a stored empty text both come back as "".
  Q_INVOKABLE QString stored() const {
    return QString::fromStdString(store->getString(orvanta::kPersistentNotificationKey).value_or(""));
  }
  // Replaces the stored settings and loads them, as a restore does.
  Q_INVOKABLE void seed(const QString& json) {
    (void)store->setString(orvanta::kPersistentNotificationKey, json.toStdString());
    // The provider keeps its loaded state, so without this the new text would sit in the store
    // unread.
    scope->invalidate(orvanta::persistentNotificationProvider);
  }
  Q_INVOKABLE void failWrites(bool fail) {
    if (fail) {
      // A hook that returns false makes the store's write fail; passing an empty function removes
      // the hook again.
      store->setBeforeReplaceHookForTesting([] { return false; });
    } else {
      store->setBeforeReplaceHookForTesting({});
    }
  }
  Q_INVOKABLE void selectAirMapCity(const QString& name, const QString& state) {
    (void)scope->read(orvanta::weather::selectedAirMapCityProvider.notifier())
        .select(orvanta::weather::AirCity{name.toStdString(), state.toStdString()});
  }
  // The backend lists these cities from now on: [{name, state, stations}].
  Q_INVOKABLE void serveCities(const QVariantList& list) {
    // Creates the list even when no cities are passed in. An empty list stands for a backend that
    // answers with nothing, unlike an unset optional, which makes the fetch fail.
    cities.emplace();
    for (const QVariant& item : list) {
      const QVariantMap m = item.toMap();
      orvanta::weather::AirCityEntry city;
      city.name = m.value("name").toString().toStdString();
      city.state = m.value("state").toString().toStdString();
      // The state comes first, as in "Fars|Shiraz".
      city.key = city.state + "|" + city.name;
      city.stations = m.value("stations").toLongLong();
      cities->push_back(std::move(city));
    }
    // Drops the earlier result or failure, so that the next read runs the override again and sees
    // the new list.
    scope->invalidate(orvanta::weather::airCitiesProvider);
  }
  Q_INVOKABLE QString routerLocation() const { return scope->read(orvanta::routerProvider)->currentLocation(); }
  Q_INVOKABLE void popRouter() { (void)scope->read(orvanta::routerProvider)->pop(); }
  // English, no air-map city, the router back at its first page.
  Q_INVOKABLE void reset() {
    // Comes first, because a failing hook left by an earlier test would still be in place for the
    // store changes below.
    failWrites(false);
    setLanguage(QStringLiteral("en"));
    (void)store->remove("selected_air_map_city");
    // Cleared before the invalidation, so that a fresh read finds no cities and fails as it did at
    // the start.
    cities.reset();
    scope->invalidate(orvanta::weather::airCitiesProvider);
    scope->invalidate(orvanta::weather::selectedAirMapCityProvider);
    scope->read(orvanta::routerProvider)->popToRoot();
  }
  // The code has to be one that tryParseAppLanguage accepts, since its result is dereferenced
  // directly.
  Q_INVOKABLE void setLanguage(const QString& code) {
    (void)scope->read(orvanta::settingsControllerProvider.notifier())
        .setLanguage(*orvanta::tryParseAppLanguage(code.toStdString()));
  }
};

// Qt Quick Test finds these slots by name: qmlEngineAvailable runs for each engine before its test
// file is loaded, and cleanupTestCase runs at the end. Each engine gets its own folder, store,
// clock and scope, so test files do not see each other's settings.
class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Kept in a list because QTemporaryDir deletes its folder when destroyed, and the store still
    // writes there.
    dirs_.push_back(std::make_unique<QTemporaryDir>());
    auto* probe = new WidgetProbe;
    // The engine now owns the probe and deletes it.
    probe->setParent(engine);
    probe->store = orvanta::KeyValueStore::load(dirs_.back()->filePath(QStringLiteral("store.json")));
    (void)probe->store->setString("settings.language", "en");
    // Monday 10 March 2025, 12:00 in Tehran.
    auto time = std::make_shared<orvanta::VirtualTime>(orvanta::Instant(orvanta::IsoDates::of(2025, 3, 10)) +
                                                       std::chrono::minutes(8 * 60 + 30));
    // The clock and the timers share one VirtualTime, so they cannot drift apart. Its start is
    // midnight plus 510 minutes, 08:30 UTC, which is noon at Tehran's +03:30. English is already
    // stored at this point, so the first read of the settings finds it.
    scopes_.push_back(std::make_unique<orvanta::state::ProviderContainer>(std::vector<orvanta::state::Override>{
        orvanta::sharedPreferencesProvider.overrideWithValue(probe->store),
        orvanta::clockProvider.overrideWithValue(time),
        orvanta::timerServiceProvider.overrideWithValue(time),
        orvanta::net::backendAddressProvider.overrideWithValue(
            orvanta::net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:9"))),
        orvanta::bundledOccasionsProvider.overrideWithValue(
            orvanta::BundledOccasions(dirs_.back()->filePath(QStringLiteral("none")))),
        orvanta::occasionFailureReporterProvider.overrideWithValue([](const std::string&, const std::string&) {}),
        orvanta::weather::weatherFailureReporterProvider.overrideWithValue(
            [](const orvanta::weather::WeatherFetchFailedReport&) {}),
        orvanta::weather::airCitiesProvider.overrideWith(
            [probe](orvanta::state::Ref) -> QCoro::Task<std::vector<orvanta::weather::AirCityEntry>> {
              // The co_return below makes this lambda a coroutine, so the exception is held in the
              // task and reaches whoever awaits it, as a failed fetch would.
              if (!probe->cities) throw std::runtime_error("the backend cannot be reached");
              co_return *probe->cities;
            }),
    }));
    // Can only be set now: the override above captures the probe, so the probe has to exist before
    // the container does.
    probe->scope = scopes_.back().get();
    orvanta::AppScope::attach(*engine, *scopes_.back());
    orvanta::SettingsViewModel::attach(*engine, *scopes_.back());
    engine->rootContext()->setContextProperty(QStringLiteral("widgetProbe"), probe);
  }

  void cleanupTestCase() {
    // Scopes go first, because their providers use stores whose files lie in these folders.
    scopes_.clear();
    dirs_.clear();
  }

 private:
  std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
  // Held by pointer, so a container keeps its address when the vector grows and the probes' raw
  // scope pointers stay valid.
  std::vector<std::unique_ptr<orvanta::state::ProviderContainer>> scopes_;
};

}  // namespace

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  Setup setup;
  return orvanta::testing::quickTestMain(argc, argv, "home_widgets_screens_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "home_widgets_screens_quick_test.moc"
