/*
 * Checks how JSON from the backend and from storage becomes weather data, daily points, air
 * quality values and places, and how the time stamps in it are read. The readers have three
 * outcomes: a value, nothing when the input holds nothing usable, and a WeatherFormatError when
 * certain fields have the wrong type. Most tests feed small documents through a tryFromJson
 * function and compare single fields or the outcome. The rest cover staleness, equality and the
 * cache key of a place, where exact limits and rounding matter.
 */
#include <chrono>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_format_error.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono;

// The text must be a valid instant, because the result is dereferenced without a check.
Instant at(const char* text) { return *parseIsoInstant(text); }

// The sample mixes good and odd items on purpose: a fetch time without a zone, two hourly items
// that are not objects and a daily date with only two parts. The reader has to keep the good items
// and drop the odd ones without failing the document.
Json forecast() {
  return Json::parse(R"({
    "provider": "p", "attribution": "Data: X",
    "fetchedAtUtc": "2025-01-01T10:00:00", "validUntilUtc": "2025-01-01T13:00:00Z",
    "current": {"condition": "clear", "temperatureC": 21.5, "isDay": true, "precipitationMm": 0},
    "hourly": [{"localTime": "13:00", "timeUtc": "2025-01-01T09:30:00Z", "temperatureC": 20}, 5, "x"],
    "daily": [{"date": "2025-01-01", "minC": 3, "maxC": 12, "sunriseLocal": "07:10"}, {"date": "2025-02"}]
  })");
}

TEST(WeatherDataReader, ReadsAFullDocument) {
  const Json doc = {{"isStale", false}, {"weather", forecast()},
                    {"airQuality", Json::array({{{"kind", "measured"}, {"measuredAtUtc", "2025-01-01T09:00:00Z"},
                                                 {"index", 57.9}, {"category", "moderate"}}})},
                    {"providers", Json::array({{{"provider", "a"}, {"kind", "weather"}, {"status", "ok"}}, 3})}};
  const auto data = WeatherData::tryFromJson(doc, at("2025-01-01T10:00:05Z"));
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->weather);
  const ForecastReport& w = *data->weather;
  EXPECT_EQ(w.attribution, "Data: X");
  // The sample gives this time without a "Z"; it is read as UTC.
  EXPECT_EQ(w.fetchedAtUtc, at("2025-01-01T10:00:00Z"));
  ASSERT_TRUE(w.current);
  EXPECT_EQ(w.current->condition, "clear");
  EXPECT_EQ(w.current->temperatureC, 21.5);
  EXPECT_EQ(w.current->isDay, true);
  EXPECT_FALSE(w.current->feelsLikeC);
  ASSERT_EQ(w.hourly.size(), 1u);  // items that are not objects are skipped
  // The hourly item has no condition, so the reader fills in "unknown" instead of leaving the
  // field empty.
  EXPECT_EQ(w.hourly[0].condition, "unknown");
  EXPECT_EQ(w.hourly[0].timeUtc, at("2025-01-01T09:30:00Z"));
  ASSERT_EQ(w.daily.size(), 1u);  // "2025-02" gives no point
  EXPECT_EQ(w.daily[0].date, at("2025-01-01T00:00:00Z"));
  ASSERT_EQ(data->airQuality.size(), 1u);
  EXPECT_TRUE(data->airQuality[0].measured);
  // 57.9 is cut to 57, not rounded to 58.
  EXPECT_EQ(data->airQuality[0].index, 57);
  EXPECT_EQ(data->receivedAt, at("2025-01-01T10:00:05Z"));
}

