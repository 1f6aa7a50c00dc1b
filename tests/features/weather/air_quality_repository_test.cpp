/*
 * Runs the station repository and its providers against a scripted HTTP client in virtual time. A
 * test queues answers, starts a call, moves the clock forward, then looks at the outcome and the
 * recorded requests. Store, clock, client and container are built together by start(), which a
 * test may call again for another backend. Nothing waits in real time: delayed answers and
 * deadlines come due when the clock is advanced.
 */
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/weather/application/air_quality_providers.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/fake_http_client.h"
#include "features/weather/task_runner.h"

namespace orvanta::weather {
namespace {

using namespace std::chrono_literals;
using testing::HttpStep;

const AirCity kTehran{"تهران", "تهران"};
// The smallest bodies that the strict readers accept, for tests that care about the request and
// not the data.
const QByteArray kStats = R"({"persianYear": 1403, "samples": 1, "average": 5, "days": [], "hours": []})";
const QByteArray kStations = R"({"source": "s", "sourceUrl": "https://s.example", "stations": []})";

// The container is declared last and so destroyed first, before the client, clock and store it was
// given.
class AirQualityRepositoryTest : public ::testing::Test {
 protected:
  // The address has a path of its own, so the URL checks show that the API path is appended to
  // "/base" and does not replace it.
  void SetUp() override { start(net::BackendAddress::parse("https://backend.example/base")); }

  void start(net::BackendAddress backend) {
    // The old container goes before the objects it uses are replaced. References obtained from it
    // earlier, such as a repository, are invalid after this.
    scope.reset();
    // Each call uses a new file name, so a restart within one test does not see what an earlier
    // store saved.
    store = KeyValueStore::load(dir.filePath(QString("store-%1.json").arg(++stores)));
    // One object serves as both clock and timer service, and the client shares it, so delays and
    // deadlines move together.
    time = std::make_shared<VirtualTime>(*parseIsoInstant("2024-01-10T03:30:00Z"));
    client = std::make_shared<testing::FakeHttpClient>(time);
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        net::httpClientProvider.overrideWithValue(client),
        net::backendAddressProvider.overrideWithValue(backend),
    });
  }

  // Reads the provider on each call, so after a restart it gives the repository of the new
  // container.
  StationAirQualityRepository& repository() { return *scope->read(stationAirQualityRepositoryProvider); }

  // Starts the call, advances the clock and expects it to have finished. The default 30 s exceeds
  // the longest deadline of 20 s, so a time-out also shows up as an outcome.
  template <class T>
  testing::Outcome<T> run(QCoro::Task<T> task, std::chrono::milliseconds advance = 30s) {
    // Declared before the running task, which holds its address, so it is destroyed after the
    // task.
    testing::Outcome<T> out;
    auto running = testing::capture(std::move(task), &out);
    time->advance(advance);
    EXPECT_TRUE(out.done);
    return out;
  }

