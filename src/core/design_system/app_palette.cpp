/*
 * Holds the fixed table of seed colours and the mapping between palette ids and their stored
 * names. Lookup by id searches the table, while the name functions use the enumerator's value as a
 * position in the key list.
 */
#include "core/design_system/app_palette.h"

namespace orvanta {

namespace {

constexpr std::array<AppPalette, 8> kPalettes{{
    {AppPaletteId::emerald, 0xFF0B6B61},
    {AppPaletteId::ocean, 0xFF4F6BED},
    {AppPaletteId::forest, 0xFF2E8B6A},
    {AppPaletteId::sunset, 0xFFE0703A},
    {AppPaletteId::lilac, 0xFF6A4C93},
    {AppPaletteId::peach, 0xFFC4656A},
    {AppPaletteId::lapis, 0xFF1F4E79},
    {AppPaletteId::saffron, 0xFFC48A1A},
}};

// The order must match AppPaletteId, because both name functions convert between value and
// position: lapis has the value 6, so its key is kKeys[6].
constexpr std::array<std::string_view, 8> kKeys{"emerald", "ocean", "forest", "sunset",
                                                "lilac",   "peach", "lapis",  "saffron"};

}  // namespace

const AppPalette& AppPalette::of(AppPaletteId id) {
  for (const AppPalette& palette : kPalettes) {
    if (palette.id == id) return palette;
  }
  // Reached when the id is not one of the enumerators; emerald stands in.
  return kPalettes[0];
}

const std::array<AppPalette, 8>& AppPalette::all() { return kPalettes; }

std::string_view paletteKey(AppPaletteId id) { return kKeys[static_cast<std::size_t>(id)]; }

std::optional<AppPaletteId> tryParsePaletteId(std::string_view key) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i] == key) return static_cast<AppPaletteId>(i);
  }
  return std::nullopt;
}

}  // namespace orvanta