// The cases separate missing content from malformed content. A forecast or air quality entry
// without a usable time stamp is dropped, and a document left with neither gives none. The offset
// "+03:30" makes a stamp unusable here, even though it names a real instant. Once the time stamp
// is good, a wrong type in a text field, in a list or in the index is an error for the whole
// document, so `"index": "57"` does not pass as a number.
TEST(WeatherDataReader, NoneFormatErrorOrValueByTheRules) {
  // {document, expected: "none", "error" or "data"}
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "none"},
      {R"({"weather": null, "airQuality": []})", "none"},
      {R"({"weather": {"fetchedAtUtc": "2025-01-01T13:30:00+03:30", "validUntilUtc": "2025-01-01T14:00:00Z"}})",
       "none"},
      {R"({"airQuality": [{"measuredAtUtc": 5}]})", "none"},
      {R"({"airQuality": [{"measuredAtUtc": "2025-01-01T09:00:00Z"}]})", "data"},
      {R"({"airQuality": {"measuredAtUtc": "2025-01-01T09:00:00Z"}})", "error"},
      {R"({"airQuality": [{"measuredAtUtc": "2025-01-01T09:00:00Z", "index": "57"}]})", "error"},
      {R"({"airQuality": [{"measuredAtUtc": "2025-01-01T09:00:00Z", "category": 1}]})", "error"},
      {R"({"airQuality": [{"measuredAtUtc": "2025-01-01T09:00:00Z"}], "providers": {}})", "error"},
      {R"({"airQuality": [{"measuredAtUtc": "2025-01-01T09:00:00Z"}], "providers": [{"status": false}]})", "error"},
      {R"({"weather": {"fetchedAtUtc": "2025-01-01T10:00:00Z", "validUntilUtc": "2025-01-01T11:00:00Z",
           "current": {"condition": 5}}})", "error"},
      {R"({"weather": {"fetchedAtUtc": "2025-01-01T10:00:00Z", "validUntilUtc": "2025-01-01T11:00:00Z",
           "hourly": [{"isDay": "yes"}]}})", "error"},
      {R"({"weather": {"fetchedAtUtc": "2025-01-01T10:00:00Z", "validUntilUtc": "2025-01-01T11:00:00Z",
           "daily": "none"}})", "error"},
      {R"({"weather": {"fetchedAtUtc": "2025-01-01T10:00:00Z", "validUntilUtc": "2025-01-01T11:00:00Z",
           "attribution": 3}})", "error"},
      // "current" that is not an object is simply absent.
      {R"({"weather": {"fetchedAtUtc": "2025-01-01T10:00:00Z", "validUntilUtc": "2025-01-01T11:00:00Z",
           "current": 3}})", "data"},
  };
  for (const auto& [text, expected] : cases) {
    std::string outcome;
    try {
      outcome = WeatherData::tryFromJson(Json::parse(text), Instant{}) ? "data" : "none";
    } catch (const WeatherFormatError&) {
      // Only this type counts as "error". Another exception, such as a parse error from a mistyped
      // case, leaves the loop and fails the test.
      outcome = "error";
    }
    EXPECT_EQ(outcome, expected) << text;
  }
}

// Measured values are lenient where text fields are strict: "21" and true become absent values,
// and the integer 3 reads as 3.0. The flag is strict in another way, as the string "true" does not
// mark the data as stale.
TEST(WeatherDataReader, NumbersNeverFailAndIsStaleMustBeTrue) {
  const Json doc = Json::parse(R"({"isStale": "true", "weather": {
      "fetchedAtUtc": "2025-01-01T10:00:00Z", "validUntilUtc": "2025-01-01T11:00:00Z",
      "current": {"temperatureC": "21", "humidityPct": null, "windSpeedMs": 3, "uvIndex": true}}})");
  const auto data = WeatherData::tryFromJson(doc, Instant{});
  ASSERT_TRUE(data && data->weather && data->weather->current);
  EXPECT_FALSE(data->isStale);
  EXPECT_FALSE(data->weather->current->temperatureC);
  EXPECT_FALSE(data->weather->current->uvIndex);
  EXPECT_EQ(data->weather->current->windSpeedMs, 3.0);
}

