/*
 * Checks the path from an air-quality response body to the values a history view shows. Text is
 * parsed to JSON, the readers turn it into typed records, and the history functions group, filter
 * and scale those records. Odd list entries and optional parts are tolerated, while a broken
 * required field fails the whole answer with AirQualityFormatError. Index bands and temperature
 * colours are checked beside them as plain lookups. The tests share no state, just two small
 * helpers, so they can run in any order.
 */
#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "features/weather/domain/air_quality.h"
#include "features/weather/domain/air_quality_history.h"
#include "features/weather/domain/aqi_band.h"
#include "features/weather/domain/forecast_colors.h"
#include "features/weather/domain/iso_timestamp.h"

namespace orvanta::weather {
namespace {

using Json = nlohmann::ordered_json;

// Uses the same entry point as the non-JSON test, so a malformed literal surfaces as
// AirQualityFormatError and not as an exception of the JSON library.
Json parse(std::string_view text) { return parseAirQualityJson(text); }

// Dereferences the parse result unchecked, so it is meant for literals known to be valid
// timestamps.
Instant at(const char* text) { return *parseIsoInstant(text); }

TEST(AirQualityReaders, CitiesSkipNonObjectsAndReadEveryField) {
  const auto cities = readAirCities(parse(R"([{"key": "tehran", "name": "تهران", "state": "تهران",
      "stations": 24, "observedAtUtc": "2024-01-10T03:30:00Z"}, 5])"));
  ASSERT_EQ(cities.size(), 1u);
  // The record takes the instant third, ahead of the state, which differs from the order of the
  // JSON keys. The bare 5 in the list is skipped without failing the call.
  EXPECT_EQ(cities[0], (AirCityEntry{"tehran", "تهران", at("2024-01-10T03:30:00Z"), "تهران", 24}));
}

TEST(AirQualityReaders, StationsKeepOrderAndReadStaleOnlyFromTheLiteralTrue) {
  // The entries vary one lenient point each: a whole-number latitude, a text entry to skip, a
  // "stale" given as text or as 1, and a pollutant that is absent or null.
  const auto list = readStationList(parse(R"({"source": "Monitoring", "sourceUrl": "https://a.example/x",
      "stations": [
        {"stationId": "s/1", "stationName": "Aqdasieh", "latitude": 35, "longitude": 51.48, "aqi": 87,
         "pollutant": "PM2.5", "observedAtUtc": "2024-01-10T03:30:00Z", "stale": true},
        "not a station",
        {"stationId": "2", "stationName": "Golbarg", "latitude": 35.7, "longitude": 51.5, "aqi": 12,
         "observedAtUtc": "2024-01-10T07:00:00+03:30", "stale": "true"},
        {"stationId": "3", "stationName": "Rey", "latitude": 35.6, "longitude": 51.4, "aqi": 40,
         "pollutant": null, "observedAtUtc": "2024-01-10T03:30:00", "stale": 1}]})"));
  EXPECT_EQ(list.source, "Monitoring");
  ASSERT_EQ(list.stations.size(), 3u);
  EXPECT_EQ(list.stations[0].id, "s/1");
  EXPECT_DOUBLE_EQ(list.stations[0].latitude, 35.0);
  EXPECT_EQ(list.stations[0].pollutant, "PM2.5");
  EXPECT_TRUE(list.stations[0].stale);
  EXPECT_FALSE(list.stations[1].stale);
  EXPECT_EQ(list.stations[1].pollutant, std::nullopt);
  // 07:00 at +03:30 is 03:30 in UTC, so the zone is applied and not dropped.
  EXPECT_EQ(list.stations[1].observedAt, at("2024-01-10T03:30:00Z"));
  EXPECT_FALSE(list.stations[2].stale);
  EXPECT_EQ(list.stations[2].observedAt, at("2024-01-10T03:30:00Z")) << "a text without a zone reads as UTC";
}

TEST(AirQualityReaders, SummaryReadingsMayBeNullOrMissing) {
  const auto summary = readCitySummary(parse(R"({"current": null,
      "today": {"aqi": 87, "observedAtUtc": "2024-01-10T03:30:00Z"}})"));
  // A null reading and an absent one both come out as nullopt, so a reader of the summary has one
  // case to handle.
  EXPECT_EQ(summary.current, std::nullopt);
  EXPECT_EQ(summary.yesterday, std::nullopt);
  ASSERT_TRUE(summary.today);
  EXPECT_EQ(summary.today->aqi, 87);
}

TEST(AirQualityReaders, StatisticsOptionalPartsAndYears) {
  const auto stats = readAirStatistics(parse(R"({"persianYear": 1403, "samples": 40, "average": null,
      "days": [{"period": "2024-03-16", "average": 40, "samples": 10}, 3],
      "hours": [], "weeks": null, "availableYears": [1402, "1401", 1400, 1399.0]})"));
  EXPECT_EQ(stats.weeks, std::nullopt);
  EXPECT_EQ(stats.average, std::nullopt);
  EXPECT_EQ(stats.samples, 40);
  ASSERT_EQ(stats.days.size(), 1u);
  // Years are kept only when they are JSON integers: the text "1401" and the fraction-typed 1399.0
  // are skipped, and the received order is preserved.
  EXPECT_EQ(stats.availableYears, (std::vector<std::int64_t>{1402, 1400}));

  const auto noYears = readAirStatistics(parse(R"({"persianYear": 1403, "samples": 0, "average": 12.5,
      "days": [], "hours": [], "weeks": [{"period": "2024-03-16", "average": 1, "samples": 1}]})"));
  // An absent list stays nullopt and does not become an empty list. airYearSteps depends on the
  // difference, as it counts year by year when there is no list.
  EXPECT_EQ(noYears.availableYears, std::nullopt);
  EXPECT_EQ(noYears.average, 12.5);
  ASSERT_TRUE(noYears.weeks);
  EXPECT_EQ(noYears.weeks->size(), 1u);
}

// Each row must fail the whole call.
TEST(AirQualityReaders, StrictFieldsRefuseTheAnswer) {
  // The reader text selects the function to call in the loop below. A name that matches none would
  // throw nothing and so fail its row.
  struct Case {
    const char* reader;
    const char* body;
  };
  // A fragment without braces, so that the bodies below can append their own "aqi" to an otherwise
  // valid station.
  const char* station = R"("stationId": "1", "stationName": "A", "latitude": 1, "longitude": 2,
      "observedAtUtc": "2024-01-10T03:30:00Z")";
  // Index 5.0 is a whole value but a floating-point JSON number, which an integer field refuses.
  const std::string withAqi = std::string(R"({"source": "s", "sourceUrl": "u", "stations": [{)") + station +
                              R"(, "aqi": 5.0}]})";
  // This is 2^64 − 1, beyond a signed 64-bit integer. It must be refused, since a plain conversion
  // would turn it into −1.
  const std::string hugeAqi = std::string(R"({"source": "s", "sourceUrl": "u", "stations": [{)") + station +
                              R"(, "aqi": 18446744073709551615}]})";
  const std::string textLat = R"({"source": "s", "sourceUrl": "u", "stations": [{"stationId": "1",
      "stationName": "A", "latitude": "1", "longitude": 2, "aqi": 1, "observedAtUtc": "2024-01-10T03:30:00Z"}]})";
  // Some rows point into the strings above, which must therefore outlive the table. Keep each body
  // valid JSON with a single defect: a parse error has the same type and would satisfy the row
  // before its reader ran.
  const Case cases[] = {
      {"cities", R"({"key": "x"})"},
      {"cities", R"([{"key": "x", "name": "a", "state": "b", "stations": 1.0, "observedAtUtc": "2024-01-10T03:30:00Z"}])"},
      {"cities", R"([{"key": "x", "name": "a", "state": "b", "stations": 1, "observedAtUtc": "yesterday"}])"},
      {"cities", R"([{"key": 7, "name": "a", "state": "b", "stations": 1, "observedAtUtc": "2024-01-10T03:30:00Z"}])"},
      {"stations", withAqi.c_str()},
      {"stations", hugeAqi.c_str()},
      {"stations", textLat.c_str()},
      {"stations", R"({"source": "s", "stations": []})"},
      {"stations", R"({"source": "s", "sourceUrl": "u", "stations": {}})"},
      {"summary", R"({"today": {"aqi": 87}})"},
      {"summary", R"({"today": 87})"},
      {"summary", R"([])"},
      {"statistics", R"({"samples": 1, "average": 1, "days": [], "hours": []})"},
      {"statistics", R"({"persianYear": 1403, "samples": 1, "average": 1, "days": []})"},
      {"statistics", R"({"persianYear": 1403, "samples": 1, "average": "1", "days": [], "hours": []})"},
      {"statistics", R"({"persianYear": 1403, "samples": 1, "days": [{"period": "2024-03-16", "samples": 1}], "hours": []})"},
      {"statistics", R"({"persianYear": 1403, "samples": 1, "days": [], "hours": [], "availableYears": [18446744073709551615]})"},
      {"statistics", R"({"persianYear": 1403, "samples": 1, "days": [], "hours": [], "availableYears": "1402"})"},
  };
  for (const Case& c : cases) {
    // A string_view makes the comparisons below go by content; comparing the raw pointers would
    // not.
    const std::string_view reader = c.reader;
    EXPECT_THROW(
        {
          const Json json = parse(c.body);
          if (reader == "cities") (void)readAirCities(json);
          if (reader == "stations") (void)readStationList(json);
          if (reader == "summary") (void)readCitySummary(json);
          if (reader == "statistics") (void)readAirStatistics(json);
        },
        AirQualityFormatError)
        << c.reader << ": " << c.body;
  }
}

