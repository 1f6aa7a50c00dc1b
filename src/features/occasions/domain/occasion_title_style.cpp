/*
 * Works out the colours, weight and icon of an occasion's title for one brightness. The occasion's
 * own colour, if it parses, takes precedence over the wash of its mood; text and icon colours then
 * follow from the fill chosen.
 */
#include "features/occasions/domain/occasion_title_style.h"

#include "core/design_system/color_scheme.h"
#include "core/design_system/contrast_text_color.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"

namespace orvanta {
namespace {

constexpr double kMoodFillAlphaLight = 0.10;
constexpr double kMoodFillAlphaDark = 0.24;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::uint32_t> OccasionTitleStyle::ownColor(std::string_view text) {
  // The exact length rules out the short "#RGB" form and forms with alpha.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits, so "#FF8000" gives 0xFF8000 and, with
    // the opaque top byte, 0xFFFF8000.
    rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
  }
  return 0xFF000000u | rgb;
}

OccasionTitleStyle OccasionTitleStyle::of(const Occasion& occasion, Brightness brightness, std::uint32_t onSurface) {
  OccasionTitleStyle style;
  const std::optional<std::uint32_t> own =
      occasion.backgroundColor ? ownColor(*occasion.backgroundColor) : std::nullopt;
  // For mood none this picks the mourning colour, which does no harm because both uses below first
  // test for a mood.
  const std::uint32_t mood =
      occasion.mood == OccasionMood::joy ? MoodColors::joy(brightness) : MoodColors::mourning(brightness);
  if (own) {
    style.fill = own;
  } else if (occasion.mood != OccasionMood::none) {
    style.fill = withAlpha(mood, brightness == Brightness::dark ? kMoodFillAlphaDark : kMoodFillAlphaLight);
  }
  // The scorpio colour comes first, even on the occasion's own fill; contrast is worked out only
  // for other occasions with their own colour.
  if (MoonInScorpioOccasions::isScorpioOccasion(occasion)) {
    style.textColor = MoodColors::scorpio(brightness);
  } else if (!own) {
    style.textColor = onSurface;
  } else {
    style.textColor = contrastTextColor(*own);
  }
  style.bold = occasion.isBold;
  if (style.fill && occasion.mood != OccasionMood::none) {
    style.icon = occasion.mood;
    // On an own fill the icon copies the text colour, so textColor must be settled before this
    // point; on a wash it takes the mood's full colour.
    style.iconColor = own ? style.textColor : mood;
  }
  return style;
}

std::string_view moodIconName(OccasionMood mood) {
  switch (mood) {
    case OccasionMood::joy: return "local_florist";
    case OccasionMood::mourning: return "bookmark";
    case OccasionMood::none: break;
  }
  // Mood none, or a value outside the enumerators, has no icon name.
  return "";
}

}  // namespace orvanta
