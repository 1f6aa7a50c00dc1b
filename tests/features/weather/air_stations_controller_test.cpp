/*
 * Drives AirStationsController through a real provider container in which storage, clock, timers,
 * HTTP client and backend address are replaced. A test first fills the store, then scripts the
 * answers, opens the controller and advances virtual time so that the answers arrive. It then
 * reads the controller's view, the requests sent and the remembered city. Clock, timers and HTTP
 * delays share one VirtualTime, so ages and polling intervals are exact to the millisecond.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/weather/application/air_quality_providers.h"
#include "features/weather/application/air_stations_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/fake_http_client.h"

namespace orvanta::weather {
namespace {

using namespace std::chrono_literals;
using testing::HttpStep;

const AirCity kStationsTehran{"تهران", "تهران"};

// Each test scripts the answers in the order the page asks: the cities, then
// the stations of the city it shows.
class AirStationsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }

  // Builds a fresh world and may be called again within a test. A place has to be in the store
  // before the controller opens, because the choice of city starts from it.
  void start(std::optional<WeatherLocation> place = std::nullopt) {
    // The controller holds a reference to the scope, so it has to go first.
    controller.reset();
    scope.reset();
    // The counter gives each start its own file, so a city remembered in an earlier round cannot
    // leak into the next one.
    store = KeyValueStore::load(dir.filePath(QString("store-%1.json").arg(++stores)));
    if (place) {
      ASSERT_TRUE(store->setString("weather.location.v1", placeJson(*place)));
    }
    time = std::make_shared<VirtualTime>(*parseIsoInstant("2024-01-10T12:00:00Z"));
    client = std::make_shared<testing::FakeHttpClient>(time);
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        net::httpClientProvider.overrideWithValue(client),
        net::backendAddressProvider.overrideWithValue(net::BackendAddress::parse("https://b.example")),
    });
  }

  // Coordinates and zone are fixed, whatever the given place holds: just the name, province and
  // country code vary. The last two are left out of the JSON when they are not set.
  static std::string placeJson(const WeatherLocation& place) {
    std::string json = R"({"name": ")" + place.name + R"(", "latitude": 35.7, "longitude": 51.4, "timeZone": "Asia/Tehran")";
    if (place.admin1) json += R"(, "admin1": ")" + *place.admin1 + "\"";
    if (place.countryCode) json += R"(, "countryCode": ")" + *place.countryCode + "\"";
    return json + "}";
  }

  // Puts the page on top at once, as polling and the refresh after an expired reading depend on
  // it. The callback counts the controller's change notices.
  void open(std::optional<AirCity> initial = std::nullopt) {
    controller = std::make_unique<AirStationsController>(*scope, initial, [this] { ++changes; });
    controller->setOnTop(true);
  }

  // Scripts the next answers in the order the requests will come.
  void script(std::initializer_list<std::string> bodies) {
    // Answers are queued in call order, so the cities come before the stations.
    for (const auto& body : bodies) client->script.push_back(HttpStep::answer(200, QByteArray::fromStdString(body)));
  }

  // The key is the state and the name joined by a bar, the same form the controller has to build
  // for a city it knows only from the store.
  static std::string city(const char* name, const char* state, const char* at) {
    return std::string(R"({"key": ")") + state + "|" + name + R"(", "name": ")" + name + R"(", "state": ")" + state +
           R"(", "stations": 3, "observedAtUtc": ")" + at + R"("})";
  }
  static std::string station(const char* id, double lat, double lon, const char* at, int aqi = 80) {
    return std::string(R"({"stationId": ")") + id + R"(", "stationName": "S)" + id + R"(", "latitude": )" +
           std::to_string(lat) + R"(, "longitude": )" + std::to_string(lon) + R"(, "aqi": )" + std::to_string(aqi) +
           R"(, "observedAtUtc": ")" + at + R"("})";
  }
  // Joins the items with commas. An empty list gives a valid answer with no stations, which
  // several tests need for the second request.
  static std::string stations(std::initializer_list<std::string> items, const char* source = "https://source.example/a") {
    std::string list;
    for (const auto& item : items) list += (list.empty() ? "" : ",") + item;
    return std::string(R"({"source": "s", "sourceUrl": ")") + source + R"(", "stations": [)" + list + "]}";
  }

  QTemporaryDir dir;
  int stores = 0;
  int changes = 0;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<VirtualTime> time;
  std::shared_ptr<testing::FakeHttpClient> client;
  std::unique_ptr<state::ProviderContainer> scope;
  std::unique_ptr<AirStationsController> controller;
};

TEST_F(AirStationsControllerTest, NothingAnywhereShowsNoCity) {
  start(WeatherLocation{"Tehran", 35.7, 51.4, "Asia/Tehran", std::nullopt, "IR"});
  script({"[]"});
  open();
  // The request is out but unanswered until virtual time moves, so the loading state can be seen
  // here.
  EXPECT_TRUE(controller->view().citiesLoading);
  time->advance(10ms);
  EXPECT_FALSE(controller->view().citiesLoading);
  EXPECT_TRUE(controller->view().recentCities.empty());
  EXPECT_FALSE(controller->view().shown);
  // With no city to show, the stations are never asked for: the list of cities is the single
  // request.
  EXPECT_EQ(client->requests.size(), 1u);
}

TEST_F(AirStationsControllerTest, WeatherPlaceInIranPicksAndRemembersItsCity) {
  // The place has a Latin name and the backend's city a Persian one, and the two must still be
  // matched.
  start(WeatherLocation{"Tehran", 35.7, 51.4, "Asia/Tehran", std::nullopt, "IR"});
  script({"[" + city("تهران", "تهران", "2024-01-10T11:00:00Z") + "]",
          stations({station("1", 35.7, 51.4, "2024-01-10T11:30:00Z")})});
  open();
  time->advance(10ms);
  ASSERT_TRUE(controller->view().shown);
  EXPECT_EQ(controller->view().city(), kStationsTehran);
  EXPECT_EQ(controller->view().recentStations.size(), 1u);
  EXPECT_EQ(controller->view().linkUrl, "https://source.example/a");
  // A city picked from the weather place is stored at once, unlike one that comes with the route.
  EXPECT_EQ(store->getStringList(kSelectedAirMapCityKey), (std::vector<std::string>{"تهران", "تهران"}));
}

TEST_F(AirStationsControllerTest, OutsideIranNoCityIsChosen) {
  // Coordinates and zone still point to Tehran. The country code alone differs from the test
  // above, so it is what stops the choice, while the city stays in the list.
  start(WeatherLocation{"Tehran", 35.7, 51.4, "Asia/Tehran", std::nullopt, "US"});
  script({"[" + city("تهران", "تهران", "2024-01-10T11:00:00Z") + "]"});
  open();
  time->advance(10ms);
  EXPECT_EQ(controller->view().recentCities.size(), 1u);
  EXPECT_FALSE(controller->view().shown);
}

TEST_F(AirStationsControllerTest, TheProvinceDecidesBetweenCitiesOfOneName) {
  // In the first row the province has a leading word and a double space, yet must match the plain
  // state name and pick the second city. In the second row it matches neither candidate, so no
  // city is shown rather than an arbitrary one of the two.
  for (const auto& [admin1, expected] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"استان  مرکزی", std::string("مرکزی")}, {"اصفهان", std::nullopt}}) {
    // A new start for each row also empties the store, otherwise the city remembered in the first
    // row would be shown in the second.
    start(WeatherLocation{"شازند", 34, 49.4, "Asia/Tehran", admin1, "IR"});
    script({"[" + city("شازند", "لرستان", "2024-01-10T11:00:00Z") + "," + city("شازند", "مرکزی", "2024-01-10T11:00:00Z") +
                "]",
            stations({})});
    open();
    time->advance(10ms);
    if (expected) {
      ASSERT_TRUE(controller->view().shown) << admin1;
      EXPECT_EQ(controller->view().shown->state, *expected);
    } else {
      EXPECT_FALSE(controller->view().shown) << admin1;
    }
  }
}

TEST_F(AirStationsControllerTest, ARememberedCityWithoutRecentReadingsIsStillAsked) {
  // The remembered city is absent from the answer below, and the one city listed there was seen 25
  // hours before the virtual now.
  ASSERT_TRUE(store->setStringList(kSelectedAirMapCityKey, {"قم", "قم"}));
  script({"[" + city("تهران", "تهران", "2024-01-09T11:00:00Z") + "]", stations({})});
  open();
  time->advance(10ms);
  ASSERT_TRUE(controller->view().shown);
  EXPECT_EQ(controller->view().shown->key, "قم|قم");
  // The city is rebuilt from the stored pair, so it has a key but a station count of zero.
  EXPECT_EQ(controller->view().shown->stations, 0);
  EXPECT_TRUE(controller->view().recentCities.empty()) << "a day-old city is not recent";
  // indexOf gives -1 when the text is missing, so this proves that the last request named a state
  // and was for stations.
  EXPECT_NE(client->requests.back().url.query().indexOf("state="), -1);
}

TEST_F(AirStationsControllerTest, ARouteCityIsNotRememberedUntilChosen) {
  script({"[]", stations({})});
  open(AirCity{"کرج", "البرز"});
  time->advance(10ms);
  EXPECT_EQ(controller->view().city(), (AirCity{"کرج", "البرز"}));
  // Opening by route leaves the store untouched. An explicit choose() is what writes it.
  EXPECT_EQ(store->getStringList(kSelectedAirMapCityKey), std::nullopt);
  controller->choose(kStationsTehran);
  EXPECT_EQ(store->getStringList(kSelectedAirMapCityKey), (std::vector<std::string>{"تهران", "تهران"}));
}

TEST_F(AirStationsControllerTest, ReadingsExpireAfterADayAndTheFutureIsHidden) {
  // The remembered city leads straight to its stations. Their three times sit around the limits:
  // 24 hours old to the millisecond after the first advance, one hour old, and 991 ms ahead of the
  // clock then.
  ASSERT_TRUE(store->setStringList(kSelectedAirMapCityKey, {"تهران", "تهران"}));
  script({"[" + city("تهران", "تهران", "2024-01-10T11:00:00Z") + "]",
          stations({station("old", 35.7, 51.4, "2024-01-09T12:00:00.010Z"),
                    station("new", 35.8, 51.5, "2024-01-10T11:00:00Z"),
                    station("future", 35.9, 51.6, "2024-01-10T12:00:01Z")})});
  open();
  time->advance(10ms);  // now 12:00:00.010: "old" is exactly 24 hours old
  ASSERT_EQ(controller->view().recentStations.size(), 2u);
  EXPECT_EQ(controller->view().recentStations[0].id, "old");
  // The first load does not count as a refresh.
  EXPECT_EQ(controller->refreshes(), 0);
  // One millisecond is far from the five-minute poll, so both the dropped row and the refresh must
  // come from a timer set to the moment the reading expires.
  time->advance(1ms);
  ASSERT_EQ(controller->view().recentStations.size(), 1u) << "dropped 1 ms later";
  EXPECT_EQ(controller->view().recentStations[0].id, "new");
  EXPECT_EQ(controller->refreshes(), 1) << "and the page on top refreshes";
}

TEST_F(AirStationsControllerTest, SourcesWithoutHttpsOpenTheMonitoringSite) {
  // A link is kept if it is https and has a host. Another scheme or an empty host falls back to
  // the monitoring page, and a kept link is returned unchanged, query included.
  EXPECT_EQ(airQualityLinkFor("http://source.example/a"), airQualityMonitoringUri());
  EXPECT_EQ(airQualityLinkFor("https:///nohost"), airQualityMonitoringUri());
  EXPECT_EQ(airQualityLinkFor("javascript:alert(1)"), airQualityMonitoringUri());
  EXPECT_EQ(airQualityLinkFor("https://source.example/a?b=1"), "https://source.example/a?b=1");
  // rfind with position 0 tests for a prefix, here that the fallback itself is https.
  EXPECT_EQ(airQualityMonitoringUri().rfind("https://", 0), 0u);
}

TEST_F(AirStationsControllerTest, PollsEveryFiveMinutesOnlyOnTopAndInTheForeground) {
  script({"[]"});
  open();
  // 300 seconds is exactly one polling interval, so the first poll falls due at the end of this
  // step.
  time->advance(300s);
  EXPECT_EQ(controller->refreshes(), 1);
  controller->setOnTop(false);
  time->advance(300s);
  EXPECT_EQ(controller->refreshes(), 1) << "another page is over it";
  // Coming back on top does not refresh by itself: the count is still 1 after the next step.
  // Coming back to the foreground does.
  controller->setOnTop(true);
  controller->setForeground(false);
  time->advance(300s);
  EXPECT_EQ(controller->refreshes(), 1) << "in the background";
  controller->setForeground(true);
  EXPECT_EQ(controller->refreshes(), 2) << "coming back refreshes once";
  // Closing the details refreshes at once, with no time passing in between.
  controller->stationDetailsClosed();
  EXPECT_EQ(controller->refreshes(), 3);
  // The count is taken before refresh() so that the comparison sees just the requests this call
  // causes.
  const auto asked = client->requests.size();
  controller->refresh();
  time->advance(1ms);
  EXPECT_GT(client->requests.size(), asked) << "the cities are asked again";
}

}  // namespace
}  // namespace orvanta::weather