TEST(AirQualityReaders, BodiesThatAreNotJsonAreFormatErrors) {
  // An HTML page, bytes that are not valid UTF-8 and an empty body all have to end in the one
  // error type that callers catch.
  for (std::string_view body : {std::string_view("<html>Bad gateway</html>"), std::string_view("\xff\xfe[]"),
                                std::string_view("")}) {
    EXPECT_THROW((void)parseAirQualityJson(body), AirQualityFormatError) << body;
  }
}

// The committed table of the EPA category breakpoints is the reference.
TEST(AqiBands, FollowTheEpaBreakpoints) {
  // The folder macro must be a string literal, because it is joined to the path at compile time.
  std::ifstream file(ORVANTA_FIXTURES_DIR "/weather/aqi_epa_breakpoints.json");
  ASSERT_TRUE(file) << "missing fixture";
  const Json table = Json::parse(file);
  for (const Json& category : table["categories"]) {
    const auto band = aqiBandNamed(category["band"].get<std::string>());
    ASSERT_TRUE(band) << category.dump();
    const int low = category["low"].get<int>();
    const int high = category["high"].get<int>();
    EXPECT_EQ(aqiBandRange(*band).lower, low);
    EXPECT_EQ(aqiBandRange(*band).upper, high);
    // Both ends belong to the band, so the loop includes high. Checking each index also exposes a
    // gap or an overlap between neighbouring bands.
    for (int index = low; index <= high; ++index) EXPECT_EQ(aqiBandForIndex(index), *band) << index;
  }
  // Values outside the table fall to the nearest end. The 64-bit extremes guard against narrowing:
  // INT64_MAX cut to 32 bits would be −1 and read as good.
  EXPECT_EQ(aqiBandForIndex(-5), AqiBand::good);
  EXPECT_EQ(aqiBandForIndex(600), AqiBand::hazardous);
  EXPECT_EQ(aqiBandForIndex(INT64_MIN), AqiBand::good);
  EXPECT_EQ(aqiBandForIndex(INT64_MAX), AqiBand::hazardous);
}

