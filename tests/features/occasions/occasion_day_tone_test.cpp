/*
 * Checks how the moods of a day's occasions turn into colours. A tone records whether joy,
 * mourning or both occur, counting holidays that continue from earlier days, and from it come the
 * cell wash, the row wash and the ribbon. Title styles are worked out separately for a single
 * occasion from its own colour, its mood or its kind. Expected colours are packed as ARGB, with
 * the alpha in the top eight bits.
 */
#include <gtest/gtest.h>

#include "core/design_system/color_scheme_table.h"
#include "core/design_system/contrast_text_color.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_day_tone.h"
#include "features/occasions/domain/occasion_title_style.h"

namespace orvanta {
namespace {

// The id combines mood and length, so occasions that differ in either get different ids while mood
// values stay below ten.
OccasionRef withMood(OccasionMood mood, int holidayDays = 0) {
  Occasion o;
  o.id = static_cast<long long>(mood) + 10 * holidayDays;
  o.mood = mood;
  o.holidayDays = holidayDays;
  o.titleFa = "مناسبت";
  return makeOccasion(o);
}

// Shifts the alpha byte down and scales it to 0–1, to compare with the fractions in the tables.
double alphaOf(std::uint32_t argb) { return static_cast<double>(argb >> 24) / 255.0; }

TEST(OccasionDayToneOf, CountsContinuingHolidaysAndIgnoresMoodNone) {
  DayOccasions onlyNone{{withMood(OccasionMood::none), withMood(OccasionMood::none)}, {}};
  EXPECT_FALSE(OccasionDayTone::of(onlyNone));

  // The first list holds the occasions of the day itself and the second those still running, each
  // with its day number. Here nothing starts, but day 2 of a three-day mourning still sets the
  // tone.
  DayOccasions continuingMourning{{}, {{withMood(OccasionMood::mourning, 3), 2}}};
  EXPECT_EQ(OccasionDayTone::of(continuingMourning), OccasionDayTone(false, true));

  // The two moods come from different lists and must merge into one tone.
  DayOccasions both{{withMood(OccasionMood::joy)}, {{withMood(OccasionMood::mourning, 2), 2}}};
  const auto tone = OccasionDayTone::of(both);
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->ribbonKey(), "occasion-mood-joymourning");
  EXPECT_EQ(OccasionDayTone(true, false).ribbonKey(), "occasion-mood-joy");
  // A tone without any mood cannot exist; a day without moods is an empty optional instead.
  EXPECT_THROW(OccasionDayTone(false, false), std::invalid_argument);
}

TEST(OccasionDayToneWash, AlphasScaleForTheSelectedDayAndStopAtTheCap) {
  struct Case {
    OccasionDayTone tone;
    Brightness brightness;
    bool selected;
    bool emphasizeJoy;
    GradientAxis axis;
    std::uint32_t firstRgb;
    double firstAlpha;
    double secondAlpha;
  };
  // Selection multiplies both alphas by 1.2. Dark mourning starts from 0.26 and 0.10, giving 0.312
  // and 0.12. Emphasis raises light joy from 0.34 to 0.42 before scaling.
  const Case cases[] = {
      // 0.42 × 1.2 = 0.504, held at 0.44.
      {{true, false}, Brightness::light, true, true, GradientAxis::topToBottom, 0xFFD54F, 0.44, 0.096},
      {{true, false}, Brightness::light, false, false, GradientAxis::topToBottom, 0xFFD54F, 0.34, 0.08},
      {{true, false}, Brightness::dark, false, true, GradientAxis::topToBottom, 0xFFD86B, 0.34, 0.12},
      {{false, true}, Brightness::dark, true, true, GradientAxis::topToBottom, 0xE4C4CE, 0.312, 0.12},
      {{false, true}, Brightness::light, false, true, GradientAxis::topToBottom, 0x8C697C, 0.20, 0.05},
      {{true, true}, Brightness::light, false, true, GradientAxis::startToEnd, 0xFFD54F, 0.40, 0.18},
      {{true, true}, Brightness::dark, true, false, GradientAxis::startToEnd, 0xFFD86B, 0.36, 0.36},
  };
  for (const Case& c : cases) {
    const LinearGradient wash = c.tone.cellWash(c.brightness, c.selected, c.emphasizeJoy);
    // The rows share the same assertions, so the trace names the failing case by tone, brightness
    // and selection.
    SCOPED_TRACE(c.tone.ribbonKey() + (c.brightness == Brightness::dark ? " dark" : " light") +
                 (c.selected ? " selected" : ""));
    EXPECT_EQ(wash.axis, c.axis);
    ASSERT_EQ(wash.stops.size(), 2u);
    EXPECT_EQ(wash.stops[0].argb & 0xFFFFFF, c.firstRgb);
    // Alpha is stored in eight bits, so rounding can move it by up to half a step. For 0.44, 0.44
    // × 255 = 112.2 is stored as 112, which reads back as about 0.439.
    EXPECT_NEAR(alphaOf(wash.stops[0].argb), c.firstAlpha, 0.5 / 255);
    EXPECT_NEAR(alphaOf(wash.stops[1].argb), c.secondAlpha, 0.5 / 255);
  }
}

TEST(OccasionDayToneWash, RowWashFadesOutOrSitsOnTheTodayBase) {
  const ColorScheme scheme = color_scheme_table::all()[0];  // emerald, light
  const OccasionDayTone joy(true, false);
  const LinearGradient plain = joy.rowWash(Brightness::light, scheme, false, false);
  ASSERT_EQ(plain.stops.size(), 2u);
  // On an ordinary day the tone fades to full transparency at 78% of the row, leaving the rest
  // bare.
  EXPECT_EQ(plain.stops[1].position, 0.78);
  EXPECT_EQ(plain.stops[1].argb >> 24, 0u);
  EXPECT_NEAR(alphaOf(plain.stops[0].argb), 0.34, 0.5 / 255);  // emphasizeJoy off

  const LinearGradient today = joy.rowWash(Brightness::light, scheme, false, true);
  EXPECT_EQ(today.stops[1].argb, withAlpha(scheme.primaryContainer(), 0.28));
  // Today's first stop is two layers merged into one colour: joy at 0.34 × 1.2 = 0.408 over the
  // primary container at 0.55. The scaling thus applies to today as well as to the selected day.
  EXPECT_EQ(today.stops[0].argb, blendOver(withAlpha(0xFFFFD54F, 0.34 * 1.2), withAlpha(scheme.primaryContainer(), 0.55)));
  const LinearGradient selected = joy.rowWash(Brightness::light, scheme, true, false);
  EXPECT_EQ(selected.stops[1].argb, withAlpha(scheme.secondaryContainer(), 0.16));
}

TEST(OccasionDayToneRibbon, BothMoodsRunLeftToRightOneMoodFadesDown) {
  const LinearGradient both = OccasionDayTone(true, true).ribbon(Brightness::dark);
  // With both moods the two colours are opaque and run leftToRight, whereas the cell wash of the
  // same tone runs startToEnd. A single mood keeps its colour and fades to 0.45 instead.
  EXPECT_EQ(both, (LinearGradient{GradientAxis::leftToRight, {{0, 0xFFE6C56A}, {1, 0xFFE4C4CE}}}));
  const LinearGradient mourning = OccasionDayTone(false, true).ribbon(Brightness::light);
  EXPECT_EQ(mourning, (LinearGradient{GradientAxis::topToBottom, {{0, 0xFF7A5566}, {1, withAlpha(0xFF7A5566, 0.45)}}}));
  EXPECT_EQ(OccasionDayTone(true, false).ribbonOnPrimary().stops[1].argb, 0xFFFFF4D2u);
  EXPECT_EQ(OccasionDayTone(false, true).ribbonOnPrimary().stops[0].argb, 0xFFF6D5DEu);
}

TEST(OccasionTitleStyleOf, OwnColourMoodFillAndScorpioText) {
  constexpr std::uint32_t kOnSurface = 0xFF111111;
  Occasion green;
  green.backgroundColor = "#1b5e20";
  green.isBold = true;
  green.mood = OccasionMood::joy;
  // An occasion's own colour wins over the mood's fill, but the mood still supplies the icon,
  // drawn in the text colour to stay readable on that fill.
  const OccasionTitleStyle own = OccasionTitleStyle::of(green, Brightness::light, kOnSurface);
  EXPECT_EQ(own.fill, 0xFF1B5E20u);
  EXPECT_EQ(own.textColor, kWhiteArgb);
  EXPECT_TRUE(own.bold);
  EXPECT_EQ(own.icon, OccasionMood::joy);
  EXPECT_EQ(own.iconColor, kWhiteArgb);

  // Just "#" followed by exactly six hex digits is accepted. These fail on length, the missing
  // sign, a non-hex letter and a seventh digit, and the style falls back to no fill.
  for (const char* ignored : {"#FFF", "1b5e20", "#1b5e2g", "#1b5e200"}) {
    Occasion o;
    o.backgroundColor = ignored;
    const OccasionTitleStyle style = OccasionTitleStyle::of(o, Brightness::dark, kOnSurface);
    EXPECT_FALSE(style.fill) << ignored;
    EXPECT_EQ(style.textColor, kOnSurface) << ignored;
  }
  Occasion pale;
  pale.backgroundColor = "#FFF9C4";
  // The text colour is chosen from the fill, not from the theme, so a pale fill gets black text in
  // the dark theme too.
  EXPECT_EQ(OccasionTitleStyle::of(pale, Brightness::dark, kOnSurface).textColor, kBlackArgb);
  EXPECT_FALSE(OccasionTitleStyle::of(pale, Brightness::dark, kOnSurface).icon);

  Occasion mourning;
  mourning.mood = OccasionMood::mourning;
  const OccasionTitleStyle mauve = OccasionTitleStyle::of(mourning, Brightness::light, kOnSurface);
  // The mood's fill is a thin tint, so the text keeps the surface colour and just the icon takes
  // the full mood colour.
  EXPECT_EQ(mauve.fill, withAlpha(0xFF7A5566, 0.10));
  EXPECT_EQ(mauve.textColor, kOnSurface);
  EXPECT_EQ(mauve.icon, OccasionMood::mourning);
  EXPECT_EQ(mauve.iconColor, 0xFF7A5566u);
  EXPECT_EQ(OccasionTitleStyle::of(mourning, Brightness::dark, kOnSurface).fill, withAlpha(0xFFE4C4CE, 0.24));

  const OccasionList& scorpio = MoonInScorpioOccasions::forYear(1404);
  ASSERT_FALSE(scorpio.empty());
  // Moon in Scorpio occasions are marked by red text and no fill.
  const OccasionTitleStyle red = OccasionTitleStyle::of(*scorpio.front(), Brightness::light, kOnSurface);
  EXPECT_FALSE(red.fill);
  EXPECT_EQ(red.textColor, 0xFFD32F2Fu);
}

// At a luminance of about 0.179 black and white text contrast equally: 1.05 / 0.229 and 0.229 /
// 0.05 both give roughly 4.58. Lighter backgrounds take black text, darker ones white.
TEST(OccasionTitleStyleOf, TextOnColourFlipsAtTheLuminanceThreshold) {
  EXPECT_EQ(contrastTextColor(0xFFFFFFFF), kBlackArgb);
  EXPECT_EQ(contrastTextColor(0xFF000000), kWhiteArgb);
  EXPECT_EQ(contrastTextColor(0xFF33A6A4), kBlackArgb);  // the default info colour
  // Greys around 0.179: 0x75 gives 0.1779, 0x76 gives 0.1812.
  EXPECT_EQ(contrastTextColor(0xFF757575), kWhiteArgb);
  EXPECT_EQ(contrastTextColor(0xFF767676), kBlackArgb);
}

}  // namespace
}  // namespace orvanta
