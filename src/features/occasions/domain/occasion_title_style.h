#pragma once
// How one occasion's title is drawn: its own fill colour (a "#RRGGBB"
// backgroundColor) or a light wash of its mood's colour, the text colour that
// reads on that fill, the weight, and the mood icon inside the box.
#include <cstdint>
#include <optional>
#include <string_view>

#include "features/occasions/domain/occasion.h"
#include "features/occasions/domain/occasion_day_tone.h"

namespace orvanta {

struct OccasionTitleStyle {
  // None: the title is plain text without a box.
  std::optional<std::uint32_t> fill;
  std::uint32_t textColor = 0;
  bool bold = false;
  // The mood icon inside the box; none for mood `none` and without a box.
  std::optional<OccasionMood> icon;
  std::uint32_t iconColor = 0;

  // `onSurface` is the scheme's text colour, used when the occasion has no
  // colour of its own.
  static OccasionTitleStyle of(const Occasion& occasion, Brightness brightness, std::uint32_t onSurface);
  // The opaque colour of "#" and exactly six hex digits (either case).
  static std::optional<std::uint32_t> ownColor(std::string_view backgroundColor);

  friend bool operator==(const OccasionTitleStyle&, const OccasionTitleStyle&) = default;
};

// The Material icon names of the mood icons.
std::string_view moodIconName(OccasionMood mood);

}  // namespace orvanta
