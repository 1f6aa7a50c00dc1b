// The city picker's view-models over the real weather state, on virtual time
// with a scripted HTTP client, a scripted playback platform and a scripted
// device position: the search's debounce and stale answers, the one
// selection routine, the map tab's save and the region lists.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/map/map_test_support.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/fake_http_client.h"
#include "features/weather/picker_test_support.h"
#include "features/weather/presentation/city_map_tab_model.h"
#include "features/weather/presentation/city_picker_model.h"
#include "features/weather/presentation/city_region_model.h"
#include "features/weather/presentation/city_search_model.h"

namespace orvanta::weather {
namespace {

using namespace std::chrono_literals;
using testing::HttpStep;
using testing::kPickerCatalog;
using testing::ScriptedPolicy;



// Gives each test a scope in which storage, time, HTTP, backend address, catalogue, failure
// reports and the permission platform are replaced. The models are made inside the tests and bound
// to that scope, so they share state through its providers as they would in the program.
class CityPickerModelsTest : public ::testing::Test {
 protected:
  void SetUp() override { start(kPickerCatalog); }

  // A test may call this again for a second world. A null catalogue means an empty one, in which
  // no nearest city can be found. Clock, client, policy and scope are all replaced, so models
  // bound earlier do not see the new ones.
  void start(const char* catalog) {
    map_testing::guiApp();
    scope = nullptr;
    // The language is stored before the scope is built, so that texts such as "Selected place"
    // come out in English.
    store = KeyValueStore::load(dir.filePath("store.json"));
    (void)store->setString("settings.language", "en");
    time = std::make_shared<VirtualTime>(*parseIsoInstant("2025-01-01T10:00:00Z"));
    client = std::make_shared<testing::FakeHttpClient>(time);
    policy = std::make_shared<ScriptedPolicy>();
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        net::httpClientProvider.overrideWithValue(client),
        net::backendAddressProvider.overrideWithValue(net::BackendAddress::parse("https://backend.example")),
        locationCatalogSourceProvider.overrideWithValue(
            LocationCatalogSource::of(catalog ? LocationCatalog::parse(catalog) : LocationCatalog())),
        weatherFailureReporterProvider.overrideWithValue([](const WeatherFetchFailedReport&) {}),
        audioPolicyPlatformProvider.overrideWithValue(policy),
    });
  }

