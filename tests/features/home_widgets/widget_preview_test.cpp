// The previews' pure parts: sample weather, derived card values, the
// forecast chart's geometry and inks, the air-quality bars and the page
// rules of the gallery and the configuration page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/time/time_zones.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/presentation/air_widget_preview.h"
#include "features/home_widgets/presentation/widget_demo_data.h"
#include "features/home_widgets/presentation/widget_forecast_chart.h"
#include "features/home_widgets/presentation/widget_page_rules.h"
#include "features/home_widgets/presentation/widget_preview_content.h"

namespace {

using namespace std::chrono_literals;
using namespace orvanta;
using Json = nlohmann::ordered_json;

// Loads the zone data once, before the suite's first test, so that the Tehran clock and date
// checks can resolve zone names.
class PreviewZones : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TimeZones::load(); }
};

// 2025-03-10 18:10 UTC is 21:40 in Tehran (UTC+3:30).
const Instant kEvening = Instant(IsoDates::of(2025, 3, 10)) + 18h + 10min;

// Gives the whole milliseconds since the epoch that the "at" entries hold; floor rounds down for
// instants before 1970 too.
std::int64_t millis(Instant instant) {
  return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

// Builds one prayer entry in the snapshot's JSON shape. The short name is the label's first three
// bytes, so labels passed here should be ASCII; a multi-byte letter could be cut in half.
Json prayer(const char* key, const char* label, std::optional<std::int64_t> at) {
  Json entry = Json::object();
  entry["key"] = key;
  entry["label"] = label;
  entry["short"] = std::string(label).substr(0, 3);
  entry["time"] = "t";
  // A prayer without an instant keeps its "at" key with a null value instead of losing the key.
  entry["at"] = at ? Json(*at) : Json(nullptr);
  return entry;
}

// A snapshot of two days with the prayers at the given minutes after now
// (negative: past), today first.
Json snapshotWith(Instant now, std::vector<std::pair<const char*, int>> today,
                  std::vector<std::pair<const char*, int>> tomorrow = {}) {
  const auto day = [&](const std::vector<std::pair<const char*, int>>& prayers) {
    Json entry = Json::object();
    entry["title"] = "Monday";
    entry["prayers"] = Json::array();
    for (const auto& [key, minutes] : prayers) {
      // The key doubles as the label, which is why the captions checked below read "until isha" in
      // lower case.
      entry["prayers"].push_back(prayer(key, key, millis(now + std::chrono::minutes(minutes))));
    }
    return entry;
  };
  Json snapshot = Json::object();
  snapshot["location"] = "Tehran";
  snapshot["zone"] = "Asia/Tehran";
  // Tomorrow's entry is present even when its prayer list is empty, so the snapshot has two days
  // in every test that uses this helper.
  snapshot["days"] = Json::array({day(today), day(tomorrow)});
  return snapshot;
}

WidgetPreviewContent derive(const HomeWidgetConfig& config, const Json& data, Instant now,
                            AppLanguage language = AppLanguage::english) {
  return WidgetPreviewContent::derive(config, data, WidgetLabels(language), now);
}

// Sets virtue explicitly, so the expectations don't hang on the default of the prayers kind.
HomeWidgetConfig prayersConfig(bool virtue = true) {
  HomeWidgetConfig config = HomeWidgetConfig::defaultsFor(HomeWidgetKind::prayers);
  config.virtue = virtue;
  return config;
}

// -- Sample weather ----------------------------------------------------------

TEST_F(PreviewZones, DemoDataWithoutASnapshotHasOnlyItsOwnEntries) {
  const Json data = WidgetDemoData::snapshot(nullptr, AppLanguage::english, kEvening, CalendarSystem::gregorian,
                                             CalendarConverter());
  std::vector<std::string> keys;
  for (const auto& [key, value] : data.items()) keys.push_back(key);
  // ordered_json keeps insertion order, so this comparison pins the order of the entries as well
  // as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"language", "labels", "weather"}));
  EXPECT_EQ(data["labels"]["appName"], "Orvanta");
  // Today is taken in Tehran; Tuesday 11 March would be wrong at 21:40.
  EXPECT_EQ(data["weather"]["daily"][0]["date"], "2025-03-10");
  EXPECT_EQ(data["weather"]["daily"].size(), 7u);
  EXPECT_EQ(data["weather"]["hours"].size(), 12u);
  EXPECT_FALSE(data["weather"].contains("source"));
}

TEST_F(PreviewZones, DemoDataReplacesRealWeatherAndLeavesTheSnapshotAlone) {
  Json snapshot = Json::object();
  snapshot["zone"] = "Asia/Tehran";
  snapshot["days"] = Json::array({Json::object({{"title", "real day"}})});
  snapshot["weather"] = Json::object({{"actual", "31°"}, {"source", "real"}});
  const Json data = WidgetDemoData::snapshot(&snapshot, AppLanguage::english, kEvening, CalendarSystem::gregorian,
                                             CalendarConverter());
  // The sample replaces the snapshot's 31° while the "days" entry passes through untouched.
  EXPECT_EQ(data["weather"]["actual"], "14°");
  EXPECT_EQ(data["weather"]["feels"], "12°");
  // The current conditions are marked as night at this instant, although the first sample hour,
  // which starts at the same instant, is marked as day.
  EXPECT_EQ(data["weather"]["isDay"], false);
  EXPECT_EQ(data["days"][0]["title"], "real day");
  // The snapshot goes in by pointer, so the caller's own object must still hold the real weather
  // afterwards.
  EXPECT_EQ(snapshot["weather"]["actual"], "31°");
  EXPECT_EQ(snapshot["weather"]["source"], "real");
}

TEST_F(PreviewZones, DemoHoursRunFromTheZonesHourAndTheFirstEightAreDay) {
  const Json data = WidgetDemoData::snapshot(nullptr, AppLanguage::english, kEvening, CalendarSystem::gregorian,
                                             CalendarConverter());
  const Json& hours = data["weather"]["hours"];
  const std::vector<std::string> expected{"21", "22", "23", "00", "01", "02", "03", "04", "05", "06", "07", "08"};
  for (std::size_t i = 0; i < 12; ++i) {
    // The label drops the minutes: entry 3 is 21:40 plus three hours, so it reads "00" while its
    // instant is 00:40 in Tehran.
    EXPECT_EQ(hours[i]["time"], expected[i]) << i;
    // The flag goes by position and not by the hour shown, so the entries labelled "00" to "04"
    // count as day.
    EXPECT_EQ(hours[i]["isDay"], i < 8) << i;
    // Not aligned to the hour.
    EXPECT_EQ(hours[i]["at"], millis(kEvening + std::chrono::hours(i))) << i;
  }
  // The label is ready-made text for display, while "rain" stays a plain number that a chart can
  // scale.
  EXPECT_EQ(hours[3]["rainLabel"], "30%");
  EXPECT_EQ(hours[3]["rain"], 30);
  EXPECT_EQ(hours[7]["rain"], 2);  // the probabilities repeat every seven hours
}

TEST_F(PreviewZones, DemoNumbersUseTheLanguagesDigitsAndDayNumbersThePrimaryCalendar) {
  const Json fa = WidgetDemoData::snapshot(nullptr, AppLanguage::persian, kEvening, CalendarSystem::persian,
                                           CalendarConverter());
  EXPECT_EQ(fa["weather"]["actual"], "۱۴°");
  // The Persian label takes the Persian percent sign along with the digits, so an ASCII sign would
  // not match.
  EXPECT_EQ(fa["weather"]["hours"][3]["rainLabel"], "۳۰٪");
  // The range puts the low before the high: 3° and 18°.
  EXPECT_EQ(fa["weather"]["daily"][0]["range"], "۳° / ۱۸°");
  // 10 March 2025 is 20 Esfand 1403: the day number follows the primary
  // calendar's switch, not the Gregorian date.
  EXPECT_EQ(fa["weather"]["daily"][0]["dayNumber"], "۲۰");
  const Json en = WidgetDemoData::snapshot(nullptr, AppLanguage::english, kEvening, CalendarSystem::gregorian,
                                           CalendarConverter());
  EXPECT_EQ(en["weather"]["daily"][0]["dayNumber"], "10");
  // 10 March 2025 is a Monday, so weekday numbers count from Monday as 1.
  EXPECT_EQ(en["weather"]["daily"][0]["shortDay"], CalendarDateFormatter(AppLanguage::english).weekdayShort(1));
}

// -- Countdowns and the prayer row ------------------------------------------

TEST(HomeWidgetPreviewCountdown, MinutesToTheNextPrayerRoundUp) {
  const Instant now = Instant(IsoDates::of(2025, 3, 10)) + 9h;
  struct Case {
    std::chrono::milliseconds until;
    const char* remaining;
  };
  // A started minute counts in full, so 30 s and 60 s both read "1 minute" and a single
  // millisecond more gives 2. At 60 minutes the text changes to hours and minutes.
  const Case cases[] = {
      {30s, "1 minute"}, {60s, "1 minute"}, {60'001ms, "2 minutes"}, {59min, "59 minutes"},
      {60min, "1:00"},   {61min, "1:01"},   {125min, "2:05"},
  };
  for (const Case& c : cases) {
    Json data = snapshotWith(now, {});
    // The prayer is added by hand because snapshotWith takes whole minutes, and these cases need
    // seconds and milliseconds.
    data["days"][0]["prayers"].push_back(prayer("maghrib", "Maghrib", millis(now + c.until)));
    const WidgetPreviewContent content = derive(prayersConfig(), data, now);
    EXPECT_EQ(content.remaining, c.remaining) << c.until.count();
    // The chip joins the remaining time, the prayer's label and the snapshot's location.
    EXPECT_EQ(content.chipText, std::string(c.remaining) + " until Maghrib · Tehran");
  }
}

TEST(HomeWidgetPreviewCountdown, VirtueDecidesWhetherAsrAndIshaCount) {
  const Instant now = Instant(IsoDates::of(2025, 3, 10)) + 9h;
  // Isha is listed after maghrib but comes sooner, 10 minutes against 20, so the next prayer has
  // to be picked by its instant and not by its place in the list.
  const Json data = snapshotWith(now, {{"dhuhr", -100}, {"asr", -30}, {"maghrib", 20}, {"isha", 10}});
  const WidgetPreviewContent on = derive(prayersConfig(true), data, now);
  EXPECT_EQ(on.caption, "until isha");
  // From asr (30 minutes ago) to isha (in 10): three quarters passed.
  EXPECT_DOUBLE_EQ(on.chipProgress, 0.75);
  // With virtue on all four prayers are in the row; with it off asr and isha drop out, and dhuhr
  // and maghrib remain. The size check is fatal because the indexes after it depend on it.
  ASSERT_EQ(on.prayerRow.size(), 4u);
  EXPECT_TRUE(on.prayerRow[3].next);

  const WidgetPreviewContent off = derive(prayersConfig(false), data, now);
  EXPECT_EQ(off.caption, "until maghrib");
  // From dhuhr (100 minutes ago) to maghrib (in 20).
  EXPECT_DOUBLE_EQ(off.chipProgress, 100.0 / 120.0);
  ASSERT_EQ(off.prayerRow.size(), 2u);
  // The row shows the entry's short form, here the first three letters of "dhuhr".
  EXPECT_EQ(off.prayerRow[0].name, "dhu");
  EXPECT_FALSE(off.prayerRow[0].next);
  EXPECT_TRUE(off.prayerRow[1].next);
}

TEST(HomeWidgetPreviewCountdown, AfterTodaysLastPrayerTheRowMarksNoneButTheChipCountsOn) {
  const Instant now = Instant(IsoDates::of(2025, 3, 10)) + 20h;
  // Today's last prayer was an hour ago, so the countdown goes on to tomorrow's fajr, 480 minutes
  // ahead, which reads "8:00".
  const Json data = snapshotWith(now, {{"fajr", -600}, {"isha", -60}}, {{"fajr", 480}});
  const WidgetPreviewContent content = derive(prayersConfig(), data, now);
  // Today's fajr has the same key as the next prayer, tomorrow's fajr, so marking the row by key
  // alone would highlight a prayer long past.
  for (const WidgetPreviewPrayer& p : content.prayerRow) EXPECT_FALSE(p.next) << p.name;
  EXPECT_TRUE(content.hasNextPrayer);
  EXPECT_EQ(content.caption, "until fajr");
  EXPECT_EQ(content.remaining, "8:00");
}

TEST(HomeWidgetPreviewCountdown, WithoutAPastPrayerTheBarStartsAnHourBefore) {
  const Instant now = Instant(IsoDates::of(2025, 3, 10)) + 9h;
  // With no earlier prayer to count from, the span is the 60 minutes before dhuhr. With 15 minutes
  // left, 45 of 60 have passed, which gives 0.75.
  const WidgetPreviewContent content = derive(prayersConfig(), snapshotWith(now, {{"dhuhr", 15}}), now);
  EXPECT_DOUBLE_EQ(content.chipProgress, 0.75);
  EXPECT_DOUBLE_EQ(content.glanceProgress, 0.75);
}

TEST(HomeWidgetPreviewCountdown, EntriesWithoutAnInstantTakePartInNoComparison) {
  const Instant now = Instant(IsoDates::of(2025, 3, 10)) + 9h;
  Json data = snapshotWith(now, {{"fajr", -200}});
  data["days"][0]["prayers"].push_back(prayer("sunrise", "Sunrise", std::nullopt));
  // Index 1 is the sunrise entry just added, since fajr holds index 0.
  data["days"][0]["prayers"][1]["at"] = 5.5;  // not an integer
  const WidgetPreviewContent content = derive(prayersConfig(), data, now);
  // Fajr is 200 minutes past and sunrise has no usable instant, so no prayer lies ahead. The card
  // then falls back to a dash, an empty caption and zero progress.
  EXPECT_FALSE(content.hasNextPrayer);
  EXPECT_EQ(content.remaining, "—");
  EXPECT_EQ(content.caption, "");
  EXPECT_EQ(content.glanceProgress, 0);
  // Both entries stay in the row even though one of them can't be compared.
  EXPECT_EQ(content.prayerRow.size(), 2u);
}

// -- Other derived values ----------------------------------------------------

TEST_F(PreviewZones, WithoutASnapshotTheCardShowsTheEmptyLabelAndNoData) {
  const Json data = WidgetDemoData::snapshot(nullptr, AppLanguage::english, kEvening, CalendarSystem::gregorian,
                                             CalendarConverter());
  const WidgetPreviewContent content = derive(prayersConfig(), data, kEvening);
  // Without a day entry there is no date to use as a title, so the title becomes a prompt from the
  // label table.
  EXPECT_EQ(content.title, "Open the app to load data");
  EXPECT_EQ(content.location, "");
  EXPECT_TRUE(content.prayerRow.empty());
  EXPECT_TRUE(content.occasionLines.empty());
  EXPECT_FALSE(content.hasNextPrayer);
  EXPECT_TRUE(content.monthCells.empty());
  // The data names no zone, and the clock still reads 21:40 and not 18:10: Tehran is the default.
  EXPECT_EQ(content.clock, "21:40");
  // The sample weather is always there.
  EXPECT_EQ(content.temperature, "14°");
}

TEST_F(PreviewZones, TheClockUsesThePrayerZoneForPrayerKindsAndTheLanguagesDigits) {
  Json data = Json::object();
  data["zone"] = "UTC";
  // The two zones differ on purpose: prayers and glance read "prayerZone" and show 21:40, while
  // weather reads "zone" and shows 18:10.
  data["prayerZone"] = "Asia/Tehran";
  EXPECT_EQ(derive(prayersConfig(), data, kEvening, AppLanguage::persian).clock, "۲۱:۴۰");
  EXPECT_EQ(derive(HomeWidgetConfig::defaultsFor(HomeWidgetKind::glance), data, kEvening, AppLanguage::arabic).clock,
            "٢١:٤٠");
  EXPECT_EQ(derive(HomeWidgetConfig::defaultsFor(HomeWidgetKind::weather), data, kEvening).clock, "18:10");
  data["zone"] = "Nowhere/Unknown";
  // An unknown zone name falls back to UTC, unlike a missing one, which gives Tehran time.
  EXPECT_EQ(derive(HomeWidgetConfig::defaultsFor(HomeWidgetKind::weather), data, kEvening).clock, "18:10");
}

TEST(HomeWidgetPreviewContent, OccasionsSplitAtBulletsAndMiddleDotsThenEvents) {
  Json data = Json::object();
  // The text covers the awkward cases: spaces around the parts, a dot with no space after it, and
  // a closing bullet that leaves an empty part to drop. Among the events, the number 4 is skipped
  // because it is not a string.
  data["days"] = Json::array({Json::object({{"occasion", " First • Second ·Third •  "},
                                            {"events", Json::array({"Dentist", 4})}})});
  const WidgetPreviewContent content = derive(prayersConfig(), data, Instant{});
  // Events follow the occasions and get a bullet in front, while the occasions lose theirs.
  EXPECT_EQ(content.occasionLines, (std::vector<std::string>{"First", "Second", "Third", "• Dentist"}));
}

TEST(HomeWidgetPreviewContent, DatesLineDropsBlankPartsAndFollowsTheSwitches) {
  Json data = Json::object();
  // A date made of spaces counts as blank, so no separator is left hanging after the Hijri date.
  data["days"] = Json::array({Json::object({{"hijri", "9 Ramadan 1446"}, {"gregorian", "  "}})});
  EXPECT_EQ(derive(prayersConfig(), data, Instant{}).datesLine, "9 Ramadan 1446");
  data["days"][0]["gregorian"] = "10 March 2025";
  EXPECT_EQ(derive(prayersConfig(), data, Instant{}).datesLine, "9 Ramadan 1446  /  10 March 2025");
  HomeWidgetConfig config = prayersConfig();
  config.hijriDate = false;
  // A switch hides its date even when the snapshot has a text for it.
  EXPECT_EQ(derive(config, data, Instant{}).datesLine, "10 March 2025");
}

TEST(HomeWidgetPreviewContent, MonthGridRowsAndToday) {
  struct Case {
    int offset;
    int days;
    int rows;
  };
  // The rows are the offset plus the days, divided by seven and rounded up: 2 + 30 = 32 gives 5
  // rows and 6 + 31 = 37 gives 6. 28 days from offset 0 fit exactly into 4, and one more day opens
  // a fifth.
  for (const Case& c : {Case{2, 30, 5}, Case{6, 31, 6}, Case{0, 28, 4}, Case{0, 29, 5}}) {
    EXPECT_EQ(widgetMonthRows(c.offset, c.days), c.rows) << c.offset << " + " << c.days;
    Json monthDays = Json::array();
    for (int n = 1; n <= c.days; ++n) monthDays.push_back(std::to_string(n));
    Json data = Json::object();
    data["days"] = Json::array({Json::object({{"monthDays", monthDays}, {"monthOffset", c.offset}, {"dayIndex", 3}})});
    const WidgetPreviewContent content = derive(HomeWidgetConfig::defaultsFor(HomeWidgetKind::calendar), data, Instant{});
    // The grid is padded to whole weeks: 32 used places in 5 rows make 35 cells.
    EXPECT_EQ(content.monthCells.size(), static_cast<std::size_t>(c.rows * 7));
    // The day index counts from 1 and the cells from 0, so day 3 is at offset + 3 - 1; with offset
    // 2 that is cell 4.
    EXPECT_EQ(content.todayCell, c.offset + 2);
    EXPECT_EQ(content.monthCells[static_cast<std::size_t>(c.offset)], "1");
    // With offset 0 the first cell already holds day 1, so a leading blank exists for positive
    // offsets alone.
    if (c.offset > 0) {
      EXPECT_EQ(content.monthCells[0], "");
    }
  }
}

TEST(HomeWidgetPreviewContent, PaletteColours) {
  HomeWidgetConfig config = HomeWidgetConfig::defaultsFor(HomeWidgetKind::weather);
  config.palette = "sand";
  config.opacity = 1;
  const WidgetPreviewColors sand = WidgetPreviewColors::of(config);
  EXPECT_EQ(sand.foreground, 0xFF392B1Au);
  EXPECT_EQ(sand.gradient[0], 0xFFFFF6E8u);
  EXPECT_EQ(sand.accent, 0xFF785000u);
  config.palette = "ocean";
  config.opacity = 0.6;
  const WidgetPreviewColors ocean = WidgetPreviewColors::of(config);
  // Opacity thins the gradient and the shadow but leaves the foreground fully opaque, so text
  // stays readable on a faint card.
  EXPECT_EQ(ocean.foreground, 0xFFFFFFFFu);
  // The alpha is 0.6 × 255 = 153, or 0x99.
  EXPECT_EQ(ocean.gradient[1], 0x991A4E78u);
  EXPECT_EQ(ocean.muted, 0xC7FFFFFFu);
  // In full, 0.15 × 0.6 × 255 = 22.95, which rounds to 23, or 0x17.
  EXPECT_EQ(ocean.shadow, 0x170E2C44u);  // 0.15 × 0.6
  EXPECT_DOUBLE_EQ(widgetKindScale(HomeWidgetKind::calendar), 1.2);
  EXPECT_DOUBLE_EQ(widgetKindScale(HomeWidgetKind::band), 1.0);
}

// -- Forecast chart ----------------------------------------------------------

TEST(HomeWidgetForecastChart, InksFollowTheLuminanceOfTheForeground) {
  // A white foreground means a dark card and gets light inks; the dark brown one below gets darker
  // inks. The third ink keeps its colour in both cases and changes in alpha.
  EXPECT_EQ(widgetForecastInks(0xFFFFFFFF, true), (WidgetForecastInks{0xFFFFCF68, 0xFF9AD8FF, 0x6169BDF1}));
  EXPECT_EQ(widgetForecastInks(0xFF392B1A, false), (WidgetForecastInks{0xFF996400, 0xFF006C9E, 0x8C69BDF1}));
  // The channels are linearised before they are weighted: 128 of 255 is about 0.50 as stored but
  // 0.216 as luminance.
  EXPECT_NEAR(widgetRelativeLuminance(0xFF808080), 0.2158605, 1e-6);
}

TEST(HomeWidgetForecastChart, PositionsAndCaptionsFollowTheDirection) {
  // A single point has no span to spread over, so it goes in the middle of the chart.
  EXPECT_DOUBLE_EQ(widgetForecastX(0, 1, 300, false, false), 150);
  EXPECT_DOUBLE_EQ(widgetHourlyCaptionLeft(0, 1, 300, false), 0);
  EXPECT_DOUBLE_EQ(widgetForecastX(0, 7, 700, true, true), 650);   // today at the right
  // Daily points sit in the centre of equal slots: 700 / 7 = 100 wide, so the first is at 50.
  // Right to left mirrors it to 700 - 50 = 650.
  EXPECT_DOUBLE_EQ(widgetForecastX(0, 7, 700, true, false), 50);
  EXPECT_DOUBLE_EQ(widgetForecastX(0, 12, 600, false, true), 600);  // wide: the hours span the drawing
  EXPECT_DOUBLE_EQ(widgetForecastX(11, 12, 600, false, true), 0);
  // A caption box is 36 wide, so the one pinned to the right edge starts at 330 - 36 = 294.
  EXPECT_DOUBLE_EQ(widgetHourlyCaptionLeft(0, 12, 330, true), 294);
  EXPECT_DOUBLE_EQ(widgetHourlyCaptionLeft(11, 12, 330, true), 0);
  // Twelve hours span eleven gaps. The second point is at 600 / 11, and half a caption, 18, is
  // taken off to centre the box on it.
  EXPECT_DOUBLE_EQ(widgetHourlyCaptionLeft(1, 12, 600, false), 600.0 / 11 - 18);
  // The box can't fit into 20, so its left edge stays at 0 instead of going negative.
  EXPECT_DOUBLE_EQ(widgetHourlyCaptionLeft(1, 3, 20, false), 0);  // narrower than a caption
}

// A card's hourly chart is 404 wide in a gallery of two columns and 531 in
// one: the captions pinned to the ends used to cover their neighbours'.
TEST(HomeWidgetForecastChart, HourlyCaptionsStandSideBySideOnNarrowCharts) {
  // 404 is the tightest case: the left edges run from 0 to 368 over eleven gaps, about 33.5 on
  // average. 593 lies just under the width from which the points reach the ends.
  for (const double width : {404.0, 531.0, 593.0}) {
    SCOPED_TRACE(width);
    for (const bool rightToLeft : {false, true}) {
      std::vector<double> lefts;
      for (int i = 0; i < 12; ++i) lefts.push_back(widgetHourlyCaptionLeft(i, 12, width, rightToLeft));
      // Right to left yields the positions in descending order, so they are sorted before
      // neighbours are compared.
      std::sort(lefts.begin(), lefts.end());
      EXPECT_EQ(lefts.front(), 0);
      EXPECT_DOUBLE_EQ(lefts.back(), width - 36);
      // At most a sliver of the 36-wide boxes is shared; the hour texts are narrower.
      for (std::size_t k = 1; k < lefts.size(); ++k) EXPECT_GE(lefts[k] - lefts[k - 1], 33) << k;
      // The end points move in no more than half a caption, and stay centred on their captions.
      const double first = widgetForecastX(rightToLeft ? 11 : 0, 12, width, false, rightToLeft);
      // Right to left puts entry 11 leftmost, so that one is measured there. Half of the 36-wide
      // box is 18.
      EXPECT_LE(first, 18);
      // Adding 18 to the caption's left edge gives its centre, which must match the point's
      // position; the tolerance allows for rounding in the arithmetic.
      EXPECT_LE(std::abs(widgetHourlyCaptionLeft(rightToLeft ? 10 : 1, 12, width, rightToLeft) + 18 -
                         widgetForecastX(rightToLeft ? 10 : 1, 12, width, false, rightToLeft)),
                1e-9);
    }
  }
  // From 594 on (54 per hour) the points keep the ends.
  EXPECT_DOUBLE_EQ(widgetForecastX(0, 12, 594, false, false), 0);
}

TEST(HomeWidgetForecastChart, PointsReadNumbersOnlyAndShowMissingRainAsADash) {
  // The high is the text "19" and not a number, so it counts as missing and is not parsed. The
  // null rain shows as a dash.
  Json entries = Json::array({Json::object({{"min", 3}, {"max", "19"}, {"rain", nullptr}, {"shortDay", "Mon"}}),
                              Json::object({{"min", 4}, {"max", 20}, {"rain", 150}, {"rainLabel", "150%"}})});
  const auto points = widgetChartPoints(entries, true, false, 7);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].min, 3);
  EXPECT_FALSE(points[0].max);
  EXPECT_EQ(points[0].rainLabel, "—");
  EXPECT_EQ(points[0].caption, "Mon");
  // The last argument limits how many points are read: with 1, the second day is left out.
  EXPECT_EQ(widgetChartPoints(entries, true, false, 1).size(), 1u);
  Json hours = Json::array({Json::object({{"temperature", 14}, {"apparent", 12}, {"actual", "14°"}, {"feels", "12°"}})});
  // The flag before the limit switches both the value and its label to the apparent temperature,
  // so the curve and its captions can't disagree.
  EXPECT_EQ(widgetChartPoints(hours, false, true, 12)[0].value, 12);
  EXPECT_EQ(widgetChartPoints(hours, false, true, 12)[0].valueLabel, "12°");
  EXPECT_EQ(widgetChartPoints(hours, false, false, 12)[0].value, 14);
}

