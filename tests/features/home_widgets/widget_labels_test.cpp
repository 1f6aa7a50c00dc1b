/*
 * Checks the home widgets' label table and the remaining-time text built from it. Labels are
 * looked up by language code and key, and the table's size and key order are pinned as well. The
 * countdown test passes labels and a date formatter of one language to widgetRemaining, then
 * checks how minutesUntil rounds milliseconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/l10n/widget_remaining.h"

namespace {

using orvanta::WidgetLabels;

TEST(WidgetLabelsTable, LookupByLanguageCode) {
  EXPECT_EQ(WidgetLabels("en")("prayer_isha"), "Isha");
  EXPECT_EQ(WidgetLabels("ar")("prayer_isha"), "العشاء");
  // Codes match case-sensitively: "EN" gets the Persian text, just as the unlisted "de" does.
  for (const char* code : {"fa", "de", "", "EN"}) EXPECT_EQ(WidgetLabels(code)("prayer_isha"), "عشا") << code;
  // An unknown key comes back unchanged in all three languages, so a misspelt key shows up as its
  // own name.
  for (const char* code : {"fa", "ar", "en"}) EXPECT_EQ(WidgetLabels(code)("noSuchKey"), "noSuchKey");
  // The zero-width non-joiner is escaped because it is invisible in source; a label without it
  // would not compare equal.
  EXPECT_EQ(WidgetLabels("fa")("prayer_midnight"), "نیمه\u200cشب");
  EXPECT_EQ(WidgetLabels("fa")("opacity"), "شفافیت پس\u200cزمینه");
  EXPECT_EQ(WidgetLabels("fa")("example"), "پیش\u200cنمایش با دمای نمونه");
  EXPECT_EQ(WidgetLabels("fa")("installed"), "ویجت\u200cهای من");
  EXPECT_EQ(WidgetLabels("en")("refresh360"), "6 hours");
  EXPECT_EQ(WidgetLabels("ar")("refreshOff"), "٠ — متوقف");
}

TEST(WidgetLabelsTable, AllKeysInTableOrder) {
  const auto all = WidgetLabels("en").all();
  // A fatal check, because the fixed indexes below would read past the end of a shorter table.
  ASSERT_EQ(all.size(), 106u);
  EXPECT_EQ(WidgetLabels::size(), 106u);
  EXPECT_EQ(all.front().first, "airDaily");
  // The positions are part of the contract: a key inserted earlier in the table shifts this index
  // and those below.
  EXPECT_EQ(all[7].first, "prayer_fajr");
  EXPECT_EQ(all[45].first, "title");
  EXPECT_EQ(all[48].first, "weather");
  EXPECT_EQ(all.back(), (std::pair<std::string, std::string>{"background",
      "Weather refreshes in the background within battery limits. City and calendar follow app settings."}));
  // Every widget kind and palette is a key.
  for (const char* key : {"weather", "hourly", "daily", "outlook", "calendar", "prayers", "glance", "week", "band",
                          "qibla", "airDaily", "airSummary", "emerald", "midnight", "ocean", "plum", "sand"}) {
    // A missing key returns itself, so a text that differs from the key proves that the entry
    // exists.
    EXPECT_NE(WidgetLabels("en")(key), key);
  }
}

TEST(WidgetRemaining, MinutesAndHoursInEachLanguage) {
  // Below an hour the text counts minutes, with a floor of one, so 0 and -5 both read "1 minute".
  // From 60 on it is hours and two-digit minutes: 125 is 2 × 60 + 5, "2:05". Hours don't wrap at a
  // day: 3000 / 60 gives 50:00.
  const struct {
    std::int64_t minutes;
    const char* code;
    const char* text;
  } cases[] = {
      {1, "en", "1 minute"},   {45, "en", "45 minutes"}, {0, "en", "1 minute"},   {-5, "en", "1 minute"},
      {59, "en", "59 minutes"}, {60, "en", "1:00"},      {125, "en", "2:05"},     {1439, "en", "23:59"},
      {125, "fa", "۲:۰۵"},     {45, "fa", "۴۵ دقیقه"},  {1, "ar", "١ دقيقة"},   {2, "ar", "٢ دقائق"},
      {3000, "ar", "٥٠:٠٠"},
  };
  for (const auto& c : cases) {
    const WidgetLabels labels(c.code);
    EXPECT_EQ(orvanta::widgetRemaining(c.minutes, orvanta::CalendarDateFormatter(labels.language()), labels), c.text)
        << c.minutes << " " << c.code;
  }
  // The arguments are milliseconds and a started minute counts in full: 1 ms gives 1, exactly
  // 60,000 still gives 1, and one more gives 2.
  EXPECT_EQ(orvanta::minutesUntil(0, 1), 1);
  EXPECT_EQ(orvanta::minutesUntil(0, 60'000), 1);
  EXPECT_EQ(orvanta::minutesUntil(0, 60'001), 2);
}

}  // namespace
