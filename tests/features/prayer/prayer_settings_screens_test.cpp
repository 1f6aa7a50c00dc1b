// What the prayer settings screens and the monthly table compute: the zone
// picker's list, names, offsets and search; the hub's alert summaries; the
// pre-alert choices and lists; volumes; the method read-out; the Asr virtue
// window; and one month's rows, holidays and clipboard text.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/calendar/iso_dates.h"
#include "core/time/time_zones.h"
#include "features/prayer/domain/monthly_prayer_schedule.h"
#include "features/prayer/domain/prayer_settings_texts.h"
#include "features/prayer/domain/prayer_zone_list.h"

namespace orvanta {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Noon UTC in mid January, when New York is on standard time and the offset checks can tell it
// from summer.
const Instant kWinter = Instant(IsoDates::of(2025, 1, 15)) + hours(12);

// The filter gives back positions in the list, not zones, so each one is turned into its id. The
// query is normalized first, as the filter is handed prepared text throughout these tests.
std::vector<std::string> idsOf(const PrayerZoneList& list, std::string_view query) {
  std::vector<std::string> out;
  for (std::size_t i : list.filter(PrayerZoneList::normalizeQuery(query))) out.push_back(list.at(i).id);
  return out;
}

TEST(PrayerZoneList, TehranComesFirstThenEveryIdInCodeUnitOrder) {
  const PrayerZoneList list = PrayerZoneList::build(kWinter, AppLanguage::english);
  std::vector<std::string> ids = TimeZones::ids();
  // Stops the test on a mismatch, since the checks below index into the list.
  ASSERT_EQ(list.size(), ids.size());
  EXPECT_EQ(list.at(0), (PrayerZone{"Asia/Tehran", "UTC+03:30"}));
  std::vector<std::string> rest;
  for (std::size_t i = 1; i < list.size(); ++i) rest.push_back(list.at(i).id);
  // std::string compares by byte value, so this is plain code order, with capitals before small
  // letters, and not the alphabet of a language.
  EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
  // Together with the equal size, this shows that Tehran was moved to the front and not listed
  // twice.
  EXPECT_EQ(std::count(rest.begin(), rest.end(), "Asia/Tehran"), 0);
}

TEST(PrayerZoneList, OffsetsHaveTwoDigitHoursAndMinutesAfterTheSign) {
  // Seconds are cut off towards zero on both sides: 29 min 59 s gives 00:29, and minus 9 min 21 s
  // gives -00:09, not -00:10. The sign stands once, before the hours, so minus three and a half
  // hours is -03:30.
  const struct {
    std::chrono::microseconds offset;
    const char* text;
  } cases[] = {
      {hours(3) + minutes(30), "UTC+03:30"}, {-hours(4), "UTC-04:00"},          {{}, "UTC+00:00"},
      {hours(5) + minutes(45), "UTC+05:45"}, {-(hours(3) + minutes(30)), "UTC-03:30"},
      {hours(14), "UTC+14:00"},              {-(minutes(9) + seconds(21)), "UTC-00:09"},
      {minutes(29) + seconds(59), "UTC+00:29"},
  };
  for (const auto& c : cases) EXPECT_EQ(utcOffsetText(c.offset), c.text) << c.offset.count();

  const Instant summer = Instant(IsoDates::of(2025, 7, 15)) + hours(12);
  // The same zone gives two texts, so the offset depends on the instant passed in and a built list
  // holds for its own instant.
  EXPECT_EQ(prayerZoneOffsetText("America/New_York", kWinter), "UTC-05:00");
  EXPECT_EQ(prayerZoneOffsetText("America/New_York", summer), "UTC-04:00");
  // An unknown zone reads as UTC instead of failing.
  EXPECT_EQ(prayerZoneOffsetText("Not/AZone", summer), "UTC+00:00");
}

TEST(PrayerZoneList, NamesAndSummaries) {
  EXPECT_EQ(prayerZoneName("Asia/Tehran", AppLanguage::english), "Tehran");
  EXPECT_EQ(prayerZoneName("Asia/Tehran", AppLanguage::persian), "تهران");
  EXPECT_EQ(prayerZoneName("Asia/Tehran", AppLanguage::arabic), "طهران");
  // Without a Persian name for the place, the whole id is shown with its underscores turned into
  // blanks.
  EXPECT_EQ(prayerZoneName("America/Port_of_Spain", AppLanguage::persian), "America/Port of Spain");
  // U+2066 and U+2069 isolate the offset as left-to-right text, so the sign and digits keep their
  // order inside a right-to-left line.
  EXPECT_EQ(prayerZoneSummary("Asia/Tehran", kWinter, AppLanguage::persian), "تهران · \u2066UTC+03:30\u2069");
}

TEST(PrayerZoneList, SearchMatchesIdNameAndOffsetWhateverTheCaseAndBlanks) {
  const PrayerZoneList en = PrayerZoneList::build(kWinter, AppLanguage::english);
  const PrayerZoneList fa = PrayerZoneList::build(kWinter, AppLanguage::persian);

  EXPECT_EQ(idsOf(en, "new york"), std::vector<std::string>{"America/New_York"});
  // Here the query can match through the offset text. The loop would pass on an empty result,
  // hence the check before it.
  const auto nepal = idsOf(en, "+05:45");
  EXPECT_FALSE(nepal.empty());
  for (const auto& id : nepal) EXPECT_EQ(prayerZoneOffsetText(id, kWinter), "UTC+05:45") << id;
  EXPECT_NE(std::find(nepal.begin(), nepal.end(), "Asia/Kathmandu"), nepal.end());
  // Outer blanks and letter case are removed by the normalizing step in idsOf.
  EXPECT_EQ(idsOf(en, "  TEHRAN "), std::vector<std::string>{"Asia/Tehran"});
  EXPECT_EQ(idsOf(fa, "تهران"), std::vector<std::string>{"Asia/Tehran"});
  // Names are searched in the language the list was built for, so the Persian word that finds
  // Tehran in one list finds nothing in the English one.
  EXPECT_TRUE(idsOf(en, "تهران").empty());
  EXPECT_TRUE(idsOf(en, "no such place").empty());
  // An empty query keeps the full list.
  EXPECT_EQ(en.filter("").size(), en.size());
  EXPECT_EQ(PrayerZoneList::normalizeQuery("\t New York \n"), "new york");
}

TEST(PrayerSettingsTexts, AlertSummaries) {
  const PrayerAlert base = PrayerAlert::defaults();
  // The default alert has the adhan on, yet sunrise, sunset and midnight show no adhan line. With
  // neither adhan nor warning the summary is "Notification only". When both apply, they take a
  // line each, the adhan first. A missing reciter name is replaced by the language's general word.
  const struct {
    PrayerTime time;
    PrayerAlert alert;
    std::optional<std::string> reciter;
    AppLanguage language;
    const char* summary;
  } cases[] = {
      {PrayerTime::fajr, base, std::nullopt, AppLanguage::english, "Adhan: Muezzin"},
      {PrayerTime::fajr, base, std::nullopt, AppLanguage::persian, "اذان: مؤذن"},
      {PrayerTime::isha, base, "Falnor Miras", AppLanguage::english, "Adhan: Falnor Miras"},
      {PrayerTime::fajr, base.withAdhan(false).withPreStartMinutes(10), "X", AppLanguage::english,
       "Warning from 10 min before"},
      {PrayerTime::fajr, base.withPreStartMinutes(15), "X", AppLanguage::english,
       "Adhan: X\nWarning from 15 min before"},
      {PrayerTime::sunrise, base, "X", AppLanguage::english, "Notification only"},
      {PrayerTime::sunrise, base, "X", AppLanguage::arabic, "إشعار فقط"},
      {PrayerTime::midnight, base.withPreStartMinutes(5), "X", AppLanguage::english, "Warning from 5 min before"},
      {PrayerTime::sunset, base.withPreStartMinutes(5), "X", AppLanguage::persian, "هشدار از ۵ دقیقه قبل"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prayerAlertSummary(c.time, c.alert, c.reciter, c.language), c.summary) << c.summary;
  }
}

TEST(PrayerSettingsTexts, PreAlertChoicesStartChangesAndLists) {
  // A repeat must be shorter than the start, and 0 means a single warning. A start of 5 therefore
  // leaves just 0, a start of 10 adds 5, and from 20 up to 60 the list does not grow beyond 15.
  EXPECT_EQ(preAlertRepeatChoices(0), (std::vector<int>{0}));
  EXPECT_EQ(preAlertRepeatChoices(5), (std::vector<int>{0}));
  EXPECT_EQ(preAlertRepeatChoices(10), (std::vector<int>{0, 5}));
  EXPECT_EQ(preAlertRepeatChoices(20), (std::vector<int>{0, 5, 10, 15}));
  EXPECT_EQ(preAlertRepeatChoices(60), (std::vector<int>{0, 5, 10, 15}));

  const PrayerAlert base = PrayerAlert::defaults();
  // Changing the start keeps the repeat if it is still a valid choice. At a start of 10, a repeat
  // of 15 falls back to 0 while a repeat of 5 stays.
  EXPECT_EQ(withPreAlertStart(base.withPreStartMinutes(30).withPreRepeatMinutes(15), 10).preRepeatMinutes, 0);
  EXPECT_EQ(withPreAlertStart(base.withPreStartMinutes(30).withPreRepeatMinutes(5), 10).preRepeatMinutes, 5);
  EXPECT_EQ(withPreAlertStart(base.withPreStartMinutes(30).withPreRepeatMinutes(5), 10).preStartMinutes, 10);
  // Turning the warning off clears the repeat as well, so no repeat is left without a start.
  EXPECT_EQ(withPreAlertStart(base.withPreStartMinutes(30).withPreRepeatMinutes(10), 0).preRepeatMinutes, 0);

  EXPECT_EQ(preAlertStartIndex(0), 0);
  EXPECT_EQ(preAlertStartIndex(30), 5);
  EXPECT_EQ(preAlertStartIndex(60), 7);
  // 25 is not among the choices, so it maps to position 0, the same as off.
  EXPECT_EQ(preAlertStartIndex(25), 0);

  // The times count down from the start in steps of the repeat and stop before reaching zero: 30
  // with 10 gives 30, 20, 10, and 20 with 15 gives 20, 5. A repeat of 0 lists the start alone.
  // U+060C, the Arabic comma, separates them in English too.
  const struct {
    int start, repeat;
    AppLanguage language;
    const char* text;
  } lists[] = {
      {30, 10, AppLanguage::english, "Warnings: 30\u060c 20\u060c 10 min before"},
      {45, 15, AppLanguage::english, "Warnings: 45\u060c 30\u060c 15 min before"},
      {20, 15, AppLanguage::english, "Warnings: 20\u060c 5 min before"},
      {15, 0, AppLanguage::english, "Warnings: 15 min before"},
      {30, 10, AppLanguage::persian, "هشدارها: ۳۰\u060c ۲۰\u060c ۱۰ دقیقه پیش از وقت"},
      {20, 5, AppLanguage::arabic, "التنبيهات: قبل ٢٠\u060c ١٥\u060c ١٠\u060c ٥ دقيقة"},
  };
  for (const auto& c : lists) {
    EXPECT_EQ(preAlertListText(base.withPreStartMinutes(c.start).withPreRepeatMinutes(c.repeat), c.language), c.text)
        << c.text;
  }
  // The text function writes any number it is given, even 25, which has no position of its own in
  // the choices above.
  EXPECT_EQ(preAlertStartText(25, AppLanguage::english), "25 min before");
  EXPECT_EQ(preAlertStartText(0, AppLanguage::arabic), "إيقاف");
  EXPECT_EQ(preAlertRepeatText(0, AppLanguage::english), "Only once");
  EXPECT_EQ(preAlertRepeatText(5, AppLanguage::persian), "هر ۵ دقیقه");
  EXPECT_EQ(preAlertWheelText(45, AppLanguage::persian), "۴۵ دقیقه");
  EXPECT_EQ(preAlertWheelText(0, AppLanguage::english), "Off");
}

TEST(PrayerSettingsTexts, VolumesAreWholePercentsWithTheLanguagesSign) {
  EXPECT_EQ(volumePercentText(0.1, AppLanguage::english), "10%");
  // Persian and Arabic use their own digits and U+066A, the Arabic percent sign.
  EXPECT_EQ(volumePercentText(0.8, AppLanguage::persian), "۸۰\u066a");
  EXPECT_EQ(volumePercentText(1.0, AppLanguage::arabic), "١٠٠\u066a");
  // 70.5 percent becomes 71, so the value is rounded, not cut.
  EXPECT_EQ(volumePercentText(0.705, AppLanguage::english), "71%");
  EXPECT_EQ(volumeLineText("Adhan volume", 0.7, AppLanguage::english), "Adhan volume: 70%");
}

TEST(PrayerSettingsTexts, MethodLinesFollowTheMethodAndTheIshaKey) {
  // The label and value pairs are compared as a whole. For this method isha carries the "preferred
  // time" label and midnight is measured to Fajr; the next method differs in both.
  const auto tehran = calculationMethodLines(PrayerMethod::byId("tehran"), AppLanguage::english);
  EXPECT_EQ(tehran, (CalculationMethodLines{"Fajr", "17.7° below the horizon", "Maghrib", "4.5° below the horizon",
                                            "Isha (preferred time)", "14° below the horizon",
                                            "Midnight", "midway between sunset and Fajr"}));
  const auto ummAlQura = calculationMethodLines(PrayerMethod::byId("ummAlQura"), AppLanguage::english);
  EXPECT_EQ(ummAlQura.maghribValue, "at sunset");
  EXPECT_EQ(ummAlQura.ishaLabel, "Isha");
  // This method sets isha by a delay after maghrib, so the line gives minutes where others give an
  // angle.
  EXPECT_EQ(ummAlQura.ishaValue, "90 min after Maghrib");
  EXPECT_EQ(ummAlQura.midnightValue, "midway between sunset and sunrise");
  // U+200C is a zero-width non-joiner, part of the Persian spelling; a text without it would not
  // compare equal.
  EXPECT_EQ(calculationMethodLines(PrayerMethod::byId("leva"), AppLanguage::persian).midnightLabel, "نیمه\u200cشب");
  EXPECT_EQ(calculationMethodLines(PrayerMethod::byId("egypt"), AppLanguage::persian).fajrValue, "۱۹٫۵° زیر افق");
  EXPECT_EQ(calculationMethodLines(PrayerMethod::byId("isna"), AppLanguage::english).ishaValue,
            "15° below the horizon");
}

TEST(PrayerSettingsTexts, AsrVirtueWindowOnlyForTheFixedRuleOnADayWithAsr) {
  PrayerTimesDay day;
  // 15:12:40 in Tehran (UTC+03:30).
  day.times[indexOf(PrayerTime::asr)] = Instant(IsoDates::of(2025, 1, 15)) + hours(11) + minutes(42) + seconds(40);
  // The default rule is not the fixed one, so the first call gives no text although the day has an
  // asr time.
  PrayerSettings settings;
  EXPECT_EQ(asrVirtueWindowText(settings, day, "Asia/Tehran", AppLanguage::english), std::nullopt);
  settings = settings.withAsrVirtueMethod(AsrVirtueMethod::fixedAfterDhuhr);
  // The start of 15:12:40 is rounded to the nearest minute, giving 15:13.
  EXPECT_EQ(asrVirtueWindowText(settings, day, "Asia/Tehran", AppLanguage::english), "Today: 15:13 to 15:55");
  EXPECT_EQ(asrVirtueWindowText(settings, day, "Asia/Tehran", AppLanguage::persian), "بازه امروز: ۱۵:۱۳ تا ۱۵:۵۵");
  // A day without an asr time has no window to show, even under the fixed rule.
  EXPECT_EQ(asrVirtueWindowText(settings, PrayerTimesDay{}, "Asia/Tehran", AppLanguage::english), std::nullopt);
}

// A month of fixed times: fajr at 05:00 UTC + the day of month minutes, no
// isha on the 10th.
PrayerTimesDay fixedDay(IsoDay day) {
  const auto fields = IsoDates::fields(day);
  PrayerTimesDay out;
  // On the 12th this is 01:42:29 UTC, which is 05:12:29 in Tehran and 05:12 once rounded. The day
  // is the Gregorian one, so the minute shows which date a row was computed for. With 29 seconds
  // the time must round down.
  out.times[indexOf(PrayerTime::fajr)] = Instant(day) + hours(1) + minutes(30 + int(fields.day)) + seconds(29);
  out.times[indexOf(PrayerTime::dhuhr)] = Instant(day) + hours(8) + minutes(30) + seconds(10);
  if (fields.day != 10) out.times[indexOf(PrayerTime::isha)] = Instant(day) + hours(15);
  return out;
}

TEST(MonthlyPrayerSchedule, RowsHoldEachDaysLocalTimesAndHolidays) {
  const CalendarConverter converter;
  const IsoDay first = converter.toIsoDate(CalendarDate(CalendarSystem::hijri, 1446, 9, 1)).date;
  auto holiday = std::make_shared<Occasion>();
  holiday->calendar = CalendarSystem::hijri;
  holiday->month = 9;
  holiday->day = 20;
  // Two holiday days starting on the 20th cover the 20th and the 21st.
  holiday->holidayDays = 2;
  // A copy, so the changes below leave the first occasion as it is. With zero holiday days it must
  // not mark the 3rd as a holiday.
  auto plain = std::make_shared<Occasion>(*holiday);
  plain->day = 3;
  plain->holidayDays = 0;
  const auto rows = buildMonthlyPrayerSchedule(converter, 1446, 9, fixedDay, "Asia/Tehran", {holiday, plain});

  const int length = converter.monthLength(CalendarSystem::hijri, 1446, 9).days;
  // A wrong row count ends the test here, before the loop indexes past the rows.
  ASSERT_EQ(int(rows.size()), length);
  for (int i = 0; i < length; ++i) {
    const PrayerScheduleRow& row = rows[i];
    const IsoDay day = first + std::chrono::days(i);
    ASSERT_EQ(row.cell.day, day);
    EXPECT_EQ(row.cell.in(CalendarSystem::hijri).date.day(), i + 1);
    // ISO weekday 5 is Friday, which counts as a holiday without any occasion.
    const bool friday = IsoDates::isoWeekday(day) == 5;
    EXPECT_EQ(row.isHoliday, friday || i + 1 == 20 || i + 1 == 21) << "day " << i + 1;
    // Rows follow the Hijri month while fixedDay counts by the Gregorian date, so this number
    // differs from the row's position.
    const int dayOfMonth = int(IsoDates::fields(day).day);
    // Rounded to the minute, then read in Tehran.
    EXPECT_EQ(row.timeOf(PrayerTime::fajr), LocalTimeOfDay(5, dayOfMonth)) << "day " << i + 1;
    // fixedDay sets no sunrise, and the row must keep it empty rather than show a made-up time.
    EXPECT_EQ(row.timeOf(PrayerTime::sunrise), std::nullopt);
    EXPECT_EQ(row.timeOf(PrayerTime::isha).has_value(), dayOfMonth != 10);
  }
}

TEST(MonthlyPrayerSchedule, UnknownZoneReadsAsUtc) {
  const CalendarConverter converter;
  const auto rows = buildMonthlyPrayerSchedule(converter, 1446, 9, fixedDay, "Not/AZone", {});
  // Dhuhr is 08:30:10 UTC. With no usable zone it is not shifted, and the seconds round away.
  EXPECT_EQ(rows.front().timeOf(PrayerTime::dhuhr), LocalTimeOfDay(8, 30));
}

TEST(MonthlyPrayerSchedule, ShareTextHasOneBlockPerDayAndNoTrailingLineFeed) {
  const CalendarConverter converter;
  auto rows = buildMonthlyPrayerSchedule(converter, 1446, 9, fixedDay, "UTC", {});
  // Two days are enough to show the heading, the gap between blocks and the end of the text.
  rows.erase(rows.begin() + 2, rows.end());
  // Emptied by hand so that the last line of the text is a missing time, which is written as
  // "Undefined".
  rows[1].times[indexOf(PrayerTime::isha)].reset();
  const CalendarDateFormatter formatter(AppLanguage::english);
  const std::string text = monthlyPrayerShareText("Tehran", rows, formatter, PrayerMethod::byId("mwl"), "Ramadan 1446",
                                                  {PrayerTime::fajr, PrayerTime::isha});
  const std::string day1 = formatter.full(rows[0].cell.in(CalendarSystem::hijri).date, IsoDates::isoWeekday(rows[0].cell.day));
  const std::string day2 = formatter.full(rows[1].cell.in(CalendarSystem::hijri).date, IsoDates::isoWeekday(rows[1].cell.day));
  const std::string dates2 = formatter.dayMonthYear(rows[1].cell.in(CalendarSystem::persian).date) + " · " +
                             formatter.dayMonthYear(rows[1].cell.in(CalendarSystem::gregorian).date);
  // The rows were built for UTC, so fajr keeps hour 1 and minute 30 plus the Gregorian day. That
  // is a valid minute as long as the day is below 30, which holds for the start of this month.
  const std::string expectedTail = "\n\n" + day2 + "\n" + dates2 + "\nFajr: " +
                                   formatter.time(1, 30 + int(IsoDates::fields(rows[1].cell.day).day)) +
                                   "\nIsha: Undefined";
  EXPECT_TRUE(text.starts_with("Monthly prayer times\nRamadan 1446\nPrayer times for Tehran\n\n" + day1 + "\n")) << text;
  EXPECT_TRUE(text.ends_with(expectedTail)) << text;
  EXPECT_NE(text.back(), '\n');
  // Under a sunset-to-sunrise method isha is named by its standard key.
  EXPECT_NE(text.find("\nIsha: 15:00\n"), std::string::npos) << text;
}

TEST(MonthlyPrayerSchedule, PagesRunFromTheFirstHijriMonthToThatOf3798) {
  EXPECT_EQ(HijriMonthPages::indexOf(1, 1), 0);
  // Pages count months from zero, so the index is (year - 1) * 12 + (month - 1). For month 9 of
  // 1446 that is 1445 * 12 + 8 = 17348, the same as the form used here.
  EXPECT_EQ(HijriMonthPages::indexOf(1446, 9), 1446 * 12 + 9 - 13);
  // 11 and 12 are the last month of year 1 and the first of year 2, where a slip of one in the
  // division or remainder would show.
  for (int index : {0, 11, 12, 17343, 39299}) {
    EXPECT_EQ(HijriMonthPages::indexOf(HijriMonthPages::yearOf(index), HijriMonthPages::monthOf(index)), index);
  }
  const CalendarConverter converter;
  const int count = HijriMonthPages::count(converter);
  const CalendarDate last = converter.fromIsoDate(IsoDates::of(3798, 12, 31), CalendarSystem::hijri).date;
  // The count may leave out or include the month that holds the last day of 3798, but may not stop
  // earlier or run further.
  EXPECT_GE(count, HijriMonthPages::indexOf(last.year(), last.month()));
  EXPECT_LE(count, HijriMonthPages::indexOf(last.year(), last.month()) + 1);
  EXPECT_GT(count, 39000);
  EXPECT_LT(count, 39400);
}

}  // namespace
}  // namespace orvanta