  // Needs a non-null error, since rethrowing a null pointer is undefined; the caller asserts that
  // first.
  static std::string messageOf(const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  QTemporaryDir dir;
  int stores = 0;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<VirtualTime> time;
  std::shared_ptr<testing::FakeHttpClient> client;
  std::unique_ptr<state::ProviderContainer> scope;
};

TEST_F(AirQualityRepositoryTest, RequestsAddressesQueriesAndTimeouts) {
  // Answers are used in the order of the calls below. An empty object is enough for the summary,
  // whose readings are all optional.
  client->script = {HttpStep::answer(200, "[]"), HttpStep::answer(200, kStations), HttpStep::answer(200, "{}"),
                    HttpStep::answer(200, kStats), HttpStep::answer(200, kStats)};
  (void)run(repository().cities());
  (void)run(repository().latest({"تهران", "Tehran province"}));
  (void)run(repository().summary(kTehran));
  (void)run(repository().cityStatistics(kTehran, 1403));
  (void)run(repository().statistics("a/b c?", 1402));
  ASSERT_EQ(client->requests.size(), 5u);

  // The fully encoded form is compared, because Qt's default text form would hide some of the
  // escaping under test.
  const auto encoded = [&](int i) { return client->requests[i].url.toString(QUrl::FullyEncoded).toStdString(); };
  const std::string base = "https://backend.example/base/api/v1/air-quality/stations";
  EXPECT_EQ(encoded(0), base + "/cities");
  // A space becomes "+" in the query but "%20" in the path of the last request.
  EXPECT_EQ(encoded(1), base + "?city=%D8%AA%D9%87%D8%B1%D8%A7%D9%86&state=Tehran+province");
  EXPECT_EQ(encoded(2), base + "/summary?city=%D8%AA%D9%87%D8%B1%D8%A7%D9%86&state=%D8%AA%D9%87%D8%B1%D8%A7%D9%86");
  EXPECT_EQ(encoded(3), base + "/city/statistics?year=1403&city=%D8%AA%D9%87%D8%B1%D8%A7%D9%86&state=%D8%AA%D9%87%D8%B1%D8%A7%D9%86");
  // The id is one path segment: its "/" and "?" are encoded.
  EXPECT_EQ(encoded(4), base + "/a%2Fb%20c%3F/statistics?year=1402");

  // The summary, third in the list, has a longer deadline than the other calls.
  const std::chrono::milliseconds deadlines[] = {12s, 12s, 20s, 12s, 12s};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(client->requests[i].deadline, deadlines[i]) << i;
    EXPECT_TRUE(client->requests[i].headers.empty()) << "a plain GET";
  }
}

TEST_F(AirQualityRepositoryTest, FailuresAreOneTryEach) {
  struct Case {
    const char* name;
    HttpStep step;
    const char* message;  // a part of the error's text
  };
  // Even 204, a success status, is refused, and "{}" is valid JSON that fails in the reader. The
  // last row answers after 13 s, one second past the 12 s deadline.
  const Case cases[] = {
      {"204", HttpStep::answer(204), "Station data returned 204"},
      {"500", HttpStep::answer(500, "{}"), "Station data returned 500"},
      {"HTML", HttpStep::answer(200, "<html>busy</html>"), "not JSON"},
      {"wrong shape", HttpStep::answer(200, "{}"), "the cities must be a list"},
      {"no connection", HttpStep::fail(net::HttpErrorKind::connection), "connection"},
      {"time-out", HttpStep::answer(200, "[]", 13s), "timed out"},
  };
  for (const Case& c : cases) {
    client->requests.clear();
    // The good answer queued second would let a repeated call succeed, so an error together with
    // one request shows there was no retry. What is left of the script is cleared afterwards.
    client->script = {c.step, HttpStep::answer(200, "[]")};
    const auto out = run(repository().cities());
    ASSERT_TRUE(out.error) << c.name;
    EXPECT_NE(messageOf(out.error).find(c.message), std::string::npos) << c.name << ": " << messageOf(out.error);
    EXPECT_EQ(client->requests.size(), 1u) << c.name;
    client->script.clear();
  }
}

TEST_F(AirQualityRepositoryTest, SummaryWaitsTwentySeconds) {
  // 19 s lies within the summary's 20 s but would exceed the 12 s of the other calls.
  client->script = {HttpStep::answer(200, R"({"current": null})", 19s)};
  const auto out = run(repository().summary(kTehran));
  EXPECT_FALSE(out.error);
}

TEST_F(AirQualityRepositoryTest, WithoutABackendEveryCallFailsAtOnceUnsent) {
  start(net::BackendAddress());
  // The clock does not move, so the error cannot come from a deadline.
  const auto out = run(repository().latest(kTehran), 0ms);
  ASSERT_TRUE(out.error);
  EXPECT_THROW(std::rethrow_exception(out.error), AirQualityUnavailableError);
  EXPECT_TRUE(client->requests.empty());
}

