/*
 * Gives the home-widget tests a provider container cut off from the user's settings, the real
 * clock and the network. The constructor starts the Qt application, creates the virtual time,
 * gathers the standard overrides and the caller's extras, and builds the container from them.
 * Tests read providers through the container and can reach the same store and time objects
 * directly.
 */
#pragma once
// A provider scope for the home-widget controllers: a key-value store in a
// temporary folder, virtual time, no bundled occasions and a backend nobody
// listens on (nothing here waits for an answer).
#include <memory>
#include <vector>

#include <QTemporaryDir>

#include "core/net/backend_address.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/weather/application/weather_providers.h"
#include "qt_app.h"

namespace orvanta::widget_testing {

// The member order matters: the store's path comes from dir, so dir must be declared first.
// Destruction runs in reverse, so the container goes before the time, the store and the folder.
class WidgetScope {
 public:
  explicit WidgetScope(Instant start, std::vector<state::Override> extra = {}) {
    testing::qtApp();
    // One object serves as both clock and timer service, so timers and clock readings share a
    // single virtual time.
    time = std::make_shared<VirtualTime>(start);
    std::vector<state::Override> overrides = {
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        net::backendAddressProvider.overrideWithValue(net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:9"))),
        bundledOccasionsProvider.overrideWithValue(BundledOccasions(dir.filePath(QStringLiteral("none")))),
        occasionFailureReporterProvider.overrideWithValue([](const std::string&, const std::string&) {}),
        weather::weatherFailureReporterProvider.overrideWithValue([](const weather::WeatherFetchFailedReport&) {}),
    };
    // The list was taken by value, so moving its entries out leaves the caller's own copy intact.
    for (auto& o : extra) overrides.push_back(std::move(o));
    scope = std::make_unique<state::ProviderContainer>(std::move(overrides));
  }

  // Deletes the folder and the store file in it when the scope is destroyed.
  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
  std::shared_ptr<VirtualTime> time;
  // Held by pointer so that a test can destroy the container early with reset().
  std::unique_ptr<state::ProviderContainer> scope;
};

}  // namespace orvanta::widget_testing
