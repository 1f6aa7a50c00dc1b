/*
 * Checks how place names are ordered and how the place catalogue is read. Names are turned into
 * keys that fold spelling variants and follow the chosen language's alphabet; the catalogue uses
 * that order for its regions and cities. The catalogue tests parse one small JSON text with
 * deliberate gaps, then ask for regions, cities and the nearest time zone. The last test separates
 * faults that reject the whole asset from those that are passed over.
 */
#include <gtest/gtest.h>

#include "features/weather/domain/location_catalog.h"
#include "features/weather/domain/place_names.h"

namespace orvanta::weather {
namespace {

// Takes the list by value, so the caller's input stays unsorted for the failure message.
std::vector<std::string> sortedNames(std::vector<std::string> names, const char* language) {
  sortPlaceNames(names, language, [](const std::string& n) -> const std::string& { return n; });
  return names;
}

TEST(WeatherPlaceNameSort, PersianAndArabicFollowTheirAlphabets) {
  // {language, input, expected order}
  struct Case {
    const char* language;
    std::vector<std::string> input;
    std::vector<std::string> expected;
  };
  // The two languages order و and ه differently: Persian puts و first, Arabic ه. In both, digits
  // and Latin letters come after the alphabet's own letters.
  const Case cases[] = {
      {"fa", {"بم", "اراک", "آبادان"}, {"آبادان", "اراک", "بم"}},
      {"fa", {"هرات", "ورامین"}, {"ورامین", "هرات"}},
      {"fa", {"9دی", "Zanjan", "یزد"}, {"یزد", "9دی", "Zanjan"}},
      {"ar", {"الرياض", "أبها"}, {"أبها", "الرياض"}},
      {"ar", {"وهران", "هراة"}, {"هراة", "وهران"}},
      {"ar", {"1x", "ي"}, {"ي", "1x"}},
      {"en", {"berlin", "Athens", "Zurich", "Ålesund"}, {"athens", "berlin", "zurich", "ålesund"}},
  };
  for (const Case& c : cases) {
    auto expected = c.expected;
    if (std::string(c.language) == "en") {
      // English keys are the lower-case names; compare the keys' order.
      auto sorted = sortedNames(c.input, c.language);
      // Sorting keeps the original spelling, so the names are lowered afterwards to compare with
      // the table. "ålesund" comes last because å (U+00E5) is above z (U+007A).
      for (auto& s : sorted) s = lowerCase(s);
      EXPECT_EQ(sorted, expected);
      continue;
    }
    EXPECT_EQ(sortedNames(c.input, c.language), expected) << c.language << " " << c.input.front();
  }
}

TEST(WeatherPlaceNameSort, VariantsMarksAndJoinersFoldAway) {
  // Arabic kaf and Persian kaf look alike but are different characters; without folding, one city
  // could sort in two places.
  EXPECT_EQ(placeNameKey("كرمان", "fa"), placeNameKey("کرمان", "fa"));
  EXPECT_EQ(placeNameKey("علي", "fa"), placeNameKey("علی", "fa"));
  // The zero-width non-joiner is dropped from the key; the next two lines do the same for the
  // stretching stroke and a vowel mark.
  EXPECT_EQ(placeNameKey("مسجد\u200cسلیمان", "fa"), placeNameKey("مسجدسلیمان", "fa"));
  EXPECT_EQ(placeNameKey("مشــهد", "fa"), placeNameKey("مشهد", "fa"));
  EXPECT_EQ(placeNameKey("بَم", "fa"), placeNameKey("بم", "fa"));
  // Alef followed by a combining madda must equal the single character آ.
  EXPECT_EQ(placeNameKey("\u0627\u0653باد", "fa"), placeNameKey("آباد", "fa"));
  EXPECT_EQ(placeNameKey("ی", "ar"), placeNameKey("ي", "ar"));
  // آ is the first Persian letter: weight 65.
  EXPECT_EQ(placeNameKey("آ", "fa"), u"A");
  // 33 places after آ: 65 + 33 = 98.
  EXPECT_EQ(placeNameKey("ی", "fa"), std::u16string(1, static_cast<char16_t>(98)));
  // A character outside the alphabet is preceded by 0xFFFF, which puts it after the letters. The
  // emoji gets one marker for its surrogate pair, not one for each half.
  EXPECT_EQ(placeNameKey("x😀", "fa"), (std::u16string{0xFFFF, u'x', 0xFFFF, 0xD83D, 0xDE00}));
}

TEST(WeatherPlaceNameSort, LanguageTags) {
  // Only the part before "-" or "_" counts, in any case; languages other than Persian and Arabic
  // fall back to English.
  EXPECT_EQ(normalizePlaceLanguage("fa-IR"), "fa");
  EXPECT_EQ(normalizePlaceLanguage("AR_sa"), "ar");
  EXPECT_EQ(normalizePlaceLanguage("de"), "en");
  EXPECT_EQ(normalizePlaceLanguage(""), "en");
}

// The gaps are deliberate: a country and a region without cities, an entry that is no object, a
// lower-case country code, cities lacking a name or zone, and the same city twice.
constexpr const char* kCatalog = R"({
  "countries": [
    {"code": "IR", "names": {"en": "Iran", "fa": "ایران"}},
    {"code": "TR", "names": {"en": "Türkiye", "fa": "ترکیه"}},
    {"code": "AE", "names": {"en": "United Arab Emirates", "fa": "امارات"}},
    {"code": "ZZ", "names": {"en": "Nowhere"}},
    "skip me"
  ],
  "regions": [
    {"code": "THR", "names": {"fa": "تهران", "en": "Tehran"}},
    {"code": "ESF", "names": {"fa": "اصفهان", "en": "Isfahan"}},
    {"code": "EMPTY", "names": {"en": "Empty"}}
  ],
  "cities": [
    {"c": "ir", "a1": "THR", "lat": 35.6944, "lon": 51.4215, "tz": "Asia/Tehran", "names": {"fa": "تهران", "en": "Tehran"}},
    {"c": "IR", "a1": "ESF", "lat": 32.65, "lon": 51.67, "tz": "Asia/Tehran", "names": {"fa": "اصفهان"}},
    {"c": "IR", "a1": "ESF", "lat": 33.0, "lon": 51.0, "tz": "Asia/Tehran", "names": {"fa": "کاشان", "en": "Kashan"}},
    {"c": "TR", "lat": 41.01, "lon": 28.97, "tz": "Europe/Istanbul", "names": {"en": "Istanbul", "fa": "استانبول"}},
    {"c": "TR", "lat": 39.93, "lon": 32.85, "names": {}},
    {"c": "TR", "lat": 38.42, "lon": 27.14, "tz": "Europe/Istanbul", "names": {"ar": "إزمير", "de": "Izmir"}},
    {"c": "AE", "lat": 25.2, "lon": 55.27, "tz": "Asia/Dubai", "names": {"en": "Dubai"}},
    {"c": "AE", "lat": 25.2, "lon": 55.27, "tz": "Asia/Dubai", "names": {"en": "Dubai"}}
  ]
})";

