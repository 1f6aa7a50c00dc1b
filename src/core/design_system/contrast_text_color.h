#pragma once
// Black or white text on a coloured background, chosen by the background's
// WCAG 2.x relative luminance: black above 0.179 (where the contrast with
// black beats the contrast with white), white otherwise; and a text colour
// lifted just far enough to be readable on the backgrounds it sits on.
//
//   const std::uint32_t backgrounds[] = {blendOver(wash, card), card};
//   const std::uint32_t ink = readableOn(kHolidayRed, backgrounds);   // at least 4.5:1 on both
#include <cstdint>
#include <span>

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

// The WCAG 2.x contrast ratio of two colours' RGB, 1..21.
double contrastRatio(std::uint32_t a, std::uint32_t b);

// The contrast normal text needs (WCAG 2.x level AA).
inline constexpr double kReadableContrast = 4.5;

// `argb` (made opaque) when it reaches `target` against every background;
// otherwise `argb` mixed with black or with white, whichever needs the
// smaller share, just far enough to reach it. When neither can, black or
// white, whichever contrasts more. No backgrounds: `argb` made opaque.
std::uint32_t readableOn(std::uint32_t argb, std::span<const std::uint32_t> backgrounds,
                         double target = kReadableContrast);

}  // namespace orvanta
