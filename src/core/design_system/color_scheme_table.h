#pragma once
// The sixteen generated schemes (see tools/oracles/generate_color_schemes.mjs).
#include <span>

#include "core/design_system/color_scheme.h"

namespace orvanta::color_scheme_table {

// Palette order (AppPaletteId), light then dark.
std::span<const ColorScheme> all();

}  // namespace orvanta::color_scheme_table