// Text layout needs a GUI application (offscreen).
void guiApp() {
  // Qt allows one application object per process, so an existing one is reused.
  if (QGuiApplication::instance()) return;
  // Qt keeps references to argc and argv for as long as the application lives, so they must be
  // static and not locals of this call.
  static int argc = 1;
  static char name[] = "home_widgets_previews_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// The colour under a point of the drawing.
QRgb paintedAt(const std::vector<WidgetChartPoint>& points, const WidgetForecastStyle& style, QSize size, QPoint at) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels. Starting from transparent means that alpha 0 at a point
  // shows nothing was painted there.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintWidgetForecast(painter, QSizeF(size), points, style);
  // Ending the painter completes the drawing before the pixel is read.
  painter.end();
  return image.pixel(at);
}

TEST(HomeWidgetForecastChart, RainColumnsAreClampedAndABarNeedsBothEnds) {
  guiApp();
  // Has a low but no high, and a rain chance above 100, so it tests the missing bar and the
  // clamped column together.
  WidgetChartPoint full;
  full.min = 10;
  full.rain = 150;
  // Copies the low of 10; with a high of 20 it has both ends of a bar, and with no rain it has no
  // column.
  WidgetChartPoint dry = full;
  dry.rain = 0;
  dry.max = 20;
  WidgetForecastStyle style;
  style.daily = true;
  // One point 100 wide, 200 high: base 180; a full column reaches y 4.
  const QSize size(100, 200);
  // x 35 lies inside the column but beside the temperature bar, and y 10 is just below the top of
  // a full column.
  EXPECT_NE(qAlpha(paintedAt({full}, style, size, QPoint(35, 10))), 0);
  EXPECT_EQ(qAlpha(paintedAt({dry}, style, size, QPoint(35, 10))), 0);
  // The bar of the dry day runs through the middle; the point without a
  // high has none.
  EXPECT_EQ(paintedAt({dry}, style, size, QPoint(50, 90)), 0xFFFFCF68u);
  // A full column is 180 - 4 = 176 high. Unclamped, 150 percent would be 264 and run past y 2, so
  // an empty pixel here shows the limit holds.
  EXPECT_EQ(qAlpha(paintedAt({full}, style, size, QPoint(50, 2))), 0);
}

