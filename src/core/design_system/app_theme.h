#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/design_system/app_palette.h"
#include "core/design_system/color_scheme.h"

namespace orvanta {

enum class Brightness { light, dark };

inline constexpr std::string_view kThemeFontFamily = "IRANSansX";
// Theme changes (brightness, palette) animate linearly over this time.
inline constexpr int kThemeAnimationMs = 200;

// Fridays and official holidays.
inline constexpr std::uint32_t kHolidayColorLight = 0xFFD32F2F;
inline constexpr std::uint32_t kHolidayColorDark = 0xFFFF8A80;

// The Material 3 type scale.
enum class TextStyleRole {
  displayLarge, displayMedium, displaySmall,
  headlineLarge, headlineMedium, headlineSmall,
  titleLarge, titleMedium, titleSmall,
  bodyLarge, bodyMedium, bodySmall,
  labelLarge, labelMedium, labelSmall,
};
inline constexpr std::string_view kTextStyleRoleNames[] = {
    "displayLarge", "displayMedium", "displaySmall", "headlineLarge", "headlineMedium",
    "headlineSmall", "titleLarge",   "titleMedium",  "titleSmall",    "bodyLarge",
    "bodyMedium",    "bodySmall",    "labelLarge",   "labelMedium",   "labelSmall",
};
inline constexpr std::size_t kTextStyleCount = std::size(kTextStyleRoleNames);

struct TextStyle {
  double fontSize;       // logical pixels before the text scale
  int weight;            // 100..900
  double height;         // line height as a multiple of the font size
  double letterSpacing;  // logical pixels
  std::uint32_t color;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct CardStyle {
  std::uint32_t color;
  std::uint32_t shadowColor;
  double elevation;
  double radius;
  std::uint32_t borderColor;
  friend bool operator==(const CardStyle&, const CardStyle&) = default;
};

struct AppBarStyle {
  std::uint32_t background;
  std::uint32_t foreground;
  double elevation;
  double scrolledUnderElevation;
  bool centerTitle;
  friend bool operator==(const AppBarStyle&, const AppBarStyle&) = default;
};

// Shapes and sizes shared by buttons, segmented buttons and list tiles.
struct ControlMetrics {
  double minimumHeight = 48;    // also the minimum tap target
  double radius = 14;           // buttons, segmented buttons, list tiles
  double listTileHorizontalPadding = 16;
  double dividerSpace = 1;
  friend bool operator==(const ControlMetrics&, const ControlMetrics&) = default;
};

// A complete theme: a pure function of palette and brightness.
struct AppTheme {
  AppPalette palette;
  Brightness brightness;
  ColorScheme colors;
  std::string_view fontFamily;
  std::array<TextStyle, kTextStyleCount> text;
  std::uint32_t scaffoldBackground;
  AppBarStyle appBar;
  CardStyle card;
  std::uint32_t chipBorderColor;
  std::uint32_t dividerColor;
  std::uint32_t holidayColor;
  ControlMetrics controls;

  const TextStyle& style(TextStyleRole role) const { return text[static_cast<std::size_t>(role)]; }

  static AppTheme build(const AppPalette& palette, Brightness brightness);
  // A step of the theme animation: every colour blended from `from` to `to`;
  // everything else is `to`'s.
  static AppTheme lerp(const AppTheme& from, const AppTheme& to, double t);

  friend bool operator==(const AppTheme&, const AppTheme&) = default;
};

// The Material 3 scheme grown from a palette's seed (fidelity variant).
const ColorScheme& materialColorScheme(AppPaletteId palette, Brightness brightness);

}  // namespace orvanta
