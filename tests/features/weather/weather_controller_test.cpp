/*
 * Runs the weather refresh and the choice of place from request to shown state, on virtual time
 * and with scripted HTTP answers. Each test gets a fresh provider container from start(), whose
 * overrides put the store, clock, HTTP client, backend and failure reporter under the fixture's
 * control. A test fills the client's script, starts a refresh and moves the time, since an answer
 * with a delay or a deadline arrives only as the time advances. It then checks the state, the
 * number of requests, the reports and the Outcome of the task. Calling start() again replaces
 * these objects, so scripts and time set before it are lost.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"
#include "features/weather/data/weather_keys.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/fake_http_client.h"
#include "features/weather/task_runner.h"

namespace orvanta::weather {
namespace {

using namespace std::chrono_literals;
using testing::HttpStep;

const QByteArray kControllerDocument = R"({"weather": {"fetchedAtUtc": "2025-01-01T10:00:00Z",
    "validUntilUtc": "2025-01-01T13:00:00Z", "current": {"condition": "clear", "temperatureC": 21.5}}})";

const WeatherLocation kIstanbul{"Istanbul", 41.01, 28.97, "Europe/Istanbul", std::nullopt, "TR"};

// Members are destroyed in reverse order of declaration. The container therefore goes before the
// reports, client, time and store it was given, and the temporary folder goes last.
class WeatherControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { start(net::BackendAddress::parse("https://backend.example")); }

  // A new run; `keepStore` keeps what the last run stored.
  void start(net::BackendAddress backend, bool keepStore = false) {
    // The old container goes first, while the store, clock and client it was built on are still
    // the current ones.
    scope.reset();
    // A new number means a new file: SetUp uses store-1.json and a second plain start() uses
    // store-2.json. With `keepStore` the number stays, so the same file is loaded again.
    if (!keepStore) ++stores;
    store = KeyValueStore::load(dir.filePath(QString("store-%1.json").arg(stores)));
    time = std::make_shared<VirtualTime>(*parseIsoInstant("2025-01-01T10:00:00Z"));
    client = std::make_shared<testing::FakeHttpClient>(time);
    reports.clear();
    // The clock and the timer service share one VirtualTime, so the age of data and the waiting
    // for answers move together. The reporter appends to `reports`, which was cleared above, so a
    // test counts only the reports of its own run.
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        net::httpClientProvider.overrideWithValue(client),
        net::backendAddressProvider.overrideWithValue(backend),
        locationCatalogSourceProvider.overrideWithValue(LocationCatalogSource::of(LocationCatalog())),
        weatherFailureReporterProvider.overrideWithValue(
            [this](const WeatherFetchFailedReport& report) { reports.push_back(report); }),
    });
  }

  WeatherController& controller() { return scope->read(weatherProvider.notifier()); }
  WeatherState weather() { return scope->read(weatherProvider); }

  // Starts a refresh; the caller advances the time.
  testing::Outcome<void>& startRefresh() {
    // The Outcome lives on the heap because `capture` keeps its address and tests keep a reference
    // to it. Both stay valid when a later call makes the vector grow.
    outcomes.push_back(std::make_unique<testing::Outcome<void>>());
    // The task runs inside this call until its first real wait, so a test can see the loading
    // state before any time has passed.
    runs.push_back(testing::capture(controller().refresh(), outcomes.back().get()));
    return *outcomes.back();
  }
  void refreshToEnd() {
    auto& out = startRefresh();
    // Thirty seconds have to cover a whole refresh, including a second try that runs into its
    // deadline. Each call moves the clock by this much even when the refresh returns at once,
    // which matters when a test works out the age of the data.
    time->advance(30s);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(out.done);
  }

  QTemporaryDir dir;
  int stores = 0;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<VirtualTime> time;
  std::shared_ptr<testing::FakeHttpClient> client;
  std::vector<WeatherFetchFailedReport> reports;
  std::unique_ptr<state::ProviderContainer> scope;
  std::vector<std::unique_ptr<testing::Outcome<void>>> outcomes;
  std::vector<QCoro::Task<void>> runs;
};

TEST_F(WeatherControllerTest, BuildsIdleFromTheCacheWithoutARequest) {
  EXPECT_EQ(weather(), (WeatherState{std::nullopt, WeatherStatus::idle}));
  EXPECT_TRUE(client->requests.empty());
}

TEST_F(WeatherControllerTest, RefreshIsSingleFlight) {
  // The 5 s delay keeps the first refresh under way while the second one is started.
  client->script = {HttpStep::answer(200, kControllerDocument, 5s)};
  auto& first = startRefresh();
  EXPECT_EQ(weather().status, WeatherStatus::loading);
  auto& second = startRefresh();
  EXPECT_TRUE(second.done);  // returns at once, without waiting
  EXPECT_FALSE(first.done);
  time->advance(5s);
  EXPECT_TRUE(first.done);
  EXPECT_EQ(client->requests.size(), 1u);
  EXPECT_EQ(weather().status, WeatherStatus::ok);
  EXPECT_TRUE(weather().data);
}

TEST_F(WeatherControllerTest, SixtySecondGuardHoldsOnlyAfterSuccess) {
  client->script = {HttpStep::answer(200, kControllerDocument)};
  refreshToEnd();  // received at 10:00:00, now 10:00:30
  refreshToEnd();
  EXPECT_EQ(client->requests.size(), 1u);
  EXPECT_EQ(weather().status, WeatherStatus::ok);

  // Both refreshToEnd calls moved the clock by 30 s, so it now reads 10:01:31, 91 s after the
  // receipt and past the 60 s limit.
  time->advance(31s);  // 61 s old
  client->script = {HttpStep::answer(500)};
  refreshToEnd();
  EXPECT_EQ(client->requests.size(), 2u);
  EXPECT_EQ(weather().status, WeatherStatus::failed);
  EXPECT_TRUE(weather().data);  // kept

  // After a failure the next refresh always asks, however fresh the data.
  client->script = {HttpStep::answer(200, kControllerDocument)};
  refreshToEnd();
  EXPECT_EQ(client->requests.size(), 3u);
  EXPECT_EQ(weather().status, WeatherStatus::ok);

  // A clock set back counts as fresh.
  time->setNow(time->now() - std::chrono::hours(1));
  // The data was received at 10:02:01 and the clock now reads 09:02:31, so the age is negative.
  // The request count stays at 3.
  refreshToEnd();
  EXPECT_EQ(client->requests.size(), 3u);
}

TEST_F(WeatherControllerTest, FreshCacheAtBuildTurnsOkWithoutARequest) {
  client->script = {HttpStep::answer(200, kControllerDocument)};
  refreshToEnd();
  // The rebuilt controller takes its data from the store and starts as idle. The data is 30 s old,
  // so the refresh below only turns the status to ok.
  scope->invalidate(weatherProvider);
  EXPECT_EQ(weather().status, WeatherStatus::idle);
  ASSERT_TRUE(weather().data);
  refreshToEnd();
  EXPECT_EQ(weather().status, WeatherStatus::ok);
  EXPECT_EQ(client->requests.size(), 1u);
}

TEST_F(WeatherControllerTest, FailuresReportWhatHappened) {
  // `withData` says whether a successful refresh comes first. The expected report starts with the
  // same flag, then gives the kind of failure and the HTTP status, which is absent when no answer
  // came.
  struct Case {
    HttpStep step;
    bool withData;
    WeatherFetchFailedReport expected;
  };
  const Case cases[] = {
      {HttpStep::stall(), false, {false, WeatherFetchFailure::timeout, std::nullopt}},
      {HttpStep::answer(404), true, {true, WeatherFetchFailure::http, 404}},
      {HttpStep::answer(200, "[]"), false, {false, WeatherFetchFailure::invalidResponse, 200}},
      {HttpStep::fail(net::HttpErrorKind::connection), false, {false, WeatherFetchFailure::connection, std::nullopt}},
  };
  for (const Case& c : cases) {
    start(net::BackendAddress::parse("https://backend.example"));
    if (c.withData) {
      client->script = {HttpStep::answer(200, kControllerDocument)};
      refreshToEnd();
      // Moves past the 60 s limit, or the failing step would never be requested.
      time->advance(2min);
    }
    // The step is given twice so that a second try meets the same failure rather than an empty
    // script.
    client->script = {c.step, c.step};
    refreshToEnd();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], c.expected);
    EXPECT_EQ(weather().status, WeatherStatus::failed);
    EXPECT_EQ(weather().data.has_value(), c.withData);
  }
}

TEST_F(WeatherControllerTest, UnexpectedErrorsLeaveFailedNotLoading) {
  client->script = {HttpStep::answer(200, kControllerDocument)};
  refreshToEnd();
  time->advance(2min);
  // Unlike the connection error in the test above, a TLS error is not turned into a report: it
  // leaves refresh() as an exception, which `capture` stores in the Outcome.
  client->script = {HttpStep::fail(net::HttpErrorKind::tls)};
  auto& out = startRefresh();
  time->advance(1s);
  ASSERT_TRUE(out.done);
  EXPECT_TRUE(out.error);  // passed on to the caller
  EXPECT_EQ(weather().status, WeatherStatus::failed);
  EXPECT_TRUE(weather().data);
  EXPECT_TRUE(reports.empty());
  // Not stuck: the next refresh runs.
  client->script = {HttpStep::answer(200, kControllerDocument)};
  refreshToEnd();
  EXPECT_EQ(weather().status, WeatherStatus::ok);
}

TEST_F(WeatherControllerTest, ChangingThePlaceDropsTheRunningFetch) {
  // Istanbul has a cached document; Tehran's fetch is under way.
  const std::string record = std::string(R"({"receivedAt": "2024-12-31T10:00:00.000Z", "body": )") +
                             kControllerDocument.toStdString() + "}";
  // The record is dated a day before the run, so its receipt time tells it apart from the answer
  // still on its way for the first place.
  ASSERT_TRUE(store->setString(keys::cacheOf(kIstanbul.cacheKey()), record));
  client->script = {HttpStep::answer(200, kControllerDocument, 5s), HttpStep::answer(503)};
  auto& running = startRefresh();
  EXPECT_EQ(weather().status, WeatherStatus::loading);

  scope->read(weatherLocationProvider.notifier()).select(kIstanbul);
  EXPECT_EQ(weather().status, WeatherStatus::idle);
  ASSERT_TRUE(weather().data);
  EXPECT_EQ(weather().data->receivedAt, *parseIsoInstant("2024-12-31T10:00:00Z"));

  // The dropped fetch still runs to its end, but its answer must not replace the data of the new
  // place.
  time->advance(5s);
  ASSERT_TRUE(running.done);
  EXPECT_EQ(weather().status, WeatherStatus::idle);  // the old place's answer is not shown
  EXPECT_EQ(weather().data->receivedAt, *parseIsoInstant("2024-12-31T10:00:00Z"));

  refreshToEnd();
  ASSERT_EQ(client->requests.size(), 3u);  // a 503, then a second try that times out
  // Request 0 went out for the old place, so index 1 is the first one for Istanbul, with the
  // latitude written to four decimals.
  EXPECT_TRUE(client->requests[1].url.toString().contains("lat=41.0100"));
  EXPECT_EQ(weather().status, WeatherStatus::failed);
}

TEST_F(WeatherControllerTest, SelectingAPlaceStoresItAndPutsItFirstAmongRecent) {
  auto& places = scope->read(weatherLocationProvider.notifier());
  const WeatherLocation qom{"Qom", 34.64, 50.88, "Asia/Tehran"};
  EXPECT_TRUE(places.select(kIstanbul));
  EXPECT_TRUE(places.select(qom));
  // Choosing a place again moves it to the front without a second entry: the list is Istanbul, Qom
  // and not three items long.
  EXPECT_TRUE(places.select(kIstanbul));
  EXPECT_EQ(scope->read(weatherLocationProvider), kIstanbul);
  EXPECT_EQ(scope->read(recentLocationsProvider), (std::vector<WeatherLocation>{kIstanbul, qom}));

  // A new run reads them back.
  start(net::BackendAddress::parse("https://backend.example"), /*keepStore=*/true);
  EXPECT_EQ(scope->read(weatherLocationProvider), kIstanbul);
  EXPECT_EQ(scope->read(recentLocationsProvider).size(), 2u);
  scope->read(recentLocationsProvider.notifier()).remove(qom);
  EXPECT_EQ(scope->read(recentLocationsProvider), (std::vector<WeatherLocation>{kIstanbul}));
}

TEST_F(WeatherControllerTest, WithoutABackendNothingIsSent) {
  start(net::BackendAddress());
  EXPECT_FALSE(controller().backendConfigured());
  refreshToEnd();
  EXPECT_TRUE(client->requests.empty());
  // Without a backend a refresh ends at once and counts as neither loading nor failed.
  EXPECT_EQ(weather().status, WeatherStatus::idle);
}

}  // namespace
}  // namespace orvanta::weather