// -- Air-quality preview -----------------------------------------------------

TEST(HomeWidgetAirPreview, BarsStackTheBandsFromTheBottom) {
  const auto seventySix = airWidgetBarSegments(76);
  ASSERT_EQ(seventySix.size(), 2u);
  // The scale is 0.22 per index point. The first band takes 50 points, 50 × 0.22 = 11, and the
  // remaining 26 go to the second, 26 × 0.22 = 5.72.
  EXPECT_DOUBLE_EQ(seventySix[0].height, 11);
  EXPECT_EQ(seventySix[0].color, 0xFF41CA87u);
  EXPECT_NEAR(seventySix[1].height, 5.72, 1e-9);
  EXPECT_EQ(seventySix[1].color, 0xFFF3CE50u);
  EXPECT_TRUE(airWidgetBarSegments(0).empty());
  EXPECT_EQ(airWidgetBarSegments(600).size(), 6u);
  // The index is capped at 500: 500 × 0.22 = 110, while 600 uncapped would give 132.
  EXPECT_NEAR(airWidgetBarHeight(600), 110, 1e-9);
  EXPECT_EQ(airWidgetBarSegments(600).back().color, 0xFF883850u);
}

TEST(HomeWidgetAirPreview, DayLabelsRunTuesdayToSundayThenToday) {
  const CalendarDateFormatter f(AppLanguage::english);
  const auto labels = airWidgetDayLabels(f, WidgetLabels(AppLanguage::english));
  ASSERT_EQ(labels.size(), 7u);
  EXPECT_EQ(labels[0], f.weekdayShort(2));
  EXPECT_EQ(labels[5], f.weekdayShort(7));
  // The last label comes from the label table, not from a weekday name.
  EXPECT_EQ(labels[6], "Today");
}

