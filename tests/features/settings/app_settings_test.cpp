/*
 * Pins the value rules of the settings object: its defaults, the clamping of scales and offsets,
 * the copying with-methods, and the JSON form with what it rejects. The limits are checked through
 * the static clamps, the with-methods and the constructor, so a changed range shows up in several
 * tests. The last test covers the separate function that combines the system's text factor with
 * the user's.
 */
#include "features/settings/domain/app_settings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(AppSettings, DefaultsAndKeyMaps) {
  const AppSettings defaults;
  EXPECT_EQ(defaults.language(), AppLanguage::persian);
  EXPECT_EQ(defaults.primaryCalendar(), CalendarSystem::persian);
  EXPECT_TRUE(defaults.showOtherCalendars());
  EXPECT_EQ(defaults.theme(), ThemePreference::system);
  EXPECT_EQ(defaults.palette(), AppPaletteId::emerald);
  EXPECT_EQ(defaults.textScale(), 1.0);
  EXPECT_EQ(defaults.dayNumberScale(), 1.0);
  EXPECT_EQ(defaults.prayerTimeScale(), 1.0);
  EXPECT_EQ(defaults.hijriDayOffset(), std::nullopt);
  EXPECT_EQ(defaults.hijriOffsetMonthIndex(), std::nullopt);
  EXPECT_TRUE(defaults.showMoonInScorpio());
  EXPECT_TRUE(defaults.autoReceiveOfficialCalendar());

  EXPECT_EQ(tryParseThemePreference("dark"), ThemePreference::dark);
  // Keys are matched with their case, and an unknown text gives nullopt instead of a default.
  EXPECT_EQ(tryParseThemePreference("Dark"), std::nullopt);
  EXPECT_EQ(themePreferenceKey(ThemePreference::system), "system");
}

TEST(AppSettings, Clamps) {
  struct Case {
    double in;
    double textScale;
    double readingScale;
  };
  // In these rows the two clamps differ only for the infinities: the text scale goes to the nearer
  // end, 1.6 or 0.85, while the reading scale falls back to 1.0. NaN gives 1.0 in both.
  const Case cases[] = {
      {1.2, 1.2, 1.2},     {2.5, 1.6, 1.6},  {0.5, 0.85, 0.85}, {kNaN, 1.0, 1.0},
      {kInf, 1.6, 1.0},    {-kInf, 0.85, 1.0}, {0.85, 0.85, 0.85}, {1.6, 1.6, 1.6},
  };
  for (const Case& c : cases) {
    // The comparison is exact, so an in-range value such as 1.2 has to come back unchanged, not
    // merely close.
    EXPECT_EQ(AppSettings::clampTextScale(c.in), c.textScale) << c.in;
    EXPECT_EQ(AppSettings::readingScale(c.in), c.readingScale) << c.in;
  }
  // No offset is a state of its own, the automatic choice, and must not turn into 0.
  EXPECT_EQ(AppSettings::clampHijriOffset(std::nullopt), std::nullopt);
  EXPECT_EQ(AppSettings::clampHijriOffset(5), 3);
  EXPECT_EQ(AppSettings::clampHijriOffset(-7), -3);
  EXPECT_EQ(AppSettings::clampHijriOffset(-2), -2);
}

TEST(AppSettings, WithHelpersReplaceOneFieldAndKeepRanges) {
  // The base carries both halves of a correction, so the checks below can change one half and see
  // that the other stays.
  const AppSettings base = AppSettings().withHijriDayOffset(2).withHijriOffsetMonthIndex(17352);
  EXPECT_EQ(base.withTextScale(2.0).textScale(), 1.6);
  // The day number and prayer time scales follow the reading rule: infinity becomes 1.0, not 1.6.
  EXPECT_EQ(base.withDayNumberScale(kInf).dayNumberScale(), 1.0);
  EXPECT_EQ(base.withPrayerTimeScale(0.1).prayerTimeScale(), 0.85);
  EXPECT_EQ(base.withHijriDayOffset(9).hijriDayOffset(), 3);
  EXPECT_EQ(base.withHijriDayOffset(std::nullopt).hijriDayOffset(), std::nullopt);
  // Clearing the offset leaves the month index in place; dropping a whole correction takes both
  // with-methods.
  EXPECT_EQ(base.withHijriDayOffset(std::nullopt).hijriOffsetMonthIndex(), 17352);
  // The month index is taken as given.
  EXPECT_EQ(base.withHijriOffsetMonthIndex(999999).hijriOffsetMonthIndex(), 999999);

  const AppSettings changed = base.withLanguage(AppLanguage::english);
  EXPECT_NE(changed, base);
  // Going to English and back must restore an equal value, which shows that the other fields, the
  // correction included, are carried along.
  EXPECT_EQ(changed.withLanguage(AppLanguage::persian), base);
  EXPECT_EQ(std::hash<AppSettings>{}(changed.withLanguage(AppLanguage::persian)), std::hash<AppSettings>{}(base));

  // Out-of-range values never get in, even through the constructor.
  const AppSettings raw(AppLanguage::arabic, CalendarSystem::hijri, false, ThemePreference::dark, AppPaletteId::lapis,
                        9.0, kNaN, -1.0, -9, 5, false, false);
  // 9.0, NaN and -1.0 are the text, day number and prayer time scales and -9 is the day offset;
  // each ends where its with-method would put it.
  EXPECT_EQ(raw.textScale(), 1.6);
  EXPECT_EQ(raw.dayNumberScale(), 1.0);
  EXPECT_EQ(raw.prayerTimeScale(), 0.85);
  EXPECT_EQ(raw.hijriDayOffset(), -3);
}