  // All places share the same coordinates and zone, so tests can tell them apart by name alone.
  // The body starts as one bracket, hence a size above 1 means that a comma is due.
  static QByteArray places(std::initializer_list<const char*> names) {
    QByteArray body = "[";
    for (const char* name : names) {
      if (body.size() > 1) body += ",";
      body += QByteArray(R"({"name": ")") + name + R"(", "latitude": 30, "longitude": 50, "timeZone": "Asia/Tehran"})";
    }
    return body + "]";
  }
  // Decoded in full so that tests can compare plain text. At least one request must have been
  // sent, because back() on an empty list is undefined.
  QString lastQuery() const { return client->requests.back().url.query(QUrl::FullyDecoded); }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<VirtualTime> time;
  std::shared_ptr<testing::FakeHttpClient> client;
  std::shared_ptr<ScriptedPolicy> policy;
  std::unique_ptr<state::ProviderContainer> scope;
};

TEST_F(CityPickerModelsTest, ThreeQuickKeystrokesSendOneSearchForTheWholeText) {
  CitySearchModel search;
  search.setLanguage("en");
  search.bind(*scope);
  // The answer takes 50 ms, which leaves a moment in which loading() can be seen as true.
  client->script.push_back(HttpStep::answer(200, places({"Shiraz"}), 50ms));
  for (const char* text : {"s", "sh", "shi"}) {
    search.edit(text);
    // 300 ms is shorter than the 400 ms debounce, so each keystroke restarts the wait. 900 ms have
    // passed after the loop and still nothing was sent.
    time->advance(300ms);
  }
  EXPECT_TRUE(client->requests.empty());
  time->advance(100ms);  // 400 ms after the last keystroke
  ASSERT_EQ(client->requests.size(), 1u);
  EXPECT_TRUE(lastQuery().contains("q=shi")) << lastQuery().toStdString();
  EXPECT_TRUE(lastQuery().contains("lang=en"));
  EXPECT_TRUE(search.loading());
  time->advance(50ms);
  EXPECT_FALSE(search.loading());
  ASSERT_EQ(search.results()->count(), 1);
  EXPECT_EQ(search.results()->place(0)["name"].toString(), "Shiraz");
}

TEST_F(CityPickerModelsTest, OnlyTheNewestAnswerIsListedAndEnterDoesNotStopThePendingSearch) {
  CitySearchModel search;
  search.bind(*scope);
  // Enter sends at once; the debounce still fires and sends again.
  client->script.push_back(HttpStep::answer(200, places({"Old"}), 600ms));
  // Answers are handed out in request order: the slow one goes to submit() and the fast one to the
  // debounced search that edit() started. The second is sent at 400 ms and answered at 410 ms,
  // while the first arrives at 600 ms.
  client->script.push_back(HttpStep::answer(200, places({"New"}), 10ms));
  search.edit("teh");
  search.submit("teh");
  EXPECT_EQ(client->requests.size(), 1u);
  time->advance(400ms);
  EXPECT_EQ(client->requests.size(), 2u);
  time->advance(10ms);
  ASSERT_EQ(search.results()->count(), 1);
  EXPECT_EQ(search.results()->place(0)["name"].toString(), "New");
  // The older answer arrives late and is dropped.
  time->advance(600ms);
  EXPECT_EQ(search.results()->place(0)["name"].toString(), "New");
  // The late answer must not leave the model loading either.
  EXPECT_FALSE(search.loading());
}

TEST_F(CityPickerModelsTest, ShortQueriesEmptyTheListAndFailuresKeepTheEarlierResults) {
  CitySearchModel search;
  search.bind(*scope);
  client->script.push_back(HttpStep::answer(200, places({"Tabriz", "Tabas"})));
  search.submit("tab");
  time->advance(1ms);
  ASSERT_EQ(search.results()->count(), 2);
  // A failed search sets failed() but leaves the two earlier places listed.
  client->script.push_back(HttpStep::answer(500));
  search.submit("taba");
  time->advance(1ms);
  EXPECT_TRUE(search.failed());
  EXPECT_EQ(search.results()->count(), 2);
  // One character after trimming: nothing is sent, the list empties and no
  // "No city found." shows; the failure stays until the next search.
  const auto sent = client->requests.size();
  search.edit(" t ");
  search.submit(" t ");
  // Longer than the 400 ms debounce, so a search wrongly scheduled by edit() would have gone out
  // by now.
  time->advance(500ms);
  EXPECT_EQ(client->requests.size(), sent);
  EXPECT_EQ(search.results()->count(), 0);
  // An empty list alone does not mean that nothing was found. That needs a search that was sent
  // and answered with no places, as the next step shows.
  EXPECT_FALSE(search.nothingFound());
  client->script.push_back(HttpStep::answer(200, "[]"));
  search.edit("qq");
  search.submit("qq");
  // submit() sends at once, and 1 ms is too short for the debounce of edit(), so the single
  // scripted answer is enough.
  time->advance(1ms);
  EXPECT_FALSE(search.failed());
  EXPECT_TRUE(search.nothingFound());
}

TEST_F(CityPickerModelsTest, ChoosingAPlaceMakesItCurrentAndLeaves) {
  CityPickerModel picker;
  picker.bind(*scope);
  // The picker emits leave only while it is on top, so this has to come before select().
  picker.setOnTop(true);
  QSignalSpy leave(&picker, &CityPickerModel::leave);
  QSignalSpy wanted(&picker, &CityPickerModel::permissionWanted);
  const WeatherLocation shiraz{"Shiraz", 29.61, 52.53, "Asia/Tehran", "Fars", "IR"};
  // select() returns true when it accepts the place. The current location, the recent list and the
  // weather request are then checked without advancing time.
  ASSERT_TRUE(picker.select(placeToVariant(shiraz, shiraz)));
  EXPECT_EQ(scope->read(weatherLocationProvider), shiraz);
  EXPECT_EQ(scope->read(recentLocationsProvider).front(), shiraz);
  ASSERT_EQ(picker.recent()->count(), 1);
  EXPECT_TRUE(picker.recent()->data(picker.recent()->index(0), PlaceListModel::CurrentRole).toBool());
  // The empty status map of this system never offers the set-up.
  EXPECT_EQ(wanted.count(), 0);
  ASSERT_EQ(leave.count(), 1);
  // The argument of leave tells whether the user agreed to the set-up. It is false here because
  // nothing was offered.
  EXPECT_FALSE(leave.at(0).at(0).toBool());
  EXPECT_FALSE(picker.busy());
  // The weather refresh for the new place went out.
  ASSERT_FALSE(client->requests.empty());
  EXPECT_TRUE(client->requests.back().url.toString().contains("weather"));
}

TEST_F(CityPickerModelsTest, AMissingPermissionOffersTheSetUpAndTheAnswerDecidesWhereToGo) {
  struct Case {
    QVariantMap status;
    bool throws;
    bool offered;
  };
  // A boolean false for notifications or battery leads to an offer. A false volume does not, nor
  // does the text "false", which is no boolean, nor an empty map. In the last row the platform
  // call fails, and the selection must still finish without an offer.
  const Case cases[] = {
      {{{"notifications", false}}, false, true},
      {{{"exact", true}, {"battery", false}}, false, true},
      {{{"notifications", true}, {"volume", false}, {"exact", "false"}}, false, false},
      {{}, false, false},
      {{{"notifications", false}}, true, false},
  };
  for (const Case& c : cases) {
    policy->answer = c.status;
    policy->fails = c.throws;
    // A new picker for each case, so that neither busy() nor the signal counts carry over.
    CityPickerModel picker;
    picker.bind(*scope);
    picker.setOnTop(true);
    QSignalSpy leave(&picker, &CityPickerModel::leave);
    QSignalSpy wanted(&picker, &CityPickerModel::permissionWanted);
    const WeatherLocation place{"Tabriz", 38.08, 46.29, "Asia/Tehran"};
    ASSERT_TRUE(picker.select(placeToVariant(place, place)));
    EXPECT_EQ(wanted.count(), c.offered ? 1 : 0);
    if (c.offered) {
      // While the dialog is open a second selection is a no-op.
      EXPECT_TRUE(picker.busy());
      EXPECT_FALSE(picker.select(placeToVariant(place, place)));
      EXPECT_EQ(leave.count(), 0);
      // Ends the selection that select() left open: it passes the user's answer on through leave
      // and clears busy(), so that another place can be chosen.
      picker.finishSelection(true);
      ASSERT_EQ(leave.count(), 1);
      EXPECT_TRUE(leave.at(0).at(0).toBool());
    } else {
      ASSERT_EQ(leave.count(), 1);
    }
    EXPECT_FALSE(picker.busy());
  }
}

TEST_F(CityPickerModelsTest, APickerNoLongerOnTopChoosesButDoesNotNavigate) {
  CityPickerModel picker;
  picker.bind(*scope);
  // setOnTop() is never called here, and a picker starts out not on top. The choice is still
  // stored and busy() cleared, but no leave is emitted, as it could close a page that now lies
  // above.
  QSignalSpy leave(&picker, &CityPickerModel::leave);
  const WeatherLocation place{"Qom", 34.64, 50.88, "Asia/Tehran"};
  ASSERT_TRUE(picker.select(placeToVariant(place, place)));
  EXPECT_EQ(scope->read(weatherLocationProvider), place);
  EXPECT_EQ(leave.count(), 0);
  EXPECT_FALSE(picker.busy());
}

TEST_F(CityPickerModelsTest, SavingAPointTakesItsZoneOrElseTheDevicesZone) {
  CityMapTabModel tab;
  tab.bind(*scope);
  QSignalSpy saved(&tab, &CityMapTabModel::saved);
  // save() returns false when it does not start: here with no point, and below with a name of
  // nothing but spaces.
  EXPECT_FALSE(tab.save());  // nothing picked
  // The last argument picks the default name: false gives "Selected place", and true, used further
  // down, gives "My place".
  tab.pick(36.2, 59.6, false);
  EXPECT_EQ(tab.name(), "Selected place");
  EXPECT_EQ(tab.coordinates(), "36.2000, 59.6000");
  tab.setName("   ");
  EXPECT_FALSE(tab.save());
  tab.setName("  Home ");
  client->script.push_back(HttpStep::answer(200, R"({"timeZone": "Asia/Tehran"})"));
  // A true result means just that the save has begun. The zone is looked up first, and saved is
  // emitted with the place once the answer is in.
  ASSERT_TRUE(tab.save());
  EXPECT_TRUE(tab.saving());
  time->advance(1ms);
  ASSERT_EQ(saved.count(), 1);
  QVariantMap place = saved.at(0).at(0).toMap();
  // The spaces around the typed name are trimmed.
  EXPECT_EQ(place["name"].toString(), "Home");
  EXPECT_EQ(place["timeZone"].toString(), "Asia/Tehran");
  // Passes both when admin1 is missing, which gives an invalid QVariant, and when it is present
  // but null.
  EXPECT_FALSE(place["admin1"].isValid() && !place["admin1"].isNull());
  EXPECT_FALSE(tab.saving());
  // The look-up fails and the catalogue has no city: the device's zone.
  start(nullptr);
  // A second model, because start() has built a new scope. The failing answer below has to go into
  // the new client for the same reason.
  CityMapTabModel far;
  far.bind(*scope);
  QSignalSpy farSaved(&far, &CityMapTabModel::saved);
  far.pick(-45, -120, true);
  EXPECT_EQ(far.name(), "My place");
  client->script.push_back(HttpStep::fail(net::HttpErrorKind::connection));
  ASSERT_TRUE(far.save());
  time->advance(1ms);
  ASSERT_EQ(farSaved.count(), 1);
  // Compared with the provider's own value, not a fixed name, because the zone depends on the
  // machine that runs the test.
  EXPECT_EQ(farSaved.at(0).at(0).toMap()["timeZone"].toString(),
            QString::fromStdString(scope->read(deviceTimeZoneProvider)));
}

TEST_F(CityPickerModelsTest, RegionsWithHeadingsAndARegionsCities) {
  CityRegionModel regions;
  regions.setLanguage("en");
  regions.bind(*scope);
  ASSERT_EQ(regions.status(), "data");
  auto* list = regions.regions();
  // The list is flat, with the headings carried by rows: row 0 is the first province and row 2 the
  // first country. The roles give text keys, not translated titles.
  ASSERT_EQ(list->count(), 4);  // two provinces, then Germany and Iraq
  EXPECT_EQ(list->data(list->index(0), RegionListModel::HeadingRole).toString(), "pickerProvinces");
  EXPECT_EQ(list->data(list->index(2), RegionListModel::HeadingRole).toString(), "pickerCountries");
  EXPECT_EQ(list->data(list->index(2), RegionListModel::CountryCodeRole).toString(), "de");
  // The filter matches inside a name, here the end of "Iraq". The one row left must carry the
  // heading of its group, though it was not the first country before.
  regions.setFilter("raq");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->data(list->index(0), RegionListModel::HeadingRole).toString(), "pickerCountries");
  // Row numbers refer to the filtered list, so region 0 is Iraq and not the first province.
  regions.open(list->region(0));
  EXPECT_TRUE(regions.regionOpen());
  EXPECT_EQ(regions.openTitle(), QString::fromUtf8("\U0001F1EE\U0001F1F6  Iraq"));
  // While a region is open the filter works on its cities: empty text lists Baghdad, and "zz"
  // below leaves none.
  regions.setFilter("");
  ASSERT_EQ(regions.cities()->count(), 1);
  EXPECT_EQ(regions.cities()->place(0)["name"].toString(), "Baghdad");
  regions.setFilter("zz");
  EXPECT_EQ(regions.cities()->count(), 0);
  regions.close();
  EXPECT_FALSE(regions.regionOpen());
}

}  // namespace
}  // namespace orvanta::weather
