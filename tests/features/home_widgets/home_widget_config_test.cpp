/*
 * Checks how a home widget's settings are read from JSON, written back and edited. Most cases go
 * through the local read helper into HomeWidgetConfig::fromJson and look at the few fields they
 * concern; the bad values tried here end in a clamp or a default rather than an exception. The
 * write cases feed toJson output back into fromJson, and the edit cases chain withValue and
 * resolveAirMapCity on unchanged base objects. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "features/home_widgets/domain/home_widget_config.h"

namespace {

using orvanta::HomeWidgetConfig;
using orvanta::HomeWidgetKind;
using orvanta::WidgetAirCity;
using Json = nlohmann::ordered_json;

// Json::parse throws on malformed text, so a typo in a test's JSON shows up as an exception
// instead of passing as a default config.
HomeWidgetConfig read(const char* text) { return HomeWidgetConfig::fromJson(Json::parse(text)); }

TEST(HomeWidgetKinds, KeysPalettesAndOrder) {
  EXPECT_EQ(orvanta::homeWidgetKindText(HomeWidgetKind::airSummary), "HomeWidgetKind.airSummary");
  EXPECT_EQ(orvanta::homeWidgetKindFromKey("glance"), HomeWidgetKind::glance);
  // Key lookup is case-sensitive and reports an unknown key as nullopt; falling back to a kind is
  // left to fromJson.
  EXPECT_EQ(orvanta::homeWidgetKindFromKey("Glance"), std::nullopt);
  // Indexed by homeWidgetKindIndex, not by loop position. The five names repeat in a cycle, so
  // index 5 is "emerald" again and index 11 is "midnight".
  const char* palettes[] = {"emerald", "midnight", "ocean", "plum", "sand", "emerald",
                            "midnight", "ocean",    "plum",  "sand", "emerald", "midnight"};
  for (HomeWidgetKind kind : orvanta::kHomeWidgetKinds) {
    EXPECT_EQ(orvanta::defaultPaletteOf(kind), palettes[orvanta::homeWidgetKindIndex(kind)]);
    EXPECT_EQ(orvanta::isAirQuality(kind), kind == HomeWidgetKind::airDaily || kind == HomeWidgetKind::airSummary);
    const HomeWidgetConfig defaults = HomeWidgetConfig::defaultsFor(kind);
    EXPECT_EQ(defaults.palette, palettes[orvanta::homeWidgetKindIndex(kind)]);
    // The daily kind shows its date in the body and not in the header; the other kinds have it the
    // other way round.
    EXPECT_EQ(defaults.headerDate, kind != HomeWidgetKind::daily);
    EXPECT_EQ(defaults.showDate, kind == HomeWidgetKind::daily);
  }
}

// Each case reads one object and checks the fields it is about.
TEST(HomeWidgetConfigRead, DefaultsClampsAndFallbacks) {
  const HomeWidgetConfig empty = read("{}");
  EXPECT_EQ(empty, HomeWidgetConfig{});
  EXPECT_EQ(empty.palette, "emerald");
  // A root that is not an object reads like an empty one.
  EXPECT_EQ(HomeWidgetConfig::fromJson(Json::array()), HomeWidgetConfig{});
  EXPECT_EQ(read(R"({"kind": "nope"})").kind, HomeWidgetKind::weather);
  EXPECT_EQ(read(R"({"kind": 3})").kind, HomeWidgetKind::weather);
  EXPECT_EQ(read(R"({"palette": "sand"})").palette, "sand");
  // "plum" is a palette name and not a kind, and "Sand" has the wrong case, so both fall back: the
  // kind to weather and the palette to that kind's "emerald".
  EXPECT_EQ(read(R"({"kind": "plum", "palette": "Sand"})").palette, "emerald");

  // fontScale also serves as the fallback for the two newer-looking scales: with 1.2 stored alone,
  // all three read as 1.2.
  const HomeWidgetConfig scaled = read(R"({"fontScale": 1.2})");
  EXPECT_DOUBLE_EQ(scaled.fontScale, 1.2);
  EXPECT_DOUBLE_EQ(scaled.dayNumberScale, 1.2);
  EXPECT_DOUBLE_EQ(scaled.prayerTimeScale, 1.2);
  // Null counts as missing and inherits 1.2 from fontScale, while a value of the wrong type does
  // not inherit and gives 1.0.
  const HomeWidgetConfig mixed = read(R"({"fontScale": 1.2, "dayNumberScale": "big", "prayerTimeScale": null})");
  EXPECT_DOUBLE_EQ(mixed.dayNumberScale, 1.0);
  EXPECT_DOUBLE_EQ(mixed.prayerTimeScale, 1.2);
  // Finite scales are clamped to 0.85 to 1.6, so 2.5 becomes 1.6 and 0.5 becomes 0.85.
  EXPECT_DOUBLE_EQ(read(R"({"fontScale": 2.5})").fontScale, 1.6);
  EXPECT_DOUBLE_EQ(read(R"({"fontScale": 0.5})").fontScale, 0.85);
  // JSON text cannot hold infinity or NaN, so the object is built directly. A value that is not
  // finite takes the default: infinity gives 1.0, not the upper edge 1.6.
  EXPECT_DOUBLE_EQ(HomeWidgetConfig::fromJson(Json{{"fontScale", INFINITY}}).fontScale, 1.0);
  EXPECT_DOUBLE_EQ(HomeWidgetConfig::fromJson(Json{{"opacity", NAN}}).opacity, 0.6);
  EXPECT_DOUBLE_EQ(read(R"({"opacity": -1})").opacity, 0.0);
  // Numeric strings are not converted; "0.3" leaves the default 0.6.
  EXPECT_DOUBLE_EQ(read(R"({"opacity": "0.3"})").opacity, 0.6);

  // A flag changes for a real JSON boolean only. "yes", 0 and null leave the defaults, which is
  // why feelsLike stays false while occasions and virtue stay true.
  const HomeWidgetConfig flags =
      read(R"({"feelsLike": "yes", "occasions": 0, "scorpio": false, "virtue": null, "clock": false})");
  EXPECT_FALSE(flags.feelsLike);
  EXPECT_TRUE(flags.occasions);
  EXPECT_FALSE(flags.scorpio);
  EXPECT_TRUE(flags.virtue);
  EXPECT_FALSE(flags.clock);
  EXPECT_TRUE(read(R"({"feelsLike": true})").feelsLike);
}

TEST(HomeWidgetConfigRead, RefreshRule) {
  // The value is rounded to a whole minute first and then has to be one of the permitted
  // intervals, or it becomes 60. So 14.6 rounds to 15 and is kept, while 29.49 rounds to 29 and 45
  // stays 45, and both become 60. Halves round away from zero: -0.4 gives 0, but -0.5 gives -1 and
  // therefore 60.
  const struct {
    const char* value;
    int minutes;
  } cases[] = {{"14.6", 15}, {"45", 60}, {"0", 0}, {"\"30\"", 60}, {"359.5", 360}, {"-0.4", 0},
               {"-0.5", 60}, {"1e300", 60}, {"null", 60}, {"120", 120}, {"29.49", 60}, {"180.0", 180}};
  for (const auto& c : cases) {
    EXPECT_EQ(HomeWidgetConfig::normalizeRefresh(Json::parse(c.value)), c.minutes) << c.value;
    EXPECT_EQ(HomeWidgetConfig::normalizeRefresh(Json(-INFINITY)), 60);
    // The same token is spliced in unquoted, so "30" stays a string here as well, and fromJson
    // must agree with normalizeRefresh.
    EXPECT_EQ(read((std::string(R"({"refreshMinutes": )") + c.value + "}").c_str()).refreshMinutes, c.minutes)
        << c.value;
  }
}

TEST(HomeWidgetConfigRead, DailyDateLayout) {
  // A daily object without dateLayoutMigrated follows an older layout: header on and body off is
  // turned into header off and body on, but both on is kept. With the flag set, the stored pair is
  // taken as it is, and values that are not booleans read as false. Other kinds skip the rule,
  // including "Daily", which falls back to weather.
  const struct {
    const char* json;
    bool headerDate;
    bool showDate;
  } cases[] = {
      {R"({"kind": "daily"})", false, true},
      {R"({"kind": "daily", "headerDate": true, "showDate": false})", false, true},
      {R"({"kind": "daily", "headerDate": true, "showDate": false, "dateLayoutMigrated": true})", true, false},
      {R"({"kind": "daily", "headerDate": false})", false, true},
      {R"({"kind": "daily", "showDate": true, "headerDate": true})", true, true},
      {R"({"kind": "daily", "headerDate": "x", "showDate": "y", "dateLayoutMigrated": true})", false, false},
      {R"({"kind": "weather", "headerDate": true, "showDate": false})", true, false},
      {R"({"kind": "weather"})", true, false},
      {R"({"kind": "Daily", "showDate": true})", true, true},
  };
  for (const auto& c : cases) {
    const HomeWidgetConfig config = read(c.json);
    EXPECT_EQ(config.headerDate, c.headerDate) << c.json;
    EXPECT_EQ(config.showDate, c.showDate) << c.json;
    // Reading marks the config as migrated even when the JSON lacked the flag, so a later write
    // and read keeps the layout.
    EXPECT_TRUE(config.dateLayoutMigrated) << c.json;
  }
}

TEST(HomeWidgetConfigRead, AirCityAndMapCity) {
  // Names are trimmed at both ends, including the newline. A valid own city with no useMapCity key
  // switches the map city off.
  const HomeWidgetConfig own = read(R"({"kind": "airDaily", "airCity": {"name": "  شیراز ", "state": "فارس\n"}})");
  EXPECT_EQ(own.airCity, (WidgetAirCity{"شیراز", "فارس"}));
  EXPECT_FALSE(own.useMapCity);

  // The limit is 80 characters, tried with ASCII. At 81 the city is rejected as a whole, not
  // shortened, and the widget follows the map city again.
  const std::string longName(81, 'a');
  const HomeWidgetConfig tooLong =
      read((R"({"kind": "airDaily", "airCity": {"name": ")" + longName + R"(", "state": "x"}})").c_str());
  EXPECT_EQ(tooLong.airCity, orvanta::defaultWidgetAirCity());
  EXPECT_TRUE(tooLong.useMapCity);
  const std::string longest(80, 'a');
  EXPECT_EQ(read((R"({"airCity": {"name": ")" + longest + R"(", "state": "x"}})").c_str()).airCity.name, longest);

  // Name and state must both be strings with something in them; if either fails, the default
  // replaces the pair, so a valid "a" is dropped along with the missing state.
  for (const char* bad : {R"({"airCity": {"name": "  ", "state": "x"}})", R"({"airCity": {"name": "a"}})",
                          R"({"airCity": {"name": 1, "state": "x"}})", R"({"airCity": "Shiraz"})"}) {
    EXPECT_EQ(read(bad).airCity, orvanta::defaultWidgetAirCity()) << bad;
  }
  // An explicit useMapCity wins over what the presence of airCity would imply, in both directions.
  EXPECT_FALSE(read(R"({"useMapCity": false})").useMapCity);
  EXPECT_TRUE(read(R"({"useMapCity": true, "airCity": {"name": "a", "state": "b"}})").useMapCity);
}

TEST(HomeWidgetConfigWrite, KeyOrderAndAirKeysOnlyForAirKinds) {
  // ordered_json keeps insertion order, so comparing the dumped text pins the order of the keys as
  // well as their values.
  const Json weather = HomeWidgetConfig::defaultsFor(HomeWidgetKind::weather).toJson();
  EXPECT_EQ(weather.dump(),
            R"({"kind":"weather","palette":"emerald","fontScale":1.0,"dayNumberScale":1.0,"prayerTimeScale":1.0,)"
            R"("opacity":0.6,"feelsLike":false,"occasions":true,"scorpio":true,"virtue":true,"clock":true,)"
            R"("hijriDate":true,"gregorianDate":true,"headerDate":true,"showDate":false,"dateLayoutMigrated":true,)"
            R"("refreshMinutes":60})");
  // With no kind given, this is a weather widget. Its city is read, but toJson leaves the air keys
  // out, so the second read finds neither and returns the defaults.
  const HomeWidgetConfig back =
      HomeWidgetConfig::fromJson(read(R"({"airCity": {"name": "a", "state": "b"}})").toJson());
  EXPECT_EQ(back.airCity, orvanta::defaultWidgetAirCity());
  EXPECT_TRUE(back.useMapCity);

  const Json air = read(R"({"kind": "airSummary", "airCity": {"name": "a", "state": "b"}})").toJson();
  EXPECT_EQ(air["airCity"].dump(), R"({"name":"a","state":"b"})");
  EXPECT_EQ(air["useMapCity"], false);
  // back() is the last value inserted, which places useMapCity at the end of the object.
  EXPECT_EQ(air.back(), false);
}

TEST(HomeWidgetConfigEdit, WithValueAndMapCity) {
  const HomeWidgetConfig base = HomeWidgetConfig::defaultsFor(HomeWidgetKind::daily);
  // Edits follow the same rules as reading: numbers are clamped, 45 minutes becomes 60 and an
  // unknown palette falls back to the kind's own.
  EXPECT_DOUBLE_EQ(base.withValue("opacity", 1.7).opacity, 1.0);
  EXPECT_DOUBLE_EQ(base.withValue("fontScale", 2.0).fontScale, 1.6);
  EXPECT_EQ(base.withValue("refreshMinutes", 45).refreshMinutes, 60);
  EXPECT_EQ(base.withValue("palette", "teal").palette, "emerald");
  // The written object is migrated: the legacy rule never applies again.
  const HomeWidgetConfig header = base.withValue("headerDate", true).withValue("showDate", false);
  EXPECT_TRUE(header.headerDate);
  EXPECT_FALSE(header.showDate);

  const WidgetAirCity map{"Tabriz", "East Azerbaijan"};
  const HomeWidgetConfig air = HomeWidgetConfig::defaultsFor(HomeWidgetKind::airSummary);
  // The map city is taken over when the kind is an air kind, useMapCity is on and a city is given.
  // The comparisons below drop one condition at a time and expect an unchanged config.
  const HomeWidgetConfig resolved = air.resolveAirMapCity(map);
  EXPECT_EQ(resolved.airCity, map);
  EXPECT_TRUE(resolved.useMapCity);
  EXPECT_EQ(air.resolveAirMapCity(std::nullopt), air);
  const HomeWidgetConfig ownCity = air.withValue("useMapCity", false);
  EXPECT_EQ(ownCity.resolveAirMapCity(map), ownCity);
  EXPECT_EQ(base.resolveAirMapCity(map), base);
}

}  // namespace
