#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvanta {

// The eight seed palettes, in the order the settings offer them; screens
// index per-palette accents by this position.
enum class AppPaletteId { emerald, ocean, forest, sunset, lilac, peach, lapis, saffron };

inline constexpr AppPaletteId kDefaultPaletteId = AppPaletteId::emerald;

struct AppPalette {
  AppPaletteId id;
  std::uint32_t seedColor;  // ARGB

  // The list entry of `id`.
  static const AppPalette& of(AppPaletteId id);
  // Every palette, one per id, in the enumeration's order.
  static const std::array<AppPalette, 8>& all();

  friend bool operator==(const AppPalette&, const AppPalette&) = default;
};

// The stored text of a palette is its name ("emerald" ...); reading accepts
// only an exact, case-sensitive match.
std::string_view paletteKey(AppPaletteId id);
std::optional<AppPaletteId> tryParsePaletteId(std::string_view key);

}  // namespace orvanta
