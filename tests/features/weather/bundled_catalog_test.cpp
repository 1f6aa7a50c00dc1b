/*
 * Checks the location catalogue shipped with the program as data: Iran's provinces, unique region
 * codes, and usable cities in three languages with known time zones and coordinates in range. It
 * loads the real catalogue, so a bad edit of the data fails here.
 */
#include <set>

#include <gtest/gtest.h>

#include "core/time/time_zones.h"
#include "features/weather/data/location_catalog_source.h"

namespace orvanta::weather {
namespace {

TEST(WeatherBundledCatalog, ListsIransProvincesAndValidZones) {
  const auto catalog = LocationCatalogSource::bundled()->load();
  const auto regions = catalog->regions("fa");
  const auto provinces = std::count_if(regions.begin(), regions.end(), [](const auto& r) { return r.isProvince; });
  EXPECT_EQ(provinces, 31);
  EXPECT_GT(regions.size(), 100u);  // and the countries with cities

  // The loop below looks up each city's zone by name, so the zone data is loaded before it.
  TimeZones::load();
  std::set<std::string> codes;
  for (const LocationRegion& region : regions) {
    // insert() reports false in second when the code is already in the set.
    EXPECT_TRUE(codes.insert(region.code).second) << "code listed twice: " << region.code;
    for (const char* language : {"fa", "ar", "en"}) {
      const auto cities = catalog->cities(region.code, language);
      // Stops the test here, because the loop below dereferences the list.
      ASSERT_TRUE(cities) << region.code;
      EXPECT_FALSE(cities->empty()) << region.code;
      for (const WeatherLocation& city : *cities) {
        EXPECT_FALSE(city.name.empty()) << region.code;
        EXPECT_NE(TimeZones::find(city.timeZone), nullptr) << city.name << " " << city.timeZone;
        EXPECT_TRUE(city.latitude >= -90 && city.latitude <= 90 && city.longitude >= -180 && city.longitude <= 180);
      }
    }
  }
  // Iran has no entry as a country. Its cities are reached through province codes such as IR-THR.
  EXPECT_FALSE(catalog->cities("IR", "fa"));
  // A point without a zone of its own takes that of the nearest city.
  EXPECT_EQ(catalog->nearestTimeZone(41.0, 29.0), "Europe/Istanbul");
  EXPECT_EQ(catalog->nearestTimeZone(35.7, 51.4), "Asia/Tehran");
  // Every Persian province name is a name of the province's own cities' admin1.
  const auto tehran = catalog->cities("IR-THR", "fa");
  ASSERT_TRUE(tehran);
  EXPECT_EQ(tehran->front().admin1, "تهران");
  EXPECT_EQ(tehran->front().countryCode, "IR");
}

}  // namespace
}  // namespace orvanta::weather
