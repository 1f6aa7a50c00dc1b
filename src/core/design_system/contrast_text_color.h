#pragma once
// Black or white text on a coloured background, chosen by the background's
// WCAG 2.x relative luminance: black above 0.179 (where the contrast with
// black beats the contrast with white), white otherwise.
#include <cstdint>

namespace orvanta {

inline constexpr double kBlackTextLuminanceThreshold = 0.179;
inline constexpr std::uint32_t kBlackArgb = 0xFF000000;
inline constexpr std::uint32_t kWhiteArgb = 0xFFFFFFFF;

// Of the RGB channels; alpha is ignored.
double relativeLuminance(std::uint32_t argb);
// White also when the luminance is not a number.
std::uint32_t contrastTextColor(std::uint32_t argb);
// `top` drawn over `bottom` (source-over), both ARGB.
std::uint32_t blendOver(std::uint32_t top, std::uint32_t bottom);

}  // namespace orvanta