TEST(WeatherDataReader, TimeStampsWithAndWithoutZone) {
  EXPECT_EQ(parseUtcStamp("2025-01-01T10:00:00"), parseUtcStamp("2025-01-01T10:00:00Z"));
  EXPECT_EQ(parseUtcStamp("2025-01-01T10:00:00.250"), at("2025-01-01T10:00:00Z") + milliseconds(250));
  EXPECT_EQ(parseUtcStamp("2025-01-01"), at("2025-01-01T00:00:00Z"));
  // An offset, month 13, 29 February in a year that is not a leap year, hour 24 and a doubled "Z"
  // are all refused rather than adjusted.
  for (const char* bad : {"2025-01-01T13:30:00+03:30", "2025-13-01T00:00:00", "2025-02-29T00:00:00",
                          "2025-01-01T24:00:00", "tomorrow", "", "2025-01-01T10:00:00ZZ"}) {
    EXPECT_FALSE(parseUtcStamp(bad)) << bad;
  }
  // Unlike parseUtcStamp, this parser accepts an offset and converts it: 13:30 at +03:30 is 10:00
  // UTC.
  EXPECT_EQ(parseIsoInstant("2025-01-01T13:30:00+03:30"), at("2025-01-01T10:00:00Z"));
  // Whole milliseconds are written with three decimals, so 8 ms gives .008. A finer part needs
  // six, so 250 µs gives .000250.
  EXPECT_EQ(formatIsoInstant(at("2025-03-04T05:06:07Z") + milliseconds(8)), "2025-03-04T05:06:07.008Z");
  EXPECT_EQ(formatIsoInstant(at("2025-03-04T05:06:07Z") + microseconds(250)), "2025-03-04T05:06:07.000250Z");
}

// Dates are counted on from the given year and month instead of being checked against the
// calendar. February 2025 has 28 days, so day 30 lands two days later on 2 March; month 13 is
// January of the next year, and day 0 is the last day of the month before. A leading plus sign and
// missing zeros are accepted.
TEST(WeatherDataReader, DailyDatesRollOverAndBadNumbersGiveNoPoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-02-30", "2025-03-02T00:00:00Z"}, {"2024-13-01", "2025-01-01T00:00:00Z"},
      {"2025-01-00", "2024-12-31T00:00:00Z"}, {"2025-00-15", "2024-12-15T00:00:00Z"},
      {"+2025-1-1", "2025-01-01T00:00:00Z"},
  };
  for (const auto& [date, expected] : cases) {
    const auto point = DailyPoint::tryFromJson({{"date", date}});
    ASSERT_TRUE(point) << date;
    EXPECT_EQ(point->date, at(expected)) << date;
  }
  // A date needs exactly three numeric parts. "2025--1-01" splits into four, and the twenty-digit
  // numbers and the year 300000 are too large to give a point.
  for (const char* bad : {"2025-02", "2025-02-01-01", "2025-x-01", "", "2025--1-01", "2025-+-1-01",
                          "99999999999999999999-01-01", "2025-01-99999999999999999999", "300000-01-01"}) {
    EXPECT_FALSE(DailyPoint::tryFromJson({{"date", bad}})) << bad;
  }
  EXPECT_FALSE(DailyPoint::tryFromJson(Json::object()));
  // A number in place of the date text gives no point; it does not throw.
  EXPECT_FALSE(DailyPoint::tryFromJson({{"date", 20250101}}));
}

TEST(WeatherDataReader, AirQualityIndexIsCutAndOutOfRangeIsAbsent) {
  // The time stamp is there because an entry without one is not read at all, and the result is
  // dereferenced at once.
  const auto read = [](Json index) {
    return AirQualityInfo::tryFromJson({{"measuredAtUtc", "2025-01-01T00:00:00Z"}, {"index", index}})->index;
  };
  EXPECT_EQ(read(57.9), 57);
  // The cut goes towards zero, so -3.7 becomes -3 and not -4.
  EXPECT_EQ(read(-3.7), -3);
  EXPECT_EQ(read(nullptr), std::nullopt);
  EXPECT_EQ(read(1e300), std::nullopt);
  // This is 2^64 - 1, which does not fit a signed 64-bit integer. The next case, 2^63 - 1, is the
  // largest that does and must come through exactly.
  EXPECT_EQ(read(Json::parse("18446744073709551615")), std::nullopt);
  EXPECT_EQ(read(Json::parse("9223372036854775807")), INT64_MAX);
  EXPECT_THROW(read(true), WeatherFormatError);
}

