/*
 * Drives the weather repository against a scripted HTTP client, a key-value store in a temporary
 * folder and a virtual clock. A test queues the answers in the client's script, starts a call and
 * moves the clock on, so delays, stalls and deadlines pass without real waiting. It then checks
 * the result or exception, the requests the client recorded and what the store holds. Store
 * records are also overwritten with broken text to show that loading falls back instead of
 * failing.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/time/virtual_time.h"
#include "features/weather/data/weather_keys.h"
#include "features/weather/data/weather_repository.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_format_error.h"
#include "features/weather/fake_http_client.h"
#include "features/weather/task_runner.h"

namespace orvanta::weather {
namespace {

using namespace std::chrono_literals;
using testing::HttpStep;
using Json = nlohmann::ordered_json;

const QByteArray kDocument = R"({"weather": {"fetchedAtUtc": "2025-01-01T10:00:00Z",
    "validUntilUtc": "2025-01-01T13:00:00Z", "current": {"condition": "clear", "temperatureC": 21.5}}})";
const QByteArray kAirOnly = R"({"airQuality": [{"measuredAtUtc": "2025-01-01T09:00:00Z", "index": 57}]})";

// Stands in for the backend when that gives no time zone; the two cities lie far enough apart for
// a lookup near one of them to be unambiguous.
constexpr const char* kCatalog = R"({"cities": [
  {"c": "IR", "lat": 35.69, "lon": 51.42, "tz": "Asia/Tehran", "names": {"en": "Tehran"}},
  {"c": "TR", "lat": 41.01, "lon": 28.97, "tz": "Europe/Istanbul", "names": {"en": "Istanbul"}}]})";

class WeatherRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A fresh store each time: table rows call SetUp again.
    store = KeyValueStore::load(dir.filePath(QString("store-%1.json").arg(++stores)));
    // The client and the repository share this one clock, so a delay in a scripted answer also
    // uses up the repository's time budget. It has to exist before either of them is built.
    time = std::make_shared<VirtualTime>(*parseIsoInstant("2025-01-01T10:00:00Z"));
    client = std::make_shared<testing::FakeHttpClient>(time);
    makeRepository(net::BackendAddress::parse("https://backend.example"));
  }
  // Replaces only the repository. Store, clock and client carry over, so requests already recorded
  // still count afterwards.
  void makeRepository(net::BackendAddress backend, const char* catalog = kCatalog) {
    repository = std::make_shared<WeatherRepository>(store, client, std::move(backend), time,
                                                     LocationCatalogSource::of(LocationCatalog::parse(catalog)));
  }

  // Starts the fetch, then moves the clock by 60 s, far past the 15 s budget, so that even a
  // stalled request has ended. An exception from the task is thrown again here, which lets tests
  // use EXPECT_THROW on fetch().
  WeatherFetchResult fetch(const WeatherLocation& place = WeatherLocation::defaultPlace()) {
    testing::Outcome<WeatherFetchResult> out;
    auto run = testing::capture(repository->fetchWithStatus(place), &out);
    time->advance(60s);
    EXPECT_TRUE(out.done);
    if (out.error) std::rethrow_exception(out.error);
    return *out.value;
  }

  bool cached(const WeatherLocation& place = WeatherLocation::defaultPlace()) {
    return store->getString(keys::cacheOf(place.cacheKey())).has_value();
  }

  // Declared first and therefore destroyed last: the folder outlives the store whose file lies in
  // it.
  QTemporaryDir dir;
  int stores = 0;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<VirtualTime> time;
  std::shared_ptr<testing::FakeHttpClient> client;
  std::shared_ptr<WeatherRepository> repository;
};

// Pins down which failures earn a second try: 502, 503 and connection failures do, while 404, a
// time-out and an unusable body do not. There are at most two tries, and the last one decides the
// result. Only a fetch that yields data leaves a cache record.
TEST_F(WeatherRepositoryTest, FetchOutcomesByAnswer) {
  using K = net::HttpErrorKind;
  using F = WeatherFetchFailure;
  struct Case {
    const char* name;
    std::vector<HttpStep> steps;
    std::optional<F> failure;  // none: data
    // Belongs to the last try: a 503 followed by a connection failure reports no status. A 200
    // whose body is refused still reports 200.
    std::optional<int> status;
    // Shows whether a try was repeated. Rows such as "404 once" queue a good answer behind the
    // failure, so an unwanted second request would also turn the row into data.
    std::size_t requests;
    bool cached;
  };
  const Case cases[] = {
      {"503 then 200", {HttpStep::answer(503, {}, 2s), HttpStep::answer(200, kDocument)}, {}, 200, 2, true},
      {"503 twice", {HttpStep::answer(503), HttpStep::answer(503)}, F::http, 503, 2, false},
      {"502 then 504", {HttpStep::answer(502), HttpStep::answer(504)}, F::http, 504, 2, false},
      {"404 once", {HttpStep::answer(404), HttpStep::answer(200, kDocument)}, F::http, 404, 1, false},
      {"time-out not repeated", {HttpStep::stall(), HttpStep::answer(200, kDocument)}, F::timeout, {}, 1, false},
      {"connection then 200", {HttpStep::fail(K::connection), HttpStep::answer(200, kDocument)}, {}, 200, 2, true},
      {"connection twice", {HttpStep::fail(K::connection), HttpStep::fail(K::aborted)}, F::connection, {}, 2, false},
      {"503 then connection", {HttpStep::answer(503), HttpStep::fail(K::connection)}, F::connection, {}, 2, false},
      {"empty list", {HttpStep::answer(200, "[]")}, F::invalidResponse, 200, 1, false},
      {"not JSON", {HttpStep::answer(200, "{oops")}, F::invalidResponse, 200, 1, false},
      {"not UTF-8", {HttpStep::answer(200, "{\"weather\": \"\xff\"}")}, F::invalidResponse, 200, 1, false},
      {"strict field broken", {HttpStep::answer(200, R"({"airQuality": 5})")}, F::invalidResponse, 200, 1, false},
      {"too deep", {HttpStep::answer(200, QByteArray(100, '[') + QByteArray(100, ']'))}, F::invalidResponse, 200, 1,
       false},
      {"body over the cap", {HttpStep::fail(K::bodyTooLarge)}, F::invalidResponse, 200, 1, false},
      {"air quality only", {HttpStep::answer(200, kAirOnly)}, {}, 200, 1, true},
      // 503 after 14 s leaves 1 s; the second try runs into it.
      {"budget spent", {HttpStep::answer(503, {}, 14s), HttpStep::answer(200, kDocument, 2s)}, F::timeout, {}, 2,
       false},
  };
  for (const Case& c : cases) {
    // Gives the row its own store, clock and client; otherwise the request count and cache record
    // of the row before would leak into it.
    SetUp();
    client->script.assign(c.steps.begin(), c.steps.end());
    const WeatherFetchResult r = fetch();
    EXPECT_EQ(r.data.has_value(), !c.failure) << c.name;
    EXPECT_EQ(r.failure, c.failure) << c.name;
    EXPECT_EQ(r.statusCode, c.status) << c.name;
    EXPECT_EQ(client->requests.size(), c.requests) << c.name;
    EXPECT_EQ(cached(), c.cached) << c.name;
  }
}

TEST_F(WeatherRepositoryTest, TriesShareOneBudgetAndAskForJson) {
  // The first answer takes 2 s, so the second try gets 15 - 2 = 13 s and not a new 15 s. In the
  // address, coordinates have four decimals: 51.125 is padded and -0.00005 rounds to -0.0001.
  client->script = {HttpStep::answer(503, {}, 2s), HttpStep::answer(200, kDocument)};
  const WeatherFetchResult r = fetch(WeatherLocation{"X", 51.125, -0.00005, "Europe/London"});
  ASSERT_TRUE(r.data);
  ASSERT_EQ(client->requests.size(), 2u);
  EXPECT_EQ(client->requests[0].deadline, 15s);
  EXPECT_EQ(client->requests[1].deadline, 13s);
  EXPECT_EQ(client->requests[0].maxBodyBytes, std::size_t{4} << 20);
  EXPECT_EQ(client->requests[0].header("accept"), QByteArray("application/json"));
  EXPECT_EQ(client->requests[0].url.toEncoded(),
            "https://backend.example/api/v1/weather?lat=51.1250&lon=-0.0001&tz=Europe%2FLondon");
  // Received when the 200 came in, 2 s after the start.
  EXPECT_EQ(r.data->receivedAt, *parseIsoInstant("2025-01-01T10:00:02Z"));
}

// Both cases reach the caller as exceptions, not as a failure inside the result. The final count
// of one request shows two things: the TLS failure was not tried again, and a repository without a
// backend address gave up before sending anything.
TEST_F(WeatherRepositoryTest, TlsFailuresAreNotNetworkFailures) {
  client->script = {HttpStep::fail(net::HttpErrorKind::tls)};
  EXPECT_THROW(fetch(), net::HttpError);
  makeRepository(net::BackendAddress());
  EXPECT_THROW(fetch(), BackendUnavailableError);
  EXPECT_EQ(client->requests.size(), 1u);
}

TEST_F(WeatherRepositoryTest, CacheRecordsRoundTripAndBadOnesReadAsNone) {
  client->script = {HttpStep::answer(200, kDocument)};
  const auto fetched = fetch();
  const auto place = WeatherLocation::defaultPlace();
  // The key is spelled out instead of taken from the keys helper, so a change to its format, which
  // would orphan stored records, fails here.
  const auto record = Json::parse(*store->getString("weather.cache.v1.35.69,51.42"));
  EXPECT_EQ(record["receivedAt"], "2025-01-01T10:00:00.000Z");
  EXPECT_EQ(record["body"], Json::parse(kDocument.toStdString()));
  // An old record comes back like a fresh one; staleness is the reader's.
  time->advance(std::chrono::hours(24 * 30));
  EXPECT_EQ(repository->loadCached(place), fetched.data);
  // Another place at the same two decimals shares the record.
  EXPECT_TRUE(repository->loadCached(WeatherLocation{"Near", 35.6901, 51.4249, "Asia/Tehran"}));

  // Each text replaces the good record and breaks one thing: the JSON itself, its outer type, the
  // type or form of the time, a missing body, or a body that the strict parser refuses.
  for (const char* bad : {"not json", "[]", R"({"receivedAt": 5, "body": {}})",
                          R"({"receivedAt": "yesterday", "body": {}})", R"({"receivedAt": "2025-01-01T10:00:00.000Z"})",
                          R"({"receivedAt": "2025-01-01T10:00:00.000Z", "body": {"airQuality": 1}})"}) {
    ASSERT_TRUE(store->setString("weather.cache.v1.35.69,51.42", bad));
    EXPECT_FALSE(repository->loadCached(place)) << bad;
  }
}

TEST_F(WeatherRepositoryTest, CurrentPlaceDefaultsToTehran) {
  EXPECT_EQ(repository->loadLocation(), WeatherLocation::defaultPlace());
  EXPECT_EQ(repository->loadLocation().countryCode, "IR");
  const WeatherLocation istanbul{"Istanbul", 41.01, 28.97, "Europe/Istanbul", std::nullopt, "TR"};
  EXPECT_TRUE(repository->saveLocation(istanbul));
  EXPECT_EQ(repository->loadLocation(), istanbul);
  // One bad field discards the whole record, even a country code of the wrong type beside a valid
  // name and coordinates. The default comes back, not the Istanbul saved before.
  for (const char* bad : {"{", R"({"name": "", "latitude": 1, "longitude": 1})",
                          R"({"name": "X", "latitude": 1, "longitude": 1, "countryCode": 4})"}) {
    ASSERT_TRUE(store->setString("weather.location.v1", bad));
    EXPECT_EQ(repository->loadLocation(), WeatherLocation::defaultPlace()) << bad;
  }
}

TEST_F(WeatherRepositoryTest, RecentPlacesKeepTenNewestFirstByCacheKey) {
  // Latitudes one degree apart give each place its own cache key: place(5) is "15.00,20.00".
  const auto place = [](int i) { return WeatherLocation{"P" + std::to_string(i), 10.0 + i, 20, "UTC"}; };
  for (int i = 1; i <= 11; ++i) repository->addRecent(place(i));
  auto recent = repository->loadRecent();
  ASSERT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent.front(), place(11));
  EXPECT_EQ(recent.back(), place(2));  // the oldest (1) dropped

  // Same coordinates to two decimals, new name: replaces and moves first.
  recent = repository->addRecent(WeatherLocation{"Renamed", 15.001, 20.004, "UTC"});
  EXPECT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent.front().name, "Renamed");
  EXPECT_EQ(std::count_if(recent.begin(), recent.end(), [](const auto& p) { return p.cacheKey() == "15.00,20.00"; }),
            1);
  // place(5) now finds the entry called "Renamed", since removal goes by cache key and not by
  // name. Ten entries become nine, and the next line checks that the stored list agrees.
  recent = repository->removeRecent(place(5));
  EXPECT_EQ(recent.size(), 9u);
  EXPECT_EQ(repository->loadRecent(), recent);

  // Unreadable items are dropped, unreadable lists read as empty.
  ASSERT_TRUE(store->setString("weather.recentLocations.v1",
                               R"([{"name": "A", "latitude": 1, "longitude": 2}, 5, {"name": "B", "latitude": 1,
                                  "longitude": 2, "admin1": 3}])"));
  // Only "A" is left: 5 is not an object, and the numeric admin1 makes "B" unreadable.
  EXPECT_EQ(repository->loadRecent().size(), 1u);
  ASSERT_TRUE(store->setString("weather.recentLocations.v1", R"({"name": "A"})"));
  EXPECT_TRUE(repository->loadRecent().empty());
}

TEST_F(WeatherRepositoryTest, SearchAndTimeZoneLookups) {
  const auto search = [this](const char* query) {
    testing::Outcome<std::vector<WeatherLocation>> out;
    auto run = testing::capture(repository->search(QString::fromUtf8(query), "fa"), &out);
    time->advance(20s);
    if (out.error) std::rethrow_exception(out.error);
    return *out.value;
  };
  // One usable place, one with an empty name and a bare number: the bad items are skipped without
  // losing the good one.
  client->script = {HttpStep::answer(200, R"([{"name": "Qom", "latitude": 34.64, "longitude": 50.88,
      "timeZone": "Asia/Tehran"}, {"name": ""}, 7])")};
  const auto found = search("بندر عباس&x");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Qom");
  // The query travels as UTF-8 percent codes with the space as "+". Its "&" has to become %26, or
  // "x" would be read as a separate parameter.
  EXPECT_EQ(client->requests.back().url.toEncoded(),
            "https://backend.example/api/v1/locations/search?q=%D8%A8%D9%86%D8%AF%D8%B1+%D8%B9%D8%A8%D8%A7%D8%B3%26x"
            "&lang=fa");
  EXPECT_EQ(client->requests.back().deadline, 15s);
  EXPECT_EQ(client->requests.back().maxBodyBytes, std::size_t{1} << 20);

  // An object where a list is expected counts as no results, whereas an error status and a failed
  // connection throw, each with its own type.
  client->script = {HttpStep::answer(200, R"({"results": []})")};
  EXPECT_TRUE(search("x").empty());
  client->script = {HttpStep::answer(500)};
  EXPECT_THROW(search("x"), PlaceSearchError);
  client->script = {HttpStep::fail(net::HttpErrorKind::connection)};
  EXPECT_THROW(search("x"), net::HttpError);

  const auto zoneOf = [this](double lat, double lon) {
    testing::Outcome<std::string> out;
    auto run = testing::capture(repository->timeZoneOf(lat, lon), &out);
    time->advance(20s);
    if (out.error) std::rethrow_exception(out.error);
    return *out.value;
  };
  client->script = {HttpStep::answer(200, R"({"timeZone": "Asia/Dubai"})")};
  EXPECT_EQ(zoneOf(25.2, 55.3), "Asia/Dubai");
  EXPECT_EQ(client->requests.back().url.toEncoded(),
            "https://backend.example/api/v1/locations/timezone?lat=25.20000&lon=55.30000");
  // Whatever goes wrong, from no connection to an empty zone name, the lookup falls back to the
  // catalog: 41, 29 is close to Istanbul at 41.01, 28.97. The stall also has to end within the 20
  // s that zoneOf lets pass.
  for (HttpStep step : {HttpStep::fail(net::HttpErrorKind::connection), HttpStep::answer(503),
                        HttpStep::answer(200, R"({"timeZone": ""})"), HttpStep::answer(200, "nope"),
                        HttpStep::stall()}) {
    client->script = {step};
    EXPECT_EQ(zoneOf(41, 29), "Europe/Istanbul");
  }
  // With no cities there is nothing to fall back on, so the lookup throws and does not make up a
  // zone.
  makeRepository(net::BackendAddress::parse("https://backend.example"), R"({"cities": []})");
  client->script = {HttpStep::answer(404)};
  EXPECT_THROW(zoneOf(41, 29), WeatherFormatError);
}

}  // namespace
}  // namespace orvanta::weather