TEST(AppSettings, JsonRoundTripAndRejection) {
  const AppSettings settings = AppSettings()
                                   .withLanguage(AppLanguage::arabic)
                                   .withPrimaryCalendar(CalendarSystem::gregorian)
                                   .withTheme(ThemePreference::dark)
                                   .withPalette(AppPaletteId::saffron)
                                   .withTextScale(1.25)
                                   .withHijriDayOffset(-1)
                                   .withHijriOffsetMonthIndex(17360)
                                   .withShowMoonInScorpio(false);
  const auto json = settings.toJson();
  EXPECT_EQ(json.at("language"), "ar");
  EXPECT_EQ(json.at("palette"), "saffron");
  EXPECT_EQ(json.at("hijriDayOffset"), -1);
  // An unset offset is written as an explicit null; at() would throw if the key were left out.
  EXPECT_TRUE(AppSettings().toJson().at("hijriDayOffset").is_null());
  EXPECT_EQ(AppSettings::fromJson(json), settings);
  EXPECT_EQ(AppSettings::fromJson(AppSettings().toJson()), AppSettings());

  // Each call changes one field in a fresh copy of valid JSON, so a rejection can only come from
  // that field.
  auto broken = [&](const char* field, nlohmann::ordered_json value) {
    auto copy = json;
    copy[field] = std::move(value);
    return copy;
  };
  // Reading is strict and converts nothing: the text "1.0" is no scale, 1.5 no day offset and 1 no
  // boolean. One bad field rejects the whole object, whereas the repository's load() replaces just
  // that field with its default.
  EXPECT_EQ(AppSettings::tryFromJson(broken("language", "de")), std::nullopt);
  EXPECT_EQ(AppSettings::tryFromJson(broken("theme", "Dark")), std::nullopt);
  EXPECT_EQ(AppSettings::tryFromJson(broken("textScale", "1.0")), std::nullopt);
  EXPECT_EQ(AppSettings::tryFromJson(broken("hijriDayOffset", 1.5)), std::nullopt);
  EXPECT_EQ(AppSettings::tryFromJson(broken("showOtherCalendars", 1)), std::nullopt);
  EXPECT_EQ(AppSettings::tryFromJson(nlohmann::ordered_json::array()), std::nullopt);
  auto missing = json;
  missing.erase("palette");
  EXPECT_EQ(AppSettings::tryFromJson(missing), std::nullopt);
  EXPECT_THROW(AppSettings::fromJson(missing), std::invalid_argument);
}

// Limits apply twice: the user's factor is held to 0.85 to 1.6, then the product to 0.85 to 3.0.
// So 2.5 × 1.6 = 4.0 gives 3.0, and 0.8 × 0.85 = 0.68 gives 0.85.
TEST(EffectiveTextScale, SystemTimesUserClampedTo085To3) {
  EXPECT_DOUBLE_EQ(effectiveTextScale(1.0, 1.2), 1.2);
  EXPECT_DOUBLE_EQ(effectiveTextScale(1.5, 1.6), 2.4);
  EXPECT_DOUBLE_EQ(effectiveTextScale(2.5, 1.6), 3.0);
  EXPECT_DOUBLE_EQ(effectiveTextScale(0.8, 0.85), 0.85);
  // A system factor of NaN or 0 counts as 1.0, which leaves the user's 1.2 as it is.
  EXPECT_DOUBLE_EQ(effectiveTextScale(kNaN, 1.2), 1.2);
  EXPECT_DOUBLE_EQ(effectiveTextScale(0.0, 1.2), 1.2);
  EXPECT_DOUBLE_EQ(effectiveTextScale(1.0, 5.0), 1.6);  // the user's factor is clamped first
}

}  // namespace
}  // namespace orvanta