TEST(WeatherLocationCatalog, RegionsAreProvincesThenCountriesWithCities) {
  const auto catalog = LocationCatalog::parse(kCatalog);
  const auto regions = catalog.regions("fa-IR");
  std::vector<std::string> names;
  for (const auto& r : regions) names.push_back(r.name);
  // Provinces come first, each group in Persian order. "Empty" has no Persian name, so its English
  // one sorts after the Persian letters. ZZ is left out for having no cities, and Iran because its
  // cities are reached through the provinces.
  EXPECT_EQ(names, (std::vector<std::string>{"اصفهان", "تهران", "Empty", "امارات", "ترکیه"}));
  EXPECT_TRUE(regions[0].isProvince);
  EXPECT_EQ(regions[0].countryCode, "IR");
  EXPECT_FALSE(regions[4].isProvince);
  EXPECT_EQ(regions[4].code, "TR");
  EXPECT_EQ((LocationRegion{"THR", true, "", "IR"}.flag()), "\U0001F1EE\U0001F1F7");
}

TEST(WeatherLocationCatalog, CitiesOfAProvinceOrCountry) {
  const auto catalog = LocationCatalog::parse(kCatalog);
  const auto esf = catalog.cities("ESF", "en");
  ASSERT_TRUE(esf);
  ASSERT_EQ(esf->size(), 2u);
  EXPECT_EQ((*esf)[0].name, "Kashan");
  EXPECT_EQ((*esf)[1].name, "اصفهان");  // no English name: the first entry
  EXPECT_EQ((*esf)[0].admin1, "Isfahan");
  EXPECT_EQ((*esf)[0].countryCode, "IR");

  const auto empty = catalog.cities("EMPTY", "en");
  // A known province without cities gives an empty list, while a code that cannot be listed gives
  // no value at all.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  // Iran itself is not listable, however its code is written; XX is unknown and ZZ has no cities.
  for (const char* code : {"IR", " ir ", "ir", "XX", "ZZ"}) EXPECT_FALSE(catalog.cities(code, "fa")) << code;

  // The code is trimmed and matched in any case.
  const auto turkey = catalog.cities(" tr", "fa");
  ASSERT_TRUE(turkey);
  ASSERT_EQ(turkey->size(), 3u);
  EXPECT_EQ((*turkey)[0].name, "إزمير");  // neither fa nor en: the first entry; إ sorts as ا
  EXPECT_EQ((*turkey)[1].name, "استانبول");
  EXPECT_EQ((*turkey)[2].name, "TR");     // empty names: the country code
  EXPECT_EQ((*turkey)[2].timeZone, "UTC");
  EXPECT_FALSE((*turkey)[0].admin1);
  EXPECT_EQ((*turkey)[0].countryCode, "TR");

  const auto dubai = catalog.cities("AE", "en");
  ASSERT_EQ(dubai->size(), 2u);  // identical names keep the asset's order
}