TEST(AirQualityHistory, WeeksRunFromSaturdayAndWeighAveragesByReadings) {
  // Each bucket is average, period, samples. The days are out of order on purpose, with the
  // earliest one fifth, while the weeks are expected in date order.
  const std::vector<StatisticsBucket> days = {
      {40, "2024-03-16", 10},   // Saturday
      {100, "2024-03-17", 30},  // Sunday
      {10, "2024-03-22", 0},    // Friday, no readings
      {55, "2024-03-23", 3},    // the next Saturday
      {70, "2024-03-15", 2},    // the Friday before
      {1, "2024-02-30", 5},     // not a day
      {1, "14", 5},             // an hour, not a day
  };
  const auto weeks = weeksFromDays(days);
  ASSERT_EQ(weeks.size(), 3u);
  // Friday 2024-03-15 belongs to the week that began on Saturday 2024-03-09, one day before the
  // next week starts.
  EXPECT_EQ(weeks[0], (StatisticsBucket{70, "2024-03-09", 2}));
  EXPECT_EQ(weeks[1].period, "2024-03-16");
  // (40 × 10 + 100 × 30) / 40 = 85, where an unweighted mean of the two days would give 70. The
  // Friday with 0 readings adds nothing.
  EXPECT_DOUBLE_EQ(weeks[1].average, 85.0);
  EXPECT_EQ(weeks[1].samples, 40);
  EXPECT_EQ(weeks[2], (StatisticsBucket{55, "2024-03-23", 3}));

  EXPECT_TRUE(weeksFromDays({{10, "2024-03-16", 0}}).empty()) << "a week without readings is dropped";
}

