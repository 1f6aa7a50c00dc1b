/*
 * Checks the wording, digits and chart data that AirQualityTexts derives from instants, AQI
 * values, station readings and statistics. Each test builds its own formatter, in English through
 * the helper or in Persian by the constructor, so no state passes from one test to the next. The
 * first test replays a table of instants read from a JSON fixture. The later ones use small
 * literal inputs whose expected strings are written out in full or searched for a telling
 * fragment.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/calendar/iso_dates.h"
#include "core/prayer/zoned_times.h"
#include "features/weather/application/air_quality_texts.h"
#include "features/weather/domain/iso_timestamp.h"

namespace orvanta::weather {
namespace {

using Json = nlohmann::ordered_json;

AirQualityTexts english() { return AirQualityTexts(AppLanguage::english, CalendarConverter()); }

// The reference table comes from Python's zoneinfo
// (tools/oracles/air_tehran_captions.py).
TEST(AirQualityTexts, TehranCaptionsFollowTheZoneDatabase) {
  std::ifstream file(ORVANTA_FIXTURES_DIR "/weather/air_tehran_captions.json");
  ASSERT_TRUE(file);
  const Json table = Json::parse(file);
  const AirQualityTexts texts = english();
  // Every mismatch is counted, but the short-circuit on failures++ < 5 prints the first five, so a
  // wrong zone rule does not flood the log with thousands of rows. The increment runs only for a
  // row that differs, which is why the final check for zero still covers the whole table.
  int failures = 0;
  // The table's size is pinned: rows lost from it must not pass unnoticed.
  ASSERT_EQ(table["rows"].size(), 6135u);
  for (const Json& row : table["rows"]) {
    const Instant at = *parseIsoInstant(row[0].get<std::string>());
    const std::string clock = texts.tehranClock(at);
    const std::string date = IsoDates::format(ZonedTimes::localDate(at, kAirQualityZone));
    if ((clock != row[1].get<std::string>() || date != row[2].get<std::string>()) && failures++ < 5) {
      ADD_FAILURE() << row.dump() << " gave " << clock << " " << date;
    }
  }
  EXPECT_EQ(failures, 0);
  // 03:30 UTC plus Tehran's offset of 3:30 is 07:00, and the Persian formatter must write it in
  // Persian digits.
  EXPECT_EQ(AirQualityTexts(AppLanguage::persian, CalendarConverter()).tehranClock(*parseIsoInstant("2024-01-10T03:30:00Z")),
            "۰۷:۰۰");
}

TEST(AirQualityTexts, BandsRangesAndIndexes) {
  const AirQualityTexts en = english();
  const AirQualityTexts fa(AppLanguage::persian, CalendarConverter());
  EXPECT_EQ(en.bandRange(AqiBand::good), "0\u201350");
  EXPECT_EQ(fa.bandRange(AqiBand::hazardous), "۳۰۱\u2013۵۰۰");
  EXPECT_EQ(en.bandLabel(std::nullopt), "No data");
  // bandLabel takes either a band or an optional index. 151 is the lowest index of the unhealthy
  // band, so an off-by-one at the border would show here.
  EXPECT_EQ(en.bandLabel(151), "Unhealthy");
  EXPECT_EQ(fa.bandLabel(AqiBand::unhealthyForSensitive), "ناسالم برای گروه\u200cهای حساس");
  EXPECT_EQ(en.index(std::nullopt), "\u2013");
  EXPECT_EQ(fa.index(87), "۸۷");
}

TEST(AirQualityTexts, StationCard) {
  StationReading station;
  station.aqi = 87;
  station.observedAt = *parseIsoInstant("2024-01-10T03:30:00Z");
  station.pollutant = "PM2.5";
  station.stale = true;
  const AirQualityTexts en = english();
  EXPECT_EQ(en.stationTitle(station), "AQI 87");
  // 10 January 2024 is 20 Dey 1402; the solar hijri day and year keep their digits.
  EXPECT_EQ(en.stationSubtitle(station).rfind("Last observation \u00B7 ", 0), 0u);
  EXPECT_NE(en.stationSubtitle(station).find("07:00 \u00B7 Stale data"), std::string::npos) << en.stationSubtitle(station);
  EXPECT_EQ(en.pollutantLine(station), "Dominant pollutant \u00B7 PM2.5");
  // Without a pollutant the whole line is absent, not a title with nothing after the dot.
  station.pollutant.reset();
  EXPECT_EQ(en.pollutantLine(station), std::nullopt);
  EXPECT_EQ(en.year(1403), "۱۴۰۳");
}

TEST(AirQualityTexts, HoursViewHasTwentyFourColumns) {
  AirStatistics stats;
  // Each entry is a value, an hour and a count of readings. "25" is no hour of the day and must be
  // dropped: if it were kept, its 9 would become the lowest value in place of 40.
  stats.hours = {{40, "08", 3}, {151, "17", 2}, {9, "25", 1}};
  stats.samples = 5;
  const AirHistoryView view = english().history(stats, true);
  ASSERT_FALSE(view.empty);
  ASSERT_EQ(view.points.size(), 24u);
  EXPECT_EQ(view.points[8].value, 40.0);
  EXPECT_EQ(view.points[17].value, 151.0);
  int noData = 0;
  for (const auto& p : view.points) noData += p.description.find("No data") != std::string::npos;
  // 24 columns less the two valid hours, 08 and 17, leaves 22 that say "No data".
  EXPECT_EQ(noData, 22);
  EXPECT_EQ(view.points[0].label, "00:00");
  // The highest value, 151, lifts the scale to 200, while the weeks test below keeps 100 for a
  // value below that.
  EXPECT_EQ(view.scaleTop, 200);
  EXPECT_EQ(view.scaleLabels, (std::vector<std::string>{"200", "100", "0"}));
  EXPECT_EQ(view.lowestLine, "Lowest \u00B7 08:00 \u00B7 40");
  EXPECT_EQ(view.highestLine, "Highest \u00B7 17:00 \u00B7 151");
  EXPECT_EQ(view.observationsLine, "Observations \u00B7 5");
  // No average was set in the statistics, so its line is empty.
  EXPECT_EQ(view.averageLine, "");
}

TEST(AirQualityTexts, WeeksViewFromDays) {
  AirStatistics stats;
  stats.average = 85.04;
  // Both days fall in one week, whose value is weighted by readings: (40 × 10 + 100 × 30) / 40 =
  // 85. A plain mean of the two days would give 70.
  stats.days = {{40, "2024-03-16", 10}, {100, "2024-03-17", 30}};
  const AirHistoryView view = english().history(stats, false);
  ASSERT_EQ(view.points.size(), 1u);
  EXPECT_EQ(view.points[0].value, 85.0);
  EXPECT_EQ(view.averageLine, "Average \u00B7 85");
  // 16 March 2024 is 26 Esfand 1402; the week ends on 2 Farvardin 1403.
  EXPECT_TRUE(view.points[0].caption.has_value());
  // The label is the day of the month on which the week starts in the solar hijri calendar.
  EXPECT_EQ(view.points[0].label, "26");
  EXPECT_NE(view.lowestLine.find(" to "), std::string::npos);
  EXPECT_NE(view.rangeLine.find(" \u00B7 Days with readings: 2"), std::string::npos) << view.rangeLine;
  EXPECT_EQ(view.scaleTop, 100);

  EXPECT_TRUE(english().history(AirStatistics{}, false).empty);
}

}  // namespace
}  // namespace orvanta::weather