// -- Page rules --------------------------------------------------------------

TEST(HomeWidgetPageRules, InstalledWidgetsFollowTheGalleryOrder) {
  std::vector<Json> installed{Json::object({{"kind", "weather"}, {"id", 1}}), Json::object({{"kind", "gadget"}, {"id", 2}}),
                              Json::object({{"kind", "glance"}, {"id", 3}}), Json::object({{"id", 4}})};
  const auto sorted = sortInstalledWidgets(installed);
  std::vector<int> ids;
  for (const Json& entry : sorted) ids.push_back(entry["id"]);
  // Known kinds go first in gallery order, glance before weather. The unknown kind and the entry
  // without a kind share the last rank and keep their original order, 2 before 4.
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(widgetGalleryRank("prayers"), 0);
  EXPECT_EQ(widgetGalleryRank("airSummary"), 11);
  // Known kinds rank from 0 to 11, so 12 puts an unknown one behind them.
  EXPECT_EQ(widgetGalleryRank("other"), 12);
}

TEST(HomeWidgetPageRules, GalleryColumnsSplitAbove650) {
  EXPECT_EQ(widgetGalleryColumns(650), 1);
  EXPECT_EQ(widgetGalleryColumns(651), 2);
  EXPECT_DOUBLE_EQ(widgetGalleryEntryWidth(650), 650);
  // Two columns share what is left after a gap of 16: (856 - 16) / 2 = 420.
  EXPECT_DOUBLE_EQ(widgetGalleryEntryWidth(856), 420);
}

