/*
 * Builds complete themes from a palette and a brightness, and blends two themes for one step of an
 * animation. A build picks a ready-made colour scheme, derives text styles and component colours
 * from it, and adds fixed sizes. A blend starts as a copy of the destination theme and overwrites
 * the colours and the card elevation, so a field not overwritten there takes its new value at the
 * first step.
 */
#include "core/design_system/app_theme.h"

#include "core/design_system/color_scheme_table.h"

namespace orvanta {

namespace {

// The Material 3 type scale: size, weight, line height (pixels), letter
// spacing.
struct BaseStyle {
  double size;
  int weight;
  double lineHeight;
  double letterSpacing;
};

// Rows must keep the order of TextStyleRole, since textTheme pairs them with the roles by
// position.
constexpr BaseStyle kBaseStyles[kTextStyleCount] = {
    {57, 400, 64, -0.25}, {45, 400, 52, 0},   {36, 400, 44, 0},    // display
    {32, 400, 40, 0},     {28, 400, 36, 0},   {24, 400, 32, 0},    // headline
    {22, 400, 28, 0},     {16, 500, 24, 0.15}, {14, 500, 20, 0.1},  // title
    {16, 400, 24, 0.5},   {14, 400, 20, 0.25}, {12, 400, 16, 0.4},  // body
    {14, 500, 20, 0.1},   {12, 500, 16, 0.5}, {11, 500, 16, 0.5},  // label
};

// Long paragraphs of Persian and Arabic need more room between lines than
// the type scale gives.
constexpr double kBodyLineHeight = 1.7;

// The table gives line heights in pixels, but TextStyle wants a multiple of the font size:
// displayLarge becomes 64 / 57, about 1.12. The overrides come after the loop so that they replace
// table values; bodyLarge goes from 24 / 16 = 1.5 to 1.7, which is 27.2 pixels at size 16.
std::array<TextStyle, kTextStyleCount> textTheme(const ColorScheme& colors) {
  std::array<TextStyle, kTextStyleCount> styles{};
  for (std::size_t i = 0; i < kTextStyleCount; ++i) {
    const BaseStyle& base = kBaseStyles[i];
    styles[i] = {base.size, base.weight, base.lineHeight / base.size, base.letterSpacing, colors.onSurface()};
  }
  auto at = [&](TextStyleRole role) -> TextStyle& { return styles[static_cast<std::size_t>(role)]; };
  at(TextStyleRole::bodyLarge).height = kBodyLineHeight;
  at(TextStyleRole::bodyMedium).height = kBodyLineHeight;
  at(TextStyleRole::titleLarge).weight = 700;
  at(TextStyleRole::titleMedium).weight = 600;
  return styles;
}

}  // namespace

const ColorScheme& materialColorScheme(AppPaletteId palette, Brightness brightness) {
  // Two schemes per palette, light at the even position and dark right after it: dark ocean is 1 *
  // 2 + 1 = 3. The palette must be a real enumerator, as the index is not checked.
  const std::size_t index = static_cast<std::size_t>(palette) * 2 + (brightness == Brightness::dark ? 1 : 0);
  return color_scheme_table::all()[index];
}

AppTheme AppTheme::build(const AppPalette& palette, Brightness brightness) {
  const bool dark = brightness == Brightness::dark;
  // Schemes of the table are keyed by palette id; a palette built elsewhere
  // with the same id shares its scheme.
  const ColorScheme& colors = materialColorScheme(palette.id, brightness);
  // Dark cards have no elevation, so a stronger border (0.5 against 0.35) sets them off from the
  // background.
  AppTheme theme{
      .palette = palette,
      .brightness = brightness,
      .colors = colors,
      .fontFamily = kThemeFontFamily,
      .text = textTheme(colors),
      .scaffoldBackground = colors.surface(),
      .appBar = {.background = colors.surface(),
                 .foreground = colors.onSurface(),
                 .elevation = 0,
                 .scrolledUnderElevation = 1,
                 .centerTitle = false},
      .card = {.color = colors.surfaceContainerLow(),
               .shadowColor = withAlpha(colors.shadow(), 0.12),
               .elevation = dark ? 0.0 : 1.0,
               .radius = 20,
               .borderColor = withAlpha(colors.outlineVariant(), dark ? 0.5 : 0.35)},
      .chipBorderColor = withAlpha(colors.outlineVariant(), 0.8),
      .dividerColor = colors.outlineVariant(),
      .holidayColor = dark ? kHolidayColorDark : kHolidayColorLight,
      .controls = {},
  };
  return theme;
}

AppTheme AppTheme::lerp(const AppTheme& from, const AppTheme& to, double t) {
  AppTheme out = to;
  out.colors = lerpScheme(from.colors, to.colors, t);
  // Blending the colour is enough for text, because sizes, weights and spacing do not depend on
  // palette or brightness in a theme made by build.
  for (std::size_t i = 0; i < kTextStyleCount; ++i) out.text[i].color = lerpArgb(from.text[i].color, to.text[i].color, t);
  out.scaffoldBackground = lerpArgb(from.scaffoldBackground, to.scaffoldBackground, t);
  out.appBar.background = lerpArgb(from.appBar.background, to.appBar.background, t);
  out.appBar.foreground = lerpArgb(from.appBar.foreground, to.appBar.foreground, t);
  out.card.color = lerpArgb(from.card.color, to.card.color, t);
  out.card.shadowColor = lerpArgb(from.card.shadowColor, to.card.shadowColor, t);
  out.card.borderColor = lerpArgb(from.card.borderColor, to.card.borderColor, t);
  // Unlike the colour helpers, this does not clamp t, so t should stay within 0..1. From light to
  // dark at t = 0.25 it gives 1 + (0 - 1) * 0.25 = 0.75.
  out.card.elevation = from.card.elevation + (to.card.elevation - from.card.elevation) * t;
  out.chipBorderColor = lerpArgb(from.chipBorderColor, to.chipBorderColor, t);
  out.dividerColor = lerpArgb(from.dividerColor, to.dividerColor, t);
  out.holidayColor = lerpArgb(from.holidayColor, to.holidayColor, t);
  return out;
}

}  // namespace orvanta
