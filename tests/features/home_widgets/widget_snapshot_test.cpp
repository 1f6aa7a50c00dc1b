/*
 * Checks the JSON snapshot that WidgetSnapshotBuilder makes from a moment, a day, a language, a
 * primary calendar, a place, occasions and weather. The tests start from the fixture's inputs(),
 * change the fields they care about, and then take either the whole snapshot through build() or a
 * single day through the builder's day(0). Time zones are loaded once, before the first snapshot
 * of the suite. Expected texts are compared literally, digits and separators included, so a change
 * of wording or key order shows up here. The last test checks the rule for hour labels by itself,
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/calendar/iso_dates.h"
#include "core/time/time_zones.h"
#include "features/home_widgets/application/widget_snapshot.h"
#include "features/home_widgets/domain/persistent_notification_settings.h"
#include "features/home_widgets/l10n/widget_labels.h"

namespace {

using namespace std::chrono_literals;
using orvanta::AppLanguage;
using orvanta::CalendarSystem;
using orvanta::IsoDates;
using orvanta::WidgetSnapshotBuilder;
using orvanta::WidgetSnapshotInputs;
using Json = nlohmann::ordered_json;

class WidgetSnapshot : public ::testing::Test {
 protected:
  // Day bounds and prayer times are worked out in named zones such as Asia/Tehran, so the zone
  // data has to be there before a builder runs.
  static void SetUpTestSuite() { orvanta::TimeZones::load(); }

  // Noon UTC of `day` in Tehran, English, solar hijri first.
  static WidgetSnapshotInputs inputs(orvanta::IsoDay day, AppLanguage language = AppLanguage::english,
                                     CalendarSystem primary = CalendarSystem::persian) {
    // The place keeps its default, which the first test reads back as Asia/Tehran. The day and the
    // moment are separate inputs, so a test that changes one has to keep the other in step.
    WidgetSnapshotInputs in;
    in.now = orvanta::Instant(day) + 12h;
    in.today = day;
    in.language = language;
    in.primaryCalendar = primary;
    return in;
  }

  // Takes the inputs by value because they are moved into the builder. Without weather data the
  // snapshot still has a weather entry, filled with placeholders.
  static Json build(WidgetSnapshotInputs in, const std::optional<orvanta::weather::WeatherData>& data = {}) {
    const WidgetSnapshotBuilder builder(std::move(in));
    return builder.build(data, orvanta::PersistentNotificationSettings{});
  }
};

TEST_F(WidgetSnapshot, TopLevelAndTheTenDays) {
  const Json snapshot = build(inputs(IsoDates::of(2025, 3, 10)));
  std::vector<std::string> keys;
  // The JSON type keeps members in the order they were added, so this compares the order of the
  // keys as well as their names.
  for (const auto& [key, value] : snapshot.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "generatedAt", "language", "location", "zone", "prayerZone",
                                            "labels", "days", "persistent", "weather"}));
  EXPECT_EQ(snapshot["version"], 1);
  // Milliseconds since the epoch: 2025-03-10T12:00:00Z, the noon set by inputs(), is 1,741,608,000
  // seconds.
  EXPECT_EQ(snapshot["generatedAt"], 1741608000000);
  EXPECT_EQ(snapshot["zone"], "Asia/Tehran");
  EXPECT_EQ(snapshot["prayerZone"], "Asia/Tehran");
  // An exact count, so adding or removing a label means changing this number too.
  EXPECT_EQ(snapshot["labels"].size(), 107u);
  EXPECT_EQ(snapshot["labels"]["appName"], "Orvanta");
  EXPECT_EQ(build(inputs(IsoDates::of(2025, 3, 10), AppLanguage::arabic))["labels"]["appName"], "اورانتا");
  EXPECT_EQ(snapshot["persistent"], orvanta::PersistentNotificationSettings{}.toJson());

  const Json& days = snapshot["days"];
  ASSERT_EQ(days.size(), 10u);
  // Today and the seven days after it come first, then yesterday and the day before. An index is
  // therefore not a plain day offset: days[8] is 9 March.
  const char* dates[] = {"2025-03-10", "2025-03-11", "2025-03-12", "2025-03-13", "2025-03-14",
                         "2025-03-15", "2025-03-16", "2025-03-17", "2025-03-09", "2025-03-08"};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(days[i]["date"], dates[i]);
  EXPECT_EQ(days[0].size(), 23u);

  // 20 Esfand 1403: a leap year's Esfand (30 days) that began on a Wednesday.
  const Json& today = days[0];
  EXPECT_EQ(today["dayIndex"], 20);
  // English text still writes solar hijri numbers in Persian digits, while the Gregorian date
  // further down uses ASCII digits.
  EXPECT_EQ(today["day"], "۲۰");
  EXPECT_EQ(today["month"], "Esfand ۱۴۰۳");
  EXPECT_EQ(today["weekday"], "Monday");
  // Empty cells before the first of the month, in a week that begins on Saturday. 1 Esfand 1403 is
  // 19 February 2025, a Wednesday, and Sat, Sun, Mon and Tue make 4.
  EXPECT_EQ(today["monthOffset"], 4);
  ASSERT_EQ(today["monthDays"].size(), 30u);
  EXPECT_EQ(today["monthDays"].back(), "۳۰");
  EXPECT_EQ(today["weekdays"].front(), "Sat");
  EXPECT_EQ(today["weekdays"].back(), "Fri");
  EXPECT_EQ(today["title"], today["notificationDate"]);
  // rfind from position 0 can match only at the start, so this tests a prefix and leaves open what
  // follows the solar date.
  EXPECT_EQ(today["title"].get<std::string>().rfind("Monday, ۲۰ Esfand ۱۴۰۳", 0), 0u);
  EXPECT_EQ(today["shortTitle"], "Monday, ۲۰ Esfand");
  EXPECT_EQ(today["gregorian"], "10 March 2025");
  // The two calendars that are not primary, joined by a dot with two spaces on either side.
  EXPECT_EQ(today["other"], today["hijri"].get<std::string>() + "  ·  " + today["gregorian"].get<std::string>());
  EXPECT_EQ(today["notificationOther"], today["other"]);
}

TEST_F(WidgetSnapshot, GregorianFirstMonthStartingOnFriday) {
  const Json today = build(inputs(IsoDates::of(2025, 8, 5), AppLanguage::english, CalendarSystem::gregorian))["days"][0];
  // 1 August 2025 is a Friday, the last column of a week that begins on Saturday, so 6 is the
  // largest offset possible.
  EXPECT_EQ(today["monthOffset"], 6);
  EXPECT_EQ(today["monthDays"].size(), 31u);
  EXPECT_EQ(today["day"], "5");
  EXPECT_EQ(today["shortTitle"], "Tuesday, 5 August");
  // The other calendars in the order solar hijri, lunar hijri; the
  // notification keeps the solar date whatever comes first.
  EXPECT_EQ(today["other"].get<std::string>().rfind("۱۴ Mordad ۱۴۰۴", 0), 0u) << today["other"];
  EXPECT_EQ(today["other"], "۱۴ Mordad ۱۴۰۴  ·  " + today["hijri"].get<std::string>());
  EXPECT_EQ(today["notificationDate"].get<std::string>().rfind("Tuesday, ۱۴ Mordad", 0), 0u);
}

TEST_F(WidgetSnapshot, DayBoundsAreMidnightsInThePlacesZone) {
  std::ifstream file(ORVANTA_FIXTURES_DIR "/home_widgets/snapshot_midnights.json");
  const Json table = Json::parse(file);
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(table.empty());
  for (const Json& row : table) {
    // The device's civil date decides the day; the place's zone its bounds.
    WidgetSnapshotInputs in = inputs(IsoDates::parse(row["date"].get<std::string>()));
    in.place.timeZone = row["zone"].get<std::string>();
    const WidgetSnapshotBuilder builder(std::move(in));
    const Json day = builder.day(0);
    EXPECT_EQ(day["date"], row["date"]);
    EXPECT_EQ(day["start"], row["start"]) << row.dump();
    EXPECT_EQ(day["end"], row["end"]) << row.dump();
  }
}

TEST_F(WidgetSnapshot, PrayerEntriesAndTheAsrVirtueEnd) {
  WidgetSnapshotInputs in = inputs(IsoDates::of(2025, 3, 10));
  // The inputs are not moved here because the virtue case below changes one setting and builds
  // from them again.
  const Json plain = WidgetSnapshotBuilder(in).day(0);
  ASSERT_EQ(plain["prayers"].size(), 8u);
  const char* keys[] = {"fajr", "sunrise", "dhuhr", "asr", "sunset", "maghrib", "isha", "midnight"};
  for (std::size_t i = 0; i < 8; ++i) {
    const Json& prayer = plain["prayers"][i];
    EXPECT_EQ(prayer["key"], keys[i]);
    // The short name is looked up under "prayer_" plus the key, for example prayer_fajr.
    EXPECT_EQ(prayer["short"], orvanta::WidgetLabels("en")(std::string("prayer_") + keys[i]));
    ASSERT_TRUE(prayer["at"].is_number_integer()) << keys[i];
    // Milliseconds that fall on a whole minute leave no remainder here, so the instant agrees with
    // the HH:MM text, which has no room for seconds.
    EXPECT_EQ(prayer["at"].get<std::int64_t>() % 60'000, 0) << keys[i];
    // Five bytes means ASCII digits, as in 05:12. Persian digits take two bytes each in UTF-8 and
    // would make the text longer.
    EXPECT_EQ(prayer["time"].get<std::string>().size(), 5u) << keys[i];
  }
  // With the default settings no virtue end is given, and the member is an empty string rather
  // than missing.
  EXPECT_EQ(plain["asrEnd"], "");

  in.prayerSettings = in.prayerSettings.withAsrVirtueMethod(orvanta::AsrVirtueMethod::fixedAfterDhuhr);
  const Json virtue = WidgetSnapshotBuilder(in).day(0);
  const std::string asr = virtue["prayers"][3]["time"];
  const std::string end = virtue["asrEnd"];
  ASSERT_EQ(end.size(), 5u);
  // HH:MM turned into minutes since midnight: 15:30 gives 15 * 60 + 30 = 930.
  const int asrMinutes = std::stoi(asr.substr(0, 2)) * 60 + std::stoi(asr.substr(3));
  const int endMinutes = std::stoi(end.substr(0, 2)) * 60 + std::stoi(end.substr(3));
  // Both texts hold whole minutes, so rounding can make their difference miss 42 by one.
  EXPECT_NEAR(endMinutes - asrMinutes, 42, 1) << asr << " " << end;

  // Under the midnight sun there is no sunrise or sunset: a dash and null.
  WidgetSnapshotInputs north = inputs(IsoDates::of(2025, 6, 21));
  north.place.latitude = 78.2;
  north.place.longitude = 15.6;
  north.place.timeZone = "Arctic/Longyearbyen";
  const Json arctic = WidgetSnapshotBuilder(std::move(north)).day(0);
  EXPECT_EQ(arctic["prayers"][1]["time"], "—");
  EXPECT_TRUE(arctic["prayers"][1]["at"].is_null());
}

TEST_F(WidgetSnapshot, OccasionTitlesByLanguageAndHolidays) {
  WidgetSnapshotInputs in = inputs(IsoDates::of(2025, 3, 10));
  // Day 20 of month 12 is 20 Esfand, which is 10 March 2025, so both occasions fall on days[0].
  orvanta::Occasion only;
  only.id = 1;
  only.month = 12;
  only.day = 20;
  // With no English title set, the English snapshot falls back to the Persian one.
  only.titleFa = "روز نمونه";
  orvanta::Occasion both = only;
  both.id = 2;
  both.sortOrder = 1;
  both.titleEn = "Sample day";
  // One holiday day covers the occasion's own day, so days[1] is not a holiday.
  both.holidayDays = 1;
  in.occasions = {std::make_shared<const orvanta::Occasion>(only), std::make_shared<const orvanta::Occasion>(both)};
  const Json days = build(in)["days"];
  EXPECT_EQ(days[0]["occasion"], "روز نمونه • Sample day");
  EXPECT_TRUE(days[0]["holiday"]);
  EXPECT_EQ(days[1]["occasion"], "");
  EXPECT_FALSE(days[1]["holiday"]);
}

TEST_F(WidgetSnapshot, WeatherEntry) {
  const Json none = build(inputs(IsoDates::of(2025, 3, 10)))["weather"];
  // Comparing the dump fixes order, types and placeholders at once: times are 0, readings a dash,
  // and isDay is null rather than false because it is not known.
  EXPECT_EQ(none.dump(),
            R"({"validUntil":0,"stale":true,"source":"","fetchedAt":0,"actual":"—","feels":"—","condition":"unknown",)"
            R"("isDay":null,"label":"","hours":[],"daily":[]})");

  orvanta::weather::WeatherData data;
  data.isStale = false;
  orvanta::weather::ForecastReport report;
  report.attribution = "Sample source";
  // Fetched at 11:00 UTC and valid for one hour, so it runs out exactly at the snapshot's own
  // moment, 12:00.
  report.fetchedAtUtc = orvanta::Instant(IsoDates::of(2025, 3, 10)) + 11h;
  report.validUntilUtc = report.fetchedAtUtc + 1h;
  report.current = orvanta::weather::CurrentConditions{};
  report.current->condition = "rain";
  report.current->temperatureC = 2.5;
  report.current->feelsLikeC = -0.5;
  report.current->isDay = true;
  const auto hour = [](std::string local, std::optional<orvanta::Instant> at) {
    orvanta::weather::HourlyPoint point;
    point.localTime = std::move(local);
    point.timeUtc = at;
    point.temperatureC = 10.4;
    point.precipitationProbabilityPct = 49.5;
    point.condition = "clear";
    return point;
  };
  const orvanta::Instant t = report.fetchedAtUtc;
  // Two of the six survive, 7:00 and 23:00. 14:30 is not a whole hour, 24:00 is out of range,
  // 08:00 has no UTC time and 9 has no minutes.
  report.hourly = {hour("7:00", t), hour("14:30", t), hour("24:00", t), hour("08:00", std::nullopt), hour("9", t),
                   hour("23:00", t + 1h)};
  orvanta::weather::DailyPoint daily;
  daily.date = orvanta::Instant(IsoDates::of(2025, 3, 11));
  // Neither a minimum nor a chance of rain is set, so the entry has to show dashes for them.
  daily.maxC = 14.5;
  daily.condition = "clear";
  // A day past the last year the primary calendar converts (the backend's
  // mistake) is left out rather than failing the whole snapshot.
  orvanta::weather::DailyPoint farFuture = daily;
  farFuture.date = orvanta::Instant(IsoDates::of(4000, 1, 1));
  report.daily = {daily, farFuture};
  data.weather = report;

  const Json en = build(inputs(IsoDates::of(2025, 3, 10)), data)["weather"];
  EXPECT_EQ(en["validUntil"], 1741608000000);
  EXPECT_EQ(en["fetchedAt"], 1741604400000);
  EXPECT_FALSE(en["stale"]);
  EXPECT_EQ(en["source"], "Sample source");
  // Halves round away from zero: 2.5 gives 3 and -0.5 gives -1. Rounding to even would give 2 and
  // 0.
  EXPECT_EQ(en["actual"], "3°");
  EXPECT_EQ(en["feels"], "-1°");
  EXPECT_EQ(en["label"], "Rain");
  ASSERT_EQ(en["hours"].size(), 2u);
  EXPECT_EQ(en["hours"][0]["time"], "07");
  EXPECT_EQ(en["hours"][1]["time"], "23");
  EXPECT_EQ(en["hours"][0]["actual"], "10°");
  // The number stays unrounded beside its rounded text.
  EXPECT_EQ(en["hours"][0]["temperature"], 10.4);
  EXPECT_EQ(en["hours"][0]["rainLabel"], "50%");
  EXPECT_TRUE(en["hours"][0]["isDay"].is_null());
  ASSERT_EQ(en["daily"].size(), 1u);
  EXPECT_EQ(en["daily"][0]["date"], "2025-03-11");
  EXPECT_EQ(en["daily"][0]["day"], "Tuesday");
  // The day number follows the primary calendar: 11 March 2025 is 21 Esfand.
  EXPECT_EQ(en["daily"][0]["dayNumber"], "۲۱");
  EXPECT_EQ(en["daily"][0]["range"], "— / 15°");
  EXPECT_TRUE(en["daily"][0]["min"].is_null());
  EXPECT_EQ(en["daily"][0]["rainLabel"], "—");

  // The same data in Persian: the hour keeps its two digits, and both the digits and the percent
  // sign change script.
  const Json fa = build(inputs(IsoDates::of(2025, 3, 10), AppLanguage::persian), data)["weather"];
  EXPECT_EQ(fa["hours"][0]["time"], "۰۷");
  EXPECT_EQ(fa["hours"][0]["rainLabel"], "۵۰٪");
}

// The caller's function writes the hour, so with plain to_string "07:00" becomes "7", while the
// snapshot above shows "07". Text that is not an hour from 0 to 23 followed by ":00" gives no
// label.
TEST(WidgetHourLabel, OnlyWholeHours) {
  const auto same = [](int hour) { return std::to_string(hour); };
  const struct {
    const char* text;
    std::optional<std::string> label;
  } cases[] = {{"7:00", "7"},         {"07:00", "7"},     {"23:00", "23"}, {"0:00", "0"},  {"14:30", std::nullopt},
               {"24:00", std::nullopt}, {"7", std::nullopt}, {"7:00:00", std::nullopt}, {"a:00", std::nullopt},
               {"-1:00", std::nullopt}, {"", std::nullopt}, {"7:", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(orvanta::widgetHourLabel(c.text, same), c.label) << c.text;
}

}  // namespace