TEST(HomeWidgetPageRules, TheInitialConfigurationOfAKindText) {
  EXPECT_EQ(initialWidgetConfig("nonsense").kind, HomeWidgetKind::weather);
  EXPECT_EQ(initialWidgetConfig("nonsense").palette, "emerald");
  // The palette is the kind's index modulo five, so index 5 starts again at emerald. This index is
  // not the gallery rank, where prayers is 0.
  EXPECT_EQ(initialWidgetConfig("calendar").palette, "sand");  // index 4
  EXPECT_EQ(initialWidgetConfig("prayers").palette, "emerald");  // index 5 mod 5
  const HomeWidgetConfig daily = initialWidgetConfig("daily");
  EXPECT_FALSE(daily.headerDate);
  EXPECT_TRUE(daily.showDate);
}

TEST(HomeWidgetPageRules, ControlsOfEachKind) {
  // Collects the keys in the order they are returned, so the comparisons below also pin the order
  // of the switches.
  const auto keys = [](HomeWidgetKind kind) {
    std::vector<std::string> out;
    for (const auto& entry : widgetContentSwitches(kind)) out.push_back(entry.key);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(keys(HomeWidgetKind::qibla), V{});
  EXPECT_EQ(keys(HomeWidgetKind::airDaily), V{});
  EXPECT_EQ(keys(HomeWidgetKind::prayers), (V{"clock", "hijriDate", "gregorianDate", "occasions", "scorpio", "virtue"}));
  EXPECT_EQ(keys(HomeWidgetKind::daily), (V{"clock", "headerDate", "showDate", "occasions", "scorpio"}));
  EXPECT_EQ(keys(HomeWidgetKind::glance), (V{"clock", "feelsLike", "occasions", "scorpio", "virtue"}));
  EXPECT_EQ(keys(HomeWidgetKind::outlook), (V{"clock", "occasions", "scorpio"}));
  // Index 1 is "headerDate", as the list for the daily kind above shows.
  EXPECT_EQ(widgetContentSwitches(HomeWidgetKind::daily)[1].hint, "headerDateHint");
  EXPECT_TRUE(widgetOffersRefresh(HomeWidgetKind::band));
  EXPECT_FALSE(widgetOffersRefresh(HomeWidgetKind::calendar));
  EXPECT_FALSE(widgetOffersRefresh(HomeWidgetKind::qibla));
  EXPECT_EQ(widgetPercent(0.85, AppLanguage::english), "85%");
  EXPECT_EQ(widgetPercent(0.6, AppLanguage::english), "60%");
  // The page's sliders write the language's digits; the percentages beside them too.
  EXPECT_EQ(widgetPercent(1.05, AppLanguage::persian), "۱۰۵%");
  // The percent sign stays ASCII here, unlike the Persian rain label of the sample weather.
  EXPECT_EQ(widgetPercent(0.6, AppLanguage::arabic), "٦٠%");
}

}  // namespace
