/*
 * Pins the colour palettes, the Material colour schemes and the themes built from them. The checks
 * run from the bottom up: palette ids, keys and seeds first, then the scheme of each palette and
 * brightness against a JSON fixture, then the card, text and blending rules that AppTheme adds on
 * top. The tests share no state, and only the fixture test reads from disk.
 */
#include "core/design_system/app_theme.h"

#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

// std::stoul in base 16 accepts digits with or without a 0x prefix and throws when the text starts
// with no hex digit, so a malformed fixture colour fails the test.
std::uint32_t parseArgb(const std::string& text) { return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16)); }

TEST(AppPalette, EightPalettesInOrderWithTheirSeeds) {
  // Position matters here: the index is cast to AppPaletteId below, so row 3, sunset, must be both
  // enum value 3 and entry 3 of all().
  const std::pair<const char*, std::uint32_t> expected[] = {
      {"emerald", 0xFF0B6B61}, {"ocean", 0xFF4F6BED}, {"forest", 0xFF2E8B6A}, {"sunset", 0xFFE0703A},
      {"lilac", 0xFF6A4C93},   {"peach", 0xFFC4656A}, {"lapis", 0xFF1F4E79},  {"saffron", 0xFFC48A1A},
  };
  // Fatal on purpose, because the loop indexes all() by the rows of the expected table.
  ASSERT_EQ(AppPalette::all().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto id = static_cast<AppPaletteId>(i);
    EXPECT_EQ(AppPalette::all()[i].id, id);
    EXPECT_EQ(AppPalette::of(id).seedColor, expected[i].second);
    EXPECT_EQ(paletteKey(id), expected[i].first);
    EXPECT_EQ(tryParsePaletteId(expected[i].first), id);
  }
  EXPECT_EQ(kDefaultPaletteId, AppPaletteId::emerald);
  // Parsing is exact: case, an empty key and a trailing space all count, and a miss gives nullopt
  // rather than the default palette.
  for (const char* unknown : {"Emerald", "", "emerald ", "teal"}) EXPECT_EQ(tryParsePaletteId(unknown), std::nullopt);
}

// The table compiled into the app equals the package's schemes committed as
// a fixture (the node test keeps both in step with the package).
TEST(ColorSchemes, AllSixteenMatchTheReferenceFixture) {
  std::ifstream in(std::string(ORVANTA_FIXTURES_DIR) + "/design_system/color_schemes.json");
  ASSERT_TRUE(in) << "missing fixture";
  const auto doc = nlohmann::json::parse(in);
  const auto& roles = doc.at("roles");
  // The loops below index the compiled role names with this count, so a fixture of another length
  // has to stop the test here.
  ASSERT_EQ(roles.size(), kColorRoleCount);
  for (std::size_t i = 0; i < kColorRoleCount; ++i) EXPECT_EQ(roles[i].get<std::string>(), kColorRoleNames[i]);

  // A set counts a repeated pair once, so the final 16 means sixteen different pairs, 8 palettes
  // times 2 brightnesses, and not just sixteen entries.
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& entry : doc.at("schemes")) {
    const std::string name = entry.at("palette");
    const std::string brightnessName = entry.at("brightness");
    seen.insert({name, brightnessName});
    const auto id = tryParsePaletteId(name);
    ASSERT_TRUE(id) << name;
    EXPECT_EQ(AppPalette::of(*id).seedColor, parseArgb(entry.at("seed"))) << name;
    const Brightness brightness = brightnessName == "dark" ? Brightness::dark : Brightness::light;
    const ColorScheme& scheme = materialColorScheme(*id, brightness);
    for (std::size_t i = 0; i < kColorRoleCount; ++i) {
      const std::string role(kColorRoleNames[i]);
      EXPECT_EQ(scheme.argb[i], parseArgb(entry.at("colors").at(role)))
          << name << " " << brightnessName << " " << role;
    }
  }
  EXPECT_EQ(seen.size(), 16u);
}

TEST(ColorSchemes, FidelityKeepsTheSeedAsPrimaryContainerInLight) {
  // A property of the fidelity variant worth pinning: the seed itself is the
  // light primary container for a seed of mid tone.
  EXPECT_EQ(materialColorScheme(AppPaletteId::emerald, Brightness::light).primaryContainer(), 0xFF0B6B61u);
  // Shows that the brightness argument really selects a different scheme.
  EXPECT_NE(materialColorScheme(AppPaletteId::emerald, Brightness::light),
            materialColorScheme(AppPaletteId::emerald, Brightness::dark));
}