TEST(WeatherLocationCatalog, NearestTimeZone) {
  const auto catalog = LocationCatalog::parse(kCatalog);
  EXPECT_EQ(catalog.nearestTimeZone(41, 29), "Europe/Istanbul");
  EXPECT_EQ(catalog.nearestTimeZone(25, 55), "Asia/Dubai");
  EXPECT_EQ(catalog.nearestTimeZone(35.7, 51.4), "Asia/Tehran");
  // An empty list and a missing one both give no zone.
  EXPECT_EQ(LocationCatalog::parse(R"({"cities": []})").nearestTimeZone(0, 0), std::nullopt);
  EXPECT_EQ(LocationCatalog::parse(R"({})").nearestTimeZone(0, 0), std::nullopt);
}

TEST(WeatherLocationCatalog, BrokenAssetsFailTheLoad) {
  // A wrong root, a "cities" that is no list, a missing coordinate or a field of the wrong type
  // rejects the whole asset.
  for (const char* bad : {"[]", "not json", R"({"cities": {}})", R"({"cities": [{"c": "IR", "lat": 1}]})",
                          R"({"cities": [{"c": 1, "lat": 1, "lon": 2}]})",
                          R"({"cities": [{"lat": 1, "lon": 2, "tz": 5}]})",
                          R"({"regions": [{"code": 5}]})",
                          R"({"countries": [{"code": "X", "names": []}]})"}) {
    EXPECT_THROW(LocationCatalog::parse(bad), CatalogFormatError) << bad;
  }
  // Wrongly typed countries and regions count as empty, and a city entry that is no object is
  // skipped. The remaining city has only coordinates and still counts, which makes one.
  const auto lenient = LocationCatalog::parse(R"({"countries": 5, "regions": "x", "cities": [1, {"lat": 1, "lon": 2}]})");
  EXPECT_TRUE(lenient.regions("en").empty());
  EXPECT_EQ(lenient.cityCount(), 1u);
}

}  // namespace
}  // namespace orvanta::weather