TEST(AirQualityHistory, AWeeksReadingsStayAtTheBoundsOfTheirTypeInsteadOfOverflowing) {
  const auto top = std::numeric_limits<std::int64_t>::max();
  const auto bottom = std::numeric_limits<std::int64_t>::min();
  // The exact total would be more than twice the type's maximum. The count stops at the maximum,
  // while the average remains 40 because every day has that value.
  const auto week = weeksFromDays({{40, "2024-03-16", top}, {40, "2024-03-17", 5}, {40, "2024-03-18", top}});
  ASSERT_EQ(week.size(), 1u);
  EXPECT_EQ(week[0].samples, top);
  EXPECT_DOUBLE_EQ(week[0].average, 40);
  // Negative counts that run past the lower bound must not wrap into a positive total; the week
  // yields no bucket.
  EXPECT_TRUE(weeksFromDays({{40, "2024-03-16", bottom}, {40, "2024-03-17", -5}}).empty());
}

TEST(AirQualityHistory, PeriodsOutOfFormIsSkippedByTheView) {
  AirStatistics stats;
  // Two digits from 00 to 23 are the accepted form, so "08" and "17" stay, while "24", "7" and
  // "ab" are left out.
  stats.hours = {{10, "08", 1}, {20, "17", 1}, {30, "24", 1}, {40, "7", 1}, {50, "ab", 1}};
  stats.days = {{40, "2024-03-16", 1}};
  // The flag picks the view: true shows hours, false shows weeks.
  EXPECT_EQ(viewBuckets(stats, true).size(), 2u);
  EXPECT_EQ(viewBuckets(stats, false).size(), 1u) << "weeks made from days when none were sent";
  // Weeks that were sent must carry a date as their period, so "week 12" is dropped.
  stats.weeks = std::vector<StatisticsBucket>{{1, "2024-03-16", 1}, {1, "week 12", 1}};
  ASSERT_EQ(viewBuckets(stats, false).size(), 1u);
  EXPECT_EQ(viewBuckets(stats, false)[0].period, "2024-03-16");
}