TEST_F(AirQualityRepositoryTest, WatchersShareOneRequestAndInvalidationFetchesAgain) {
  client->script = {HttpStep::answer(200, kStations, 1s), HttpStep::answer(200, kStations, 1s),
                    HttpStep::answer(200, kStations, 1s), HttpStep::answer(200, kStations, 1s)};
  auto first = scope->listen(cityAirStationsProvider(kTehran), [](const auto&) {});
  auto second = scope->listen(cityAirStationsProvider(kTehran), [](const auto&) {});
  // The answer takes 1 s, so both listeners are attached while the first request is still under
  // way.
  EXPECT_TRUE(scope->read(cityAirStationsProvider(kTehran)).isLoading());
  time->advance(2s);
  EXPECT_EQ(client->requests.size(), 1u);
  ASSERT_TRUE(scope->read(cityAirStationsProvider(kTehran)).hasValue());

  // Another city is a separate member of the family and makes its own request.
  auto other = scope->listen(cityAirStationsProvider(AirCity{"مشهد", "خراسان رضوی"}), [](const auto&) {});
  time->advance(2s);
  EXPECT_EQ(client->requests.size(), 2u);

  // A refresh of the whole family asks again for every city watched, and
  // keeps the last data while it waits.
  scope->invalidateFamily(cityAirStationsProvider.id());
  EXPECT_TRUE(scope->read(cityAirStationsProvider(kTehran)).isLoading());
  EXPECT_TRUE(scope->read(cityAirStationsProvider(kTehran)).hasValue());
  time->advance(2s);
  // Two earlier requests plus one for each of the two cities: Tehran's two listeners still share
  // one.
  EXPECT_EQ(client->requests.size(), 4u);
  EXPECT_FALSE(scope->read(cityAirStationsProvider(kTehran)).isLoading());
}

TEST_F(AirQualityRepositoryTest, RememberedCityFromTheStoredList) {
  struct Case {
    std::optional<std::vector<std::string>> stored;
    std::optional<AirCity> expected;
  };
  // A stored value counts only as exactly two non-empty texts, name then state. The two may be
  // equal, as for a city that shares its province's name.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {std::vector<std::string>{"تهران"}, std::nullopt},
      {std::vector<std::string>{"", "تهران"}, std::nullopt},
      {std::vector<std::string>{"تهران", "تهران", "x"}, std::nullopt},
      {std::vector<std::string>{"قم", "قم"}, AirCity{"قم", "قم"}},
      {std::vector<std::string>{"کرج", "البرز"}, AirCity{"کرج", "البرز"}},
  };
  for (const Case& c : cases) {
    start(net::BackendAddress());
    if (c.stored) {
      // The list is written after the restart but before the first read of the provider, which is
      // when it has to be picked up.
      ASSERT_TRUE(store->setStringList(kSelectedAirMapCityKey, *c.stored));
    }
    EXPECT_EQ(scope->read(selectedAirMapCityProvider), c.expected);
  }
}

TEST_F(AirQualityRepositoryTest, SelectingStoresOnceAndIsSeenAtOnce) {
  auto& selected = scope->read(selectedAirMapCityProvider.notifier());
  int changes = 0;
  auto sub = scope->listen(selectedAirMapCityProvider, [&](const auto&) { ++changes; });
  EXPECT_TRUE(selected.select(kTehran));
  EXPECT_EQ(scope->read(selectedAirMapCityProvider), kTehran);
  EXPECT_EQ(store->getStringList(kSelectedAirMapCityKey), (std::vector<std::string>{"تهران", "تهران"}));
  // Removing the key behind the provider's back makes a second write visible: if select() wrote
  // the same city again, the list would reappear.
  ASSERT_TRUE(store->remove(kSelectedAirMapCityKey));
  EXPECT_TRUE(selected.select(kTehran));
  EXPECT_EQ(store->getStringList(kSelectedAirMapCityKey), std::nullopt) << "the selected city is not written again";
  // The listener was called for the first selection alone, neither on subscribing nor on the
  // repeated choice.
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace orvanta::weather
