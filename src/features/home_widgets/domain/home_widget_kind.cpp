/*
 * Maps widget kinds to their text keys and default palettes and finds both again by key. Kinds
 * index the tables through their enum position, while keys are found by a linear search that
 * compares exact text.
 */
#include "features/home_widgets/domain/home_widget_kind.h"

namespace orvanta {

namespace {

// Entries follow the enum's declaration order, since homeWidgetKindKey() indexes by enum value; a
// swapped pair would exchange two kinds' keys.
constexpr std::array<std::string_view, 12> kKeys{
    "weather", "hourly", "daily", "outlook", "calendar", "prayers",
    "glance",  "week",   "band",  "qibla",   "airDaily", "airSummary",
};

}  // namespace

// at() throws std::out_of_range for a number cast to the enum from outside 0..11.
std::string_view homeWidgetKindKey(HomeWidgetKind kind) { return kKeys.at(static_cast<std::size_t>(kind)); }

std::optional<HomeWidgetKind> homeWidgetKindFromKey(std::string_view key) {
  for (HomeWidgetKind kind : kHomeWidgetKinds) {
    if (homeWidgetKindKey(kind) == key) return kind;
  }
  return std::nullopt;
}

std::string homeWidgetKindText(HomeWidgetKind kind) {
  return "HomeWidgetKind." + std::string(homeWidgetKindKey(kind));
}

int homeWidgetKindIndex(HomeWidgetKind kind) { return static_cast<int>(kind); }

bool isAirQuality(HomeWidgetKind kind) {
  return kind == HomeWidgetKind::airDaily || kind == HomeWidgetKind::airSummary;
}

const WidgetPalette* findWidgetPalette(std::string_view key) {
  for (const WidgetPalette& palette : kWidgetPalettes) {
    if (palette.key == key) return &palette;
  }
  return nullptr;
}

std::string_view defaultPaletteOf(HomeWidgetKind kind) {
  // The modulo wraps twelve kinds over five palettes: airSummary has index 11, and 11 % 5 = 1
  // gives "midnight".
  return kWidgetPalettes[static_cast<std::size_t>(homeWidgetKindIndex(kind)) % kWidgetPalettes.size()].key;
}

}  // namespace orvanta
