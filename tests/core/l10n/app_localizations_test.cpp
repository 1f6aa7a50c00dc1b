#include "core/l10n/app_localizations.h"
#include "core/l10n/text_template.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/l10n/localized_text.h"

namespace orvanta {
namespace {

const AppLocalizations fa(AppLanguage::persian);
const AppLocalizations ar(AppLanguage::arabic);
const AppLocalizations en(AppLanguage::english);

// The keys each keyed member must know; the plain group is open-ended.
const std::map<std::string_view, std::vector<std::string_view>>& requiredKeys() {
  static const std::map<std::string_view, std::vector<std::string_view>> keys{
      {text_groups::prayerMethodName, {"tehran", "leva", "mwl", "isna", "egypt", "karachi", "ummAlQura"}},
      {text_groups::weekday, {"1", "2", "3", "4", "5", "6", "7"}},
      {text_groups::weekdayShort, {"1", "2", "3", "4", "5", "6", "7"}},
      {text_groups::persianMonth, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {text_groups::hijriMonth, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {text_groups::gregorianMonth, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {text_groups::prayerTimeName,
       {"fajr", "sunrise", "dhuhr", "asr", "asrStandard", "sunset", "maghrib", "isha", "ishaStandard", "midnight"}},
      {text_groups::weatherCondition,
       {"clear", "mostlyClear", "partlyCloudy", "overcast", "fog", "drizzle", "rain", "heavyRain", "freezingRain",
        "snow", "heavySnow", "sleet", "showers", "thunderstorm", "unknown"}},
      {text_groups::reminderIntervalUnit, {"daily", "weekly", "monthlyByDay", "yearly"}},
      {text_groups::reminderIntervalUnitOfOne, {"daily", "weekly", "monthlyByDay", "yearly"}},
      {text_groups::calendarName, {"persian", "hijri", "gregorian"}},
      {text_groups::plain, {"reminderIntervalEvery", "mapCacheDaysUnit", "mapCacheMbUnit", "monthNumberLabel"}},
  };
  return keys;
}

TEST(AppLocalizations, EveryTextExistsInEveryLanguage) {
  std::set<std::string_view> groupNames;
  for (const TextGroup& group : allTextGroups()) {
    EXPECT_TRUE(groupNames.insert(group.name).second) << "group listed twice: " << group.name;
    std::set<std::string_view> keys;
    for (const LocalizedText& text : group.texts) {
      EXPECT_FALSE(text.key.empty()) << group.name;
      EXPECT_TRUE(keys.insert(text.key).second) << group.name << ": key listed twice: " << text.key;
      for (AppLanguage language : kAppLanguages) {
        const std::string_view value = text.in(language);
        EXPECT_FALSE(value.empty()) << group.name << "." << text.key << " is empty in " << languageCode(language);
        if (value.empty()) continue;
        EXPECT_TRUE(value.front() != ' ' && value.back() != ' ')
            << group.name << "." << text.key << " has an edge blank in " << languageCode(language);
      }
    }
  }
  for (const auto& [group, keys] : requiredKeys()) {
    EXPECT_TRUE(groupNames.count(group)) << "missing group " << group;
    for (std::string_view key : keys) {
      const LocalizedText* text = findLocalizedText(group, key);
      ASSERT_NE(text, nullptr) << group << "." << key << " is missing";
    }
  }
}

TEST(AppLocalizations, SelectsByKeyThenByTheNameAfterTheLastDot) {
  EXPECT_EQ(en.prayerTimeName("PrayerTime.fajr"), "Fajr");
  EXPECT_EQ(fa.prayerTimeName("a.b.PrayerTime.fajr"), "اذان صبح");
  EXPECT_EQ(ar.weatherCondition("WeatherCondition.heavyRain"), "مطر غزير");
  EXPECT_EQ(en.prayerMethodName("ummAlQura"), "Umm al-Qura, Makkah");
  EXPECT_EQ(en.hijriMonth("9"), "Ramadan");
  EXPECT_EQ(ar.gregorianMonth("12"), "ديسمبر");
  EXPECT_EQ(fa.persianMonth("1"), "فروردین");
  EXPECT_EQ(en.weekdayShort("7"), "Sun");
  EXPECT_EQ(en.calendarName("CalendarSystem.hijri"), "Hijri (Lunar)");

  for (std::string_view missing : {"8", "", "0", "01", "PrayerTime.", "Monday", "1."}) {
    EXPECT_EQ(en.weekday(missing), "") << missing;
  }
  EXPECT_EQ(en.text("noSuchText"), "");
  EXPECT_EQ(en.select("noSuchGroup", "1"), "");
}

TEST(AppLocalizations, PersianSpellingOfCompoundWords) {
  const std::string_view zwnj = "\u200c";
  EXPECT_EQ(fa.weekday("2"), "سه\u200cشنبه");
  EXPECT_EQ(fa.weekday("4"), "پنجشنبه");
  EXPECT_EQ(fa.weekday("7"), "یکشنبه");
  EXPECT_EQ(fa.weekday("4").find(zwnj), std::string_view::npos);
  EXPECT_EQ(fa.weekday("7").find(zwnj), std::string_view::npos);
  EXPECT_EQ(fa.prayerTimeName("midnight"), "نیمه\u200cشب شرعی");
  EXPECT_EQ(fa.hijriMonth("3"), "ربیع\u200cالاول");
  EXPECT_EQ(fa.text("homeOccasions"), "مناسبت\u200cها");
  EXPECT_EQ(fa.text("prayerTimeUndefined"), "تعریف\u200cنشده");
  EXPECT_EQ(fa.text("homeMuteTemporarily"), "بی\u200cصدا کردن موقت");
  EXPECT_EQ(fa.text("monthQiblaLabel"), "قبله\u200cنما");
  // Joins never stand beside a space or at a text's edge.
  for (const TextGroup& group : allTextGroups()) {
    for (const LocalizedText& text : group.texts) {
      const std::string_view value = text.fa;
      EXPECT_FALSE(value.starts_with(zwnj) || value.ends_with(zwnj)) << text.key;
      EXPECT_EQ(value.find(" \u200c"), std::string_view::npos) << text.key;
      EXPECT_EQ(value.find("\u200c "), std::string_view::npos) << text.key;
    }
  }
}

TEST(AppLocalizations, TemplatesFillEachBlankOnce) {
  struct Case {
    std::string_view text;
    std::string_view out;
  };
  const Case cases[] = {
      {"{duration} until {prayer}", "1:05 until {n}"},  // a value is not searched again
      {"{n} roz", "5 roz"},
      {"{unknown} {n", "{unknown} {n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fillTemplate(c.text, {{"duration", "1:05"}, {"prayer", "{n}"}, {"n", "5"}}), c.out) << c.text;
  }
}

TEST(AppLocalizations, ReminderInterval) {
  EXPECT_EQ(en.reminderInterval("3", "weekly"), "Every 3 weeks");
  EXPECT_EQ(fa.reminderInterval("۳", "daily"), "هر ۳ روز");
  EXPECT_EQ(ar.reminderInterval("٢", "RepeatFrequency.yearly"), "كل ٢ سنة");
  EXPECT_EQ(en.reminderInterval("3", "hourly"), "Every 3 ");
  // A count of one takes the singular.
  EXPECT_EQ(en.reminderInterval("1", "weekly"), "Every 1 week");
  EXPECT_EQ(en.reminderInterval("1", "RepeatFrequency.monthlyByDay"), "Every 1 month");
  EXPECT_EQ(en.reminderInterval("11", "daily"), "Every 11 days");
  EXPECT_EQ(fa.reminderInterval("۱", "yearly"), "هر ۱ سال");
}

TEST(AppLocalizations, MapCacheLabelsUseTheLanguagesNumberFormat) {
  EXPECT_EQ(en.mapCacheDays(30), "30 days");
  EXPECT_EQ(fa.mapCacheDays(30), "۳۰ روز");
  EXPECT_EQ(ar.mapCacheDays(7), "٧ يوم");
  EXPECT_EQ(en.mapCacheMb(2048), "2,048 MB");
  EXPECT_EQ(fa.mapCacheMb(1024), "۱٬۰۲۴ مگابایت");
  EXPECT_EQ(ar.mapCacheMb(500), "٥٠٠ ميغابايت");
}

TEST(AppLocalizations, LookupByLocaleUsesTheLanguageCodeAlone) {
  EXPECT_TRUE(isSupportedLocale("fa_IR"));
  EXPECT_TRUE(isSupportedLocale("en_GB"));
  EXPECT_TRUE(isSupportedLocale("ar"));
  EXPECT_FALSE(isSupportedLocale("de"));
  EXPECT_FALSE(isSupportedLocale(""));
  EXPECT_EQ(lookupAppLocalizations("en_GB"), en);
  EXPECT_EQ(lookupAppLocalizations("ar-EG").localeName(), "ar");
  EXPECT_EQ(lookupAppLocalizations("fa").localeName(), "fa");
  try {
    lookupAppLocalizations("de_DE");
    FAIL() << "expected an error";
  } catch (const UnsupportedLocaleError& error) {
    EXPECT_NE(std::string(error.what()).find("de_DE"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvanta
