#pragma once
// The twelve kinds of home widget and the five background palettes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// Declaration order matters: a kind's default palette is the palette at
// (index mod 5).
enum class HomeWidgetKind {
  weather,
  hourly,
  daily,
  outlook,
  calendar,
  prayers,
  glance,
  week,
  band,
  qibla,
  airDaily,
  airSummary,
};

inline constexpr std::array<HomeWidgetKind, 12> kHomeWidgetKinds{
    HomeWidgetKind::weather, HomeWidgetKind::hourly,   HomeWidgetKind::daily,    HomeWidgetKind::outlook,
    HomeWidgetKind::calendar, HomeWidgetKind::prayers, HomeWidgetKind::glance,   HomeWidgetKind::week,
    HomeWidgetKind::band,    HomeWidgetKind::qibla,    HomeWidgetKind::airDaily, HomeWidgetKind::airSummary,
};

// The order in which the gallery shows the kinds.
inline constexpr std::array<HomeWidgetKind, 12> kGalleryKindOrder{
    HomeWidgetKind::prayers, HomeWidgetKind::glance, HomeWidgetKind::qibla,    HomeWidgetKind::calendar,
    HomeWidgetKind::weather, HomeWidgetKind::band,   HomeWidgetKind::outlook,  HomeWidgetKind::hourly,
    HomeWidgetKind::daily,   HomeWidgetKind::week,   HomeWidgetKind::airDaily, HomeWidgetKind::airSummary,
};

// The key of a kind: its name ("airDaily"); also its label key.
std::string_view homeWidgetKindKey(HomeWidgetKind kind);
// The kind of a key; absent for anything else.
std::optional<HomeWidgetKind> homeWidgetKindFromKey(std::string_view key);
// "HomeWidgetKind.<key>".
std::string homeWidgetKindText(HomeWidgetKind kind);
int homeWidgetKindIndex(HomeWidgetKind kind);
bool isAirQuality(HomeWidgetKind kind);

// The palettes, in order; each has the three stops (ARGB) of the background
// gradient from the top-left to the bottom-right corner.
struct WidgetPalette {
  std::string_view key;
  std::array<std::uint32_t, 3> colors;
};
inline constexpr std::array<WidgetPalette, 5> kWidgetPalettes{{
    {"emerald", {0xFF1F8A80, 0xFF0E4F4C, 0xFF06262C}},
    {"midnight", {0xFF3A4668, 0xFF1C2438, 0xFF0B1020}},
    {"ocean", {0xFF2E74A8, 0xFF1A4E78, 0xFF0E2C44}},
    {"plum", {0xFF7A4E78, 0xFF4A3050, 0xFF241428}},
    {"sand", {0xFFFFF6E8, 0xFFF3E0C4, 0xFFE4CBA6}},
}};

// The palette of a key; nullptr for anything else.
const WidgetPalette* findWidgetPalette(std::string_view key);
std::string_view defaultPaletteOf(HomeWidgetKind kind);

}  // namespace orvanta