TEST(WeatherDataReader, StaleByFlagOrValidityOnly) {
  const Json withForecast = {{"weather", {{"fetchedAtUtc", "2025-01-01T10:00:00Z"}, {"validUntilUtc", "2025-01-01T11:00:00Z"}}}};
  const auto data = WeatherData::tryFromJson(withForecast, Instant{});
  // The end of validity still counts as fresh; one microsecond later the data is stale.
  EXPECT_FALSE(data->staleAt(at("2025-01-01T11:00:00Z")));
  EXPECT_TRUE(data->staleAt(at("2025-01-01T11:00:00Z") + microseconds(1)));

  Json airOnly = {{"airQuality", Json::array({{{"measuredAtUtc", "2020-01-01T00:00:00Z"}}})}};
  // Air quality has no end of validity, so even a ten-year-old measurement is not stale by age.
  // Only the flag set below makes it so.
  EXPECT_FALSE(WeatherData::tryFromJson(airOnly, Instant{})->staleAt(at("2030-01-01T00:00:00Z")));
  airOnly["isStale"] = true;
  EXPECT_TRUE(WeatherData::tryFromJson(airOnly, Instant{})->staleAt(Instant{}));
}

TEST(WeatherLocationJson, ReadsWritesAndRejects) {
  const auto tehran = WeatherLocation::defaultPlace();
  // The comparison is on the text, so the order of the keys counts as well as their values, and an
  // absent admin1 is written as null instead of being left out.
  EXPECT_EQ(tehran.toJson().dump(),
            R"({"name":"تهران","latitude":35.6944,"longitude":51.4215,"timeZone":"Asia/Tehran","admin1":null,"countryCode":"IR"})");
  EXPECT_EQ(WeatherLocation::tryFromJson(tehran.toJson()), tehran);

  const auto noZone = WeatherLocation::tryFromJson({{"name", "X"}, {"latitude", 1}, {"longitude", 2}});
  ASSERT_TRUE(noZone);
  EXPECT_EQ(noZone->timeZone, "Asia/Tehran");
  // A latitude beyond 90, a longitude beyond 180, an empty name, a number given as text and a
  // value that is not an object each give no place. A wrong type in the optional admin1 throws
  // instead, as checked after the loop.
  for (const char* bad : {R"({"name": "X", "latitude": 91, "longitude": 0})",
                          R"({"name": "", "latitude": 0, "longitude": 0})",
                          R"({"name": "X", "latitude": "1", "longitude": 0})",
                          R"({"name": "X", "latitude": 0, "longitude": -180.5})", R"([1])"}) {
    EXPECT_FALSE(WeatherLocation::tryFromJson(Json::parse(bad))) << bad;
  }
  EXPECT_THROW(WeatherLocation::tryFromJson(Json::parse(R"({"name": "X", "latitude": 0, "longitude": 0, "admin1": 4})")),
               WeatherFormatError);
}

TEST(WeatherLocationJson, EqualityIgnoresDescriptionAndCacheKeyRoundsLikeToFixed) {
  WeatherLocation a{"X", 35.6944, 51.4215, "Asia/Tehran", "Tehran", "IR"};
  WeatherLocation b = a;
  b.admin1 = "Other";
  b.countryCode.reset();
  EXPECT_EQ(a, b);
  // Places that compare equal must hash alike, or an unordered container could hold the same place
  // twice. A hash that took in admin1 or the country code would break this.
  EXPECT_EQ(std::hash<WeatherLocation>{}(a), std::hash<WeatherLocation>{}(b));
  EXPECT_NE(a, a.withName("Y"));
  WeatherLocation nan = a;
  nan.latitude = std::nan("");
  // Coordinates compare as floating-point numbers, so a place with a NaN latitude is not equal
  // even to itself.
  EXPECT_NE(nan, nan);

  // The key keeps two decimals, so 35.6901 and 35.6944 share "35.69" while 35.6951 moves on to
  // "35.70". Stored records are found by this text, so other rounding would lose them.
  EXPECT_EQ(a.cacheKey(), "35.69,51.42");
  const auto keyOf = [](double lat, double lon) { return WeatherLocation{"X", lat, lon, "UTC"}.cacheKey(); };
  EXPECT_EQ(keyOf(35.6901, 0), "35.69,0.00");
  EXPECT_EQ(keyOf(35.6951, 0), "35.70,0.00");
  // Exact binary ties go away from zero (printf would give 51.12 and -0.12).
  EXPECT_EQ(keyOf(51.125, -0.125), "51.13,-0.13");
  // A small negative value keeps its sign when it rounds to zero, so this key differs from
  // "0.00,0.00".
  EXPECT_EQ(keyOf(-0.001, 0), "-0.00,0.00");
}

}  // namespace
}  // namespace orvanta::weather