TEST(AirQualityHistory, YearSteps) {
  using Years = std::optional<std::vector<std::int64_t>>;
  struct Case {
    std::int64_t shown;
    Years years;
    std::int64_t current;
    // Loading withholds both steps only while there is no list of years; a list already held still
    // gives its steps.
    bool loading;
    AirYearSteps expected;
  };
  // Expected values are previous, then next. With a list, previous is the largest year below the
  // shown one, but 1398 is not offered from 1400: the rows stop at 1399. Next is the smallest
  // listed year above, as 1402 from 1401, or else the current year, as 1404 from 1403. Without a
  // list the steps are one year, between 1399 and the current year.
  const Case cases[] = {
      {1403, Years{{1403, 1401, 1400}}, 1404, false, {1401, 1404}},
      // The largest year below the shown one, whatever the order received.
      {1403, Years{{1400, 1401, 1403}}, 1404, false, {1401, 1404}},
      {1403, Years{{1400, 1401, 1403}}, 1403, false, {1401, std::nullopt}},
      {1400, Years{{1398, 1397}}, 1403, false, {std::nullopt, 1403}},
      {1401, Years{{1399, 1405, 1402}}, 1403, true, {1399, 1402}},
      {1403, std::nullopt, 1404, false, {1402, 1404}},
      {1399, std::nullopt, 1404, false, {std::nullopt, 1400}},
      {1404, std::nullopt, 1404, false, {1403, std::nullopt}},
      {1403, std::nullopt, 1404, true, {std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    const auto steps = airYearSteps(c.shown, c.years, c.current, c.loading);
    EXPECT_EQ(steps.previous, c.expected.previous) << "shown " << c.shown;
    EXPECT_EQ(steps.next, c.expected.next) << "shown " << c.shown;
  }
}

TEST(AirQualityHistory, ScaleTops) {
  // With no readings, or just zero and null ones, the scale still has a height of 50, so it cannot
  // collapse to zero.
  EXPECT_EQ(historyScaleTop({}), 50);
  EXPECT_EQ(historyScaleTop({0.0, std::nullopt}), 50);
  EXPECT_EQ(historyScaleTop({37.0}), 50);
  EXPECT_EQ(historyScaleTop({151.0, 20.0}), 200);
  // A reading that equals a top keeps it: 200 stays at 200, while 151 is raised to it.
  EXPECT_EQ(historyScaleTop({200.0}), 200);
}

TEST(ForecastColors, TemperatureStopsAndBlends) {
  // Temperatures beyond the end stops, such as −12 and 47, take the colour of the nearest stop and
  // are not extrapolated.
  EXPECT_EQ(forecastColorForTemperature(-12), 0xFF3D8BD9u);
  EXPECT_EQ(forecastColorForTemperature(0), 0xFF3D8BD9u);
  EXPECT_EQ(forecastColorForTemperature(15), 0xFF2BA38Bu);
  EXPECT_EQ(forecastColorForTemperature(28), 0xFFE0A100u);
  EXPECT_EQ(forecastColorForTemperature(40), 0xFFE5532Du);
  EXPECT_EQ(forecastColorForTemperature(47), 0xFFE5532Du);
  // Inside each segment every channel moves by the segment's fraction, and
  // each segment blends its own two stops: one third, half and two thirds of
  // the way (halves round up, e.g. 133.5 → 134).
  const std::pair<double, std::uint32_t> inside[] = {
      {5, 0xFF3793BFu},  {7.5, 0xFF3497B2u},  {10, 0xFF319BA5u},  // 0xFF3D8BD9 → 0xFF2BA38B
      {19, 0xFF63A260u}, {21.5, 0xFF86A246u}, {25, 0xFFB6A120u},  // 0xFF2BA38B → 0xFFE0A100
      {31, 0xFFE18E0Bu}, {34, 0xFFE37A17u},   {37, 0xFFE46722u},  // 0xFFE0A100 → 0xFFE5532D
  };
  // The fraction comes from the width of the segment: 19 lies 4/13 of the way from 15 to 28, so
  // red goes from 43 towards 224 and reaches 98.7, rounded to 99, or 0x63.
  for (const auto& [celsius, colour] : inside) {
    EXPECT_EQ(forecastColorForTemperature(celsius), colour) << celsius << " °C";
  }
}

}  // namespace
}  // namespace orvanta::weather