TEST(AppTheme, CardsDifferByBrightness) {
  for (const AppPalette& palette : AppPalette::all()) {
    const AppTheme light = AppTheme::build(palette, Brightness::light);
    const AppTheme dark = AppTheme::build(palette, Brightness::dark);
    EXPECT_EQ(light.card.elevation, 1.0);
    EXPECT_EQ(dark.card.elevation, 0.0);
    EXPECT_EQ(light.card.borderColor >> 24, 89u);   // round(0.35 × 255)
    EXPECT_EQ(dark.card.borderColor >> 24, 128u);   // round(0.5 × 255)
    // The mask drops the alpha byte: the border takes its RGB from outlineVariant but carries its
    // own opacity.
    EXPECT_EQ(light.card.borderColor & 0xFFFFFF, light.colors.outlineVariant() & 0xFFFFFF);
    EXPECT_EQ(light.card.color, light.colors.surfaceContainerLow());
    EXPECT_EQ(light.card.shadowColor >> 24, 31u);   // round(0.12 × 255)
    EXPECT_EQ(light.card.radius, 20);
    EXPECT_EQ(light.chipBorderColor >> 24, 204u);   // round(0.8 × 255)
    EXPECT_EQ(light.scaffoldBackground, light.colors.surface());
    EXPECT_EQ(light.dividerColor, light.colors.outlineVariant());
    EXPECT_EQ(light.holidayColor, 0xFFD32F2Fu);
    EXPECT_EQ(dark.holidayColor, 0xFFFF8A80u);
    EXPECT_EQ(light.palette, palette);
    EXPECT_EQ(light.fontFamily, "IRANSansX");
  }
}

TEST(AppTheme, TextStyles) {
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const AppTheme theme = AppTheme::build(AppPalette::of(AppPaletteId::ocean), brightness);
    // Exact comparison works because 1.7 is the same literal on both sides; the headings below are
    // quotients, such as 28 / 22, and get a tolerance for rounding.
    EXPECT_EQ(theme.style(TextStyleRole::bodyLarge).height, 1.7);
    EXPECT_EQ(theme.style(TextStyleRole::bodyMedium).height, 1.7);
    // Headings keep the type scale's line height.
    EXPECT_DOUBLE_EQ(theme.style(TextStyleRole::titleLarge).height, 28.0 / 22.0);
    EXPECT_DOUBLE_EQ(theme.style(TextStyleRole::headlineMedium).height, 36.0 / 28.0);
    EXPECT_EQ(theme.style(TextStyleRole::titleLarge).weight, 700);
    EXPECT_EQ(theme.style(TextStyleRole::titleMedium).weight, 600);
    EXPECT_EQ(theme.style(TextStyleRole::titleSmall).weight, 500);
    EXPECT_EQ(theme.style(TextStyleRole::bodySmall).fontSize, 12);
    for (const TextStyle& style : theme.text) EXPECT_EQ(style.color, theme.colors.onSurface());
  }
}

TEST(AppTheme, LerpBlendsColoursAndEndsAtTheTarget) {
  const AppTheme from = AppTheme::build(AppPalette::of(AppPaletteId::emerald), Brightness::light);
  const AppTheme to = AppTheme::build(AppPalette::of(AppPaletteId::sunset), Brightness::dark);
  // Whole themes are compared at 1.0, so fields that cannot be blended must also have switched to
  // the target; at 0.0 only the colours are checked.
  EXPECT_EQ(AppTheme::lerp(from, to, 1.0), to);
  EXPECT_EQ(AppTheme::lerp(from, to, 0.0).colors, from.colors);
  // Each channel goes from 0 to 255, and the midpoint 127.5 rounds up to 128, which is 0x80.
  EXPECT_EQ(lerpArgb(0xFF000000, 0xFFFFFFFF, 0.5), 0xFF808080u);
  // Alpha is blended like the other channels, while equal RGB values stay as they are.
  EXPECT_EQ(lerpArgb(0x00102030, 0xFF102030, 0.5), 0x80102030u);
  // A position beyond 1 is clamped to the end colour instead of overflowing the channels.
  EXPECT_EQ(lerpArgb(0xFF000000, 0xFFFFFFFF, 7.0), 0xFFFFFFFFu);
  EXPECT_EQ(withAlpha(0xFF123456, 0.0), 0x00123456u);
  // The new alpha replaces the old one rather than scaling it, and 2.0 is clamped to full opacity.
  EXPECT_EQ(withAlpha(0x00123456, 2.0), 0xFF123456u);
}

}  // namespace
}  // namespace orvanta
