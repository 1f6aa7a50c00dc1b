#include "core/design_system/contrast_text_color.h"

#include <cmath>

namespace orvanta {
namespace {

double linearChannel(std::uint32_t argb, int shift) {
  const double c = static_cast<double>((argb >> shift) & 0xFF) / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(std::uint32_t argb) {
  return 0.2126 * linearChannel(argb, 16) + 0.7152 * linearChannel(argb, 8) + 0.0722 * linearChannel(argb, 0);
}

std::uint32_t contrastTextColor(std::uint32_t argb) {
  const double luminance = relativeLuminance(argb);
  return luminance > kBlackTextLuminanceThreshold ? kBlackArgb : kWhiteArgb;
}

std::uint32_t blendOver(std::uint32_t top, std::uint32_t bottom) {
  const double at = static_cast<double>(top >> 24) / 255.0;
  const double ab = static_cast<double>(bottom >> 24) / 255.0;
  const double a = at + ab * (1 - at);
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
