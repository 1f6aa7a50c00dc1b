#pragma once
// The moods of a day (joy, mourning or both) and the colours that show them:
// the wash of a day cell or a day row and the thin mood ribbon. Colours are
// ARGB; gradients name their axis, and "start to end" follows the reading
// direction (the view mirrors it in right-to-left layouts).
//
//   if (const auto tone = OccasionDayTone::of(dayOccasions)) cell.wash = tone->cellWash(Brightness::dark, selected);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/design_system/app_theme.h"
#include "core/design_system/color_scheme.h"
#include "core/design_system/contrast_text_color.h"
#include "features/occasions/domain/day_occasions.h"

namespace orvanta {

struct MoodColors {
  static constexpr std::uint32_t kJoyLight = 0xFFB8860B;
  static constexpr std::uint32_t kJoyDark = 0xFFE6C56A;
  static constexpr std::uint32_t kMourningLight = 0xFF7A5566;
  static constexpr std::uint32_t kMourningDark = 0xFFE4C4CE;
  static constexpr std::uint32_t kScorpioLight = 0xFFD32F2F;
  static constexpr std::uint32_t kScorpioDark = 0xFFFF8A80;

  static std::uint32_t joy(Brightness b) { return b == Brightness::dark ? kJoyDark : kJoyLight; }
  static std::uint32_t mourning(Brightness b) { return b == Brightness::dark ? kMourningDark : kMourningLight; }
  static std::uint32_t scorpio(Brightness b) { return b == Brightness::dark ? kScorpioDark : kScorpioLight; }
};

enum class GradientAxis {
  topToBottom,
  startToEnd,   // mirrored in right-to-left layouts
  leftToRight,  // never mirrored
};

struct GradientStop {
  double position = 0;
  std::uint32_t argb = 0;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearGradient {
  GradientAxis axis = GradientAxis::topToBottom;
  std::vector<GradientStop> stops;
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

class OccasionDayTone {
 public:
  // At least one of the two is true.
  OccasionDayTone(bool joy, bool mourning);

  // None when no occasion of the day (continuing holidays included) has a mood.
  static std::optional<OccasionDayTone> of(const DayOccasions& day);

  bool joy() const { return joy_; }
  bool mourning() const { return mourning_; }

  // Alphas are scaled by 1.2 for a selected day and clamped to 0..0.44.
  LinearGradient cellWash(Brightness brightness, bool selected, bool emphasizeJoy = true) const;
  // The wash of a day row; `scheme` gives the today and selected bases.
  LinearGradient rowWash(Brightness brightness, const ColorScheme& scheme, bool selected, bool today) const;
  LinearGradient ribbon(Brightness brightness) const;
  // For a ribbon drawn on a primary-coloured cell.
  LinearGradient ribbonOnPrimary() const;
  // "occasion-mood-joy", "occasion-mood-mourning" or "occasion-mood-joymourning".
  std::string ribbonKey() const;

  friend bool operator==(const OccasionDayTone&, const OccasionDayTone&) = default;

 private:
  bool joy_;
  bool mourning_;
};

}  // namespace orvanta
