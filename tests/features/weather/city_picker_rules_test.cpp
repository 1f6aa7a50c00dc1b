/*
 * Pins the pure rules behind the city picker: filtering regions and cities by typed text, the line
 * under a place, the match with the current place, the map's first camera and the default name
 * after a pick. The cases pass literal values to free functions and compare the results, so they
 * share no state and can run in any order. Most expectations sit on an edge, such as blank
 * filters, missing fields or coordinates right at a bound.
 */
#include "features/weather/domain/city_picker_rules.h"

#include <gtest/gtest.h>

namespace orvanta::weather {
namespace {

LocationRegion province(std::string code, std::string name) { return {std::move(code), true, std::move(name), "IR"}; }
// The code is copied, not moved: the braces evaluate left to right and the last field reads it
// again.
LocationRegion country(std::string code, std::string name) { return {code, false, std::move(name), code}; }

std::vector<std::string> names(const FilteredRegions& shown) {
  std::vector<std::string> out;
  for (const auto& r : shown.kept) out.push_back(r.name);
  return out;
}

TEST(CityPickerRules, TheRegionFilterAndItsHeadings) {
  const std::vector<LocationRegion> regions{province("IR-THR", "Tehran"), province("IR-FRS", "Fars"),
                                            country("IQ", "Iraq"), country("IE", "Ireland"), country("DE", "Germany")};
  struct Case {
    const char* filter;
    std::vector<std::string> kept;
    // An index into the kept rows, not into the input: "land" keeps only Ireland, fourth in the
    // input, and expects 0.
    std::optional<std::size_t> firstCountry;
  };
  const Case cases[] = {
      // Every province's code "IR" holds "ir"; of the countries, the names that do.
      {"ir", {"Tehran", "Fars", "Iraq", "Ireland"}, 2},
      {"  IR ", {"Tehran", "Fars", "Iraq", "Ireland"}, 2},
      {"", {"Tehran", "Fars", "Iraq", "Ireland", "Germany"}, 2},
      // Only countries: "Countries" stands above row 0.
      {"land", {"Ireland"}, 0},
      {"de", {"Germany"}, 0},
      // Only provinces: no "Countries".
      {"teh", {"Tehran"}, std::nullopt},
      {"zz", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto shown = filterRegions(regions, c.filter);
    EXPECT_EQ(names(shown), c.kept) << c.filter;
    EXPECT_EQ(shown.firstCountry, c.firstCountry) << c.filter;
  }
}

TEST(CityPickerRules, CitiesMatchByNameInAnyCase) {
  const std::vector<WeatherLocation> cities{{"Shiraz", 29.6, 52.5, "Asia/Tehran"},
                                            {"شیراز", 29.6, 52.5, "Asia/Tehran"},
                                            {"Kazerun", 29.6, 51.6, "Asia/Tehran"}};
  EXPECT_EQ(filterCities(cities, "SHI").size(), 1u);
  // Names are matched as written, with no transliteration: the Persian text finds the Persian
  // entry but not the Latin "Shiraz".
  EXPECT_EQ(filterCities(cities, "شیر").size(), 1u);
  // A filter of blanks alone is trimmed to nothing and so keeps all three.
  EXPECT_EQ(filterCities(cities, " ").size(), 3u);
  EXPECT_TRUE(filterCities(cities, "xyz").empty());
}

TEST(CityPickerRules, SubtitlesAndTheCurrentPlace) {
  WeatherLocation place{"Shiraz", 29.6100, 52.5311, "Asia/Tehran", "Fars", "IR"};
  // U+060C is the Arabic comma. It stands only between two present parts: an empty region or a
  // missing country code drops it too.
  EXPECT_EQ(placeSubtitle(place), "Fars\u060C IR");
  place.admin1 = "";
  EXPECT_EQ(placeSubtitle(place), "IR");
  place.countryCode.reset();
  EXPECT_EQ(placeSubtitle(place), "");
  // The same two-decimal cell counts as the current place.
  const WeatherLocation current{"Elsewhere", 29.6149, 52.5349, "UTC"};
  // 29.6100 and 29.6149 both give 29.61, and 52.5311 and 52.5349 both give 52.53; the differing
  // names and zones play no part.
  EXPECT_TRUE(isCurrentPlace(place, current));
  EXPECT_FALSE(isCurrentPlace(place, {"Far", 29.6251, 52.53, "UTC"}));
}

TEST(CityPickerRules, TheMapTabsFirstCamera) {
  const WeatherLocation tehran{"Tehran", 35.6944, 51.4215, "Asia/Tehran"};
  const WeatherLocation istanbul{"Istanbul", 41.0, 28.97, "Europe/Istanbul"};
  // With the flag true, a place outside the box gives way to a fixed camera: Istanbul's longitude
  // 28.97 is below 44.02303. With it false, the same place is kept.
  EXPECT_EQ(pickerInitialCamera(true, istanbul), (PickerCamera{32.4279, 53.688, 5}));
  EXPECT_EQ(pickerInitialCamera(true, tehran), (PickerCamera{35.6944, 51.4215, 9}));
  EXPECT_EQ(pickerInitialCamera(false, istanbul), (PickerCamera{41.0, 28.97, 9}));
  // The box's bounds are inside.
  EXPECT_TRUE(insideIranBox(24.03947, 44.02303));
  EXPECT_TRUE(insideIranBox(39.79045, 63.35413));
  EXPECT_FALSE(insideIranBox(24.03946, 50));
  // NaN compares false with everything, so the check has to ask for being inside, not for being
  // outside.
  EXPECT_FALSE(insideIranBox(NAN, 50));
}

TEST(CityPickerRules, TheDefaultNameFollowsTheKindOfPickUnlessTheUserNamedThePlace) {
  const char* mine = "My place";
  const char* selected = "Selected place";
  // The first tap fills the empty field.
  EXPECT_EQ(nameAfterPick("", false, false, mine, selected), selected);
  // A default follows the newest pick.
  EXPECT_EQ(nameAfterPick(selected, false, true, mine, selected), mine);
  // The second argument tells the kind of the earlier pick, the third that of the new one.
  EXPECT_EQ(nameAfterPick(mine, true, false, mine, selected), selected);
  // A typed name stays; a typed name equal to the current default is a default.
  EXPECT_EQ(nameAfterPick("Home", false, true, mine, selected), std::nullopt);
  // The earlier pick was not the user's own position, so its default was "Selected place"; "My
  // place" therefore counts as typed and stays.
  EXPECT_EQ(nameAfterPick(mine, false, false, mine, selected), std::nullopt);
  EXPECT_EQ(nameAfterPick(selected, false, false, mine, selected), selected);
}

}  // namespace
}  // namespace orvanta::weather
