/*
 * Checks the rules for reading, writing and editing the persistent notification settings as plain
 * values, without a store or controller. Stored text that cannot be used gives the defaults as a
 * whole, whereas a bad flag or size costs that one field. Colours are stricter: fromJson and
 * withValue throw on one that is out of range or not finite, tryFromJson turns this into nullopt,
 * and fromStoredText into the defaults.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "features/home_widgets/domain/persistent_notification_settings.h"

namespace {

using orvanta::PersistentNotificationSettings;
using Json = nlohmann::ordered_json;

// Wraps the text in std::string because fromStoredText takes an optional, with nullopt for nothing
// stored.
PersistentNotificationSettings stored(const char* text) {
  return PersistentNotificationSettings::fromStoredText(std::string(text));
}

TEST(PersistentNotificationRead, DefaultsForMissingOrUnreadableText) {
  const PersistentNotificationSettings defaults;
  EXPECT_FALSE(defaults.enabled);
  EXPECT_TRUE(defaults.otherDates && defaults.dayBadge && defaults.prayers && defaults.remaining && defaults.virtue);
  EXPECT_FALSE(defaults.weather || defaults.occasions || defaults.scorpio);
  EXPECT_EQ(defaults.primaryDateColor, 0xFFF5F7FAu);
  EXPECT_EQ(defaults.secondaryDateColor, 0xFF33A6A4u);
  EXPECT_EQ(defaults.infoColor, 0xFF33A6A4u);
  EXPECT_EQ(PersistentNotificationSettings::fromStoredText(std::nullopt), defaults);
  // 4294967296 is 2^32, one more than the largest colour 0xFFFFFFFF.
  for (const char* text : {"", "[1]", "{", "null", "\"x\"", R"({"primaryDateColor": 1.5e300})",
                           R"({"infoColor": -1})", R"({"secondaryDateColor": 4294967296})"}) {
    EXPECT_EQ(stored(text), defaults) << text;
  }
}

TEST(PersistentNotificationRead, FieldRules) {
  // Flags accept real booleans only: the string "true" leaves enabled at false, and 0 leaves
  // otherDates at true.
  const PersistentNotificationSettings flags =
      stored(R"({"enabled": "true", "weather": true, "otherDates": 0, "prayers": false, "virtue": null})");
  EXPECT_FALSE(flags.enabled);
  EXPECT_TRUE(flags.weather);
  EXPECT_TRUE(flags.otherDates);
  EXPECT_FALSE(flags.prayers);
  EXPECT_TRUE(flags.virtue);

  const PersistentNotificationSettings scales =
      stored(R"({"dateFontScale": 0.5, "dayNumberScale": 0.5, "prayerFontScale": "1.2"})");
  // The lower limits differ: 0.5 becomes 0.8 for the date but 0.85 for the day number. A numeric
  // string is not converted and gives 1.0.
  EXPECT_DOUBLE_EQ(scales.dateFontScale, 0.8);
  EXPECT_DOUBLE_EQ(scales.dayNumberScale, 0.85);
  EXPECT_DOUBLE_EQ(scales.prayerFontScale, 1.0);
  EXPECT_DOUBLE_EQ(stored(R"({"prayerFontScale": 9})").prayerFontScale, 1.6);
  // Sizes must be finite too: an infinite one takes the default, it is not
  // clamped to an edge nobody chose. (Stored text with a number too large
  // for a double does not parse and gives the defaults as a whole.)
  const auto infinite = PersistentNotificationSettings::fromJson(
      Json{{"dateFontScale", INFINITY}, {"prayerFontScale", -INFINITY}, {"dayNumberScale", NAN}, {"enabled", true}});
  EXPECT_DOUBLE_EQ(infinite.dateFontScale, 1.0);
  EXPECT_DOUBLE_EQ(infinite.prayerFontScale, 1.0);
  EXPECT_DOUBLE_EQ(infinite.dayNumberScale, 1.0);
  // The three bad sizes do not affect the rest of the record; enabled is still read.
  EXPECT_TRUE(infinite.enabled);
  // The overflow fails in the parser, before the field rules apply, so the valid enabled flag is
  // lost too.
  EXPECT_EQ(stored(R"({"enabled": true, "dateFontScale": 1e999})"), PersistentNotificationSettings{});
  EXPECT_THROW(PersistentNotificationSettings::fromJson(Json{{"infoColor", INFINITY}}),
               orvanta::PersistentNotificationColorError);

  EXPECT_EQ(stored(R"({"secondaryDateColor": 4294955366})").infoColor, 0xFFFFD166u);
  // An infoColor that is not a number follows secondaryDateColor, just like a missing one; it is
  // not treated as an error.
  EXPECT_EQ(stored(R"({"secondaryDateColor": 4294955366, "infoColor": "red"})").infoColor, 0xFFFFD166u);
  // The fraction is cut off, not rounded: .9 does not move the colour up by one.
  EXPECT_EQ(stored(R"({"infoColor": 4294955366.9})").infoColor, 0xFFFFD166u);
  // Zero is a valid colour and must not be mistaken for a missing one; the next line covers the
  // upper end.
  EXPECT_EQ(stored(R"({"primaryDateColor": 0})").primaryDateColor, 0u);
  EXPECT_EQ(stored(R"({"primaryDateColor": 4294967295})").primaryDateColor, 0xFFFFFFFFu);

  // Cutting off the fraction would turn -0.5 into a valid 0, so the range has to be checked on the
  // number as given.
  EXPECT_THROW(PersistentNotificationSettings::fromJson(Json{{"infoColor", -0.5}}),
               orvanta::PersistentNotificationColorError);
  EXPECT_EQ(PersistentNotificationSettings::tryFromJson(Json{{"infoColor", 5e9}}), std::nullopt);
}

TEST(PersistentNotificationWrite, KeyOrderAndEdits) {
  // Compares the exact text, which pins the key order. Colours are written as unsigned decimals:
  // 0xFFF5F7FA is 4294309882 and 0xFF33A6A4 is 4281575076.
  EXPECT_EQ(PersistentNotificationSettings{}.toJsonText(),
            R"({"enabled":false,"otherDates":true,"dayBadge":true,"weather":false,"prayers":true,"remaining":true,)"
            R"("occasions":false,"scorpio":false,"virtue":true,"dateFontScale":1.0,"dayNumberScale":1.0,)"
            R"("prayerFontScale":1.0,"primaryDateColor":4294309882,"secondaryDateColor":4281575076,)"
            R"("infoColor":4281575076})");
  const PersistentNotificationSettings base;
  // withValue returns a changed copy and leaves base alone, which is why base can be used again
  // for each edit below.
  EXPECT_DOUBLE_EQ(base.withValue("dayNumberScale", 2).dayNumberScale, 1.6);
  PersistentNotificationSettings expected = base;
  expected.weather = true;
  EXPECT_EQ(base.withValue("weather", true), expected);
  EXPECT_EQ(base.withValue("infoColor", 4294955366.0).infoColor, 0xFFFFD166u);
  // An edit to a colour that is not finite throws instead of falling back, so the caller has to
  // handle the error.
  EXPECT_THROW((void)base.withValue("infoColor", std::nan("")), orvanta::PersistentNotificationColorError);
}

}  // namespace
