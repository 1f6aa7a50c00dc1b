/*
 * Measures contrast by the WCAG formulas and uses it to choose or adjust a text colour. readableOn
 * tests the colour as given, then searches for the smallest mix with black and with white that
 * passes, and takes the smaller of the two. The measurements ignore alpha, so see-through
 * backgrounds have to be flattened with blendOver beforehand.
 */
#include "core/design_system/contrast_text_color.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/design_system/color_scheme.h"

namespace orvanta {
namespace {

// Undoes the sRGB gamma of one channel, since luminance is a weighted sum of linear light. Channel
// value 128 is 0.502 of full scale but only about 0.216 in linear light.
double linearChannel(std::uint32_t argb, int shift) {
  const double c = static_cast<double>((argb >> shift) & 0xFF) / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double leastContrast(std::uint32_t argb, std::span<const std::uint32_t> backgrounds) {
  // 21 is the highest possible ratio (1.05 / 0.05), so the first background can only lower it.
  double least = 21;
  for (const std::uint32_t background : backgrounds) least = std::min(least, contrastRatio(argb, background));
  return least;
}

// The smallest share of `extreme` mixed into `argb` that reaches `target`,
// or none when even the extreme itself does not.
std::optional<double> shareToReach(std::uint32_t argb, std::uint32_t extreme,
                                   std::span<const std::uint32_t> backgrounds, double target) {
  // Past this test a share of 1 is known to pass, so the loop below finds a passing step at the
  // latest at i = 32.
  if (leastContrast(extreme, backgrounds) < target) return std::nullopt;
  // The contrast need not grow steadily with the share (a background may lie
  // between the colour and the extreme): find the first passing step, then
  // narrow it down between that step and the one before.
  constexpr int kSteps = 32;
  double low = 0, high = 1;
  for (int i = 1; i <= kSteps; ++i) {
    const double share = static_cast<double>(i) / kSteps;
    if (leastContrast(lerpArgb(argb, extreme, share), backgrounds) >= target) {
      high = share;
      low = static_cast<double>(i - 1) / kSteps;
      break;
    }
  }
  // Ten halvings shrink the 1/32 interval to 1/32768. high holds a share that passed throughout,
  // which is why it is returned and not the middle.
  for (int i = 0; i < 10; ++i) {
    const double middle = (low + high) / 2;
    (leastContrast(lerpArgb(argb, extreme, middle), backgrounds) >= target ? high : low) = middle;
  }
  return high;
}

}  // namespace

double relativeLuminance(std::uint32_t argb) {
  return 0.2126 * linearChannel(argb, 16) + 0.7152 * linearChannel(argb, 8) + 0.0722 * linearChannel(argb, 0);
}

std::uint32_t contrastTextColor(std::uint32_t argb) {
  const double luminance = relativeLuminance(argb);
  // Mid grey 0xFF808080 has a luminance of about 0.216 and gets black, at roughly 5.3:1 against
  // 3.9:1 for white.
  return luminance > kBlackTextLuminanceThreshold ? kBlackArgb : kWhiteArgb;
}

double contrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  // The larger luminance goes on top, so the order of arguments does not matter. The 0.05 terms
  // also keep the divisor above zero for black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t readableOn(std::uint32_t argb, std::span<const std::uint32_t> backgrounds, double target) {
  argb |= 0xFF000000u;
  if (backgrounds.empty() || leastContrast(argb, backgrounds) >= target) return argb;
  const std::optional<double> darker = shareToReach(argb, kBlackArgb, backgrounds, target);
  const std::optional<double> lighter = shareToReach(argb, kWhiteArgb, backgrounds, target);
  // Equal shares go to black.
  if (darker && (!lighter || *darker <= *lighter)) return lerpArgb(argb, kBlackArgb, *darker) | 0xFF000000u;
  if (lighter) return lerpArgb(argb, kWhiteArgb, *lighter) | 0xFF000000u;
  return leastContrast(kBlackArgb, backgrounds) >= leastContrast(kWhiteArgb, backgrounds) ? kBlackArgb : kWhiteArgb;
}

std::uint32_t blendOver(std::uint32_t top, std::uint32_t bottom) {
  const double at = static_cast<double>(top >> 24) / 255.0;
  const double ab = static_cast<double>(bottom >> 24) / 255.0;
  // Neither input is premultiplied, so each channel is weighted by its coverage and divided by the
  // combined alpha. 0x80FFFFFF over opaque black gives 0xFF808080.
  const double a = at + ab * (1 - at);
  // Two fully transparent colours would otherwise divide by zero below.
  if (a <= 0) return 0;
  const auto channel = [&](int shift) {
    const double ct = static_cast<double>((top >> shift) & 0xFF);
    const double cb = static_cast<double>((bottom >> shift) & 0xFF);
    const double c = (ct * at + cb * ab * (1 - at)) / a;
    return static_cast<std::uint32_t>(std::lround(c)) << shift;
  };
  return (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace orvanta
