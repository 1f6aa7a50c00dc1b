/*
 * Picks the gradients that show a day's moods. of() collects the moods and gives no tone when
 * there are none, and the constructor refuses that case too, so the colour methods may take "not
 * joy" to mean mourning. The cell and ribbon methods test for both moods first, then joy, and fall
 * through to mourning. rowWash takes its first colour from cellWash, so a change to the cell
 * alphas also reaches the rows.
 */
#include "features/occasions/domain/occasion_day_tone.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orvanta {
namespace {

constexpr double kSelectedEmphasis = 1.2;
constexpr double kMaxCellAlpha = 0.44;

LinearGradient twoStops(GradientAxis axis, std::uint32_t first, std::uint32_t second) {
  return {axis, {{0.0, first}, {1.0, second}}};
}

}  // namespace

OccasionDayTone::OccasionDayTone(bool joy, bool mourning) : joy_(joy), mourning_(mourning) {
  if (!joy && !mourning) throw std::invalid_argument("a day tone needs joy or mourning");
}

std::optional<OccasionDayTone> OccasionDayTone::of(const DayOccasions& day) {
  const bool joy = day.hasJoy();
  const bool mourning = day.hasMourning();
  if (!joy && !mourning) return std::nullopt;
  return OccasionDayTone(joy, mourning);
}

LinearGradient OccasionDayTone::cellWash(Brightness brightness, bool selected, bool emphasizeJoy) const {
  const double k = selected ? kSelectedEmphasis : 1.0;
  // The cap takes effect only for selected light cells with emphasised joy: 0.42 × 1.2 = 0.504
  // becomes 0.44, while 0.34 × 1.2 = 0.408 stays.
  const auto at = [k](std::uint32_t rgb, double alpha) { return withAlpha(rgb, std::clamp(alpha * k, 0.0, kMaxCellAlpha)); };
  const bool dark = brightness == Brightness::dark;
  // Used by the dark variants only; the light ones carry their own pairs. A day of mourning alone
  // ignores emphasizeJoy.
  const double j = emphasizeJoy ? 0.34 : 0.30;
  if (joy_ && mourning_) {
    return dark ? twoStops(GradientAxis::startToEnd, at(0xFFFFD86B, j), at(0xFFE4C4CE, 0.30))
                : twoStops(GradientAxis::startToEnd, at(0xFFFFD54F, emphasizeJoy ? 0.40 : 0.34), at(0xFF8C697C, 0.18));
  }
  if (joy_) {
    return dark ? twoStops(GradientAxis::topToBottom, at(0xFFFFD86B, j), at(0xFF3D9A72, 0.12))
                : twoStops(GradientAxis::topToBottom, at(0xFFFFD54F, emphasizeJoy ? 0.42 : 0.34), at(0xFF2E8B6A, 0.08));
  }
  return dark ? twoStops(GradientAxis::topToBottom, at(0xFFE4C4CE, 0.26), at(0xFF6E5360, 0.10))
              : twoStops(GradientAxis::topToBottom, at(0xFF8C697C, 0.20), at(0xFF5C4A55, 0.05));
}

LinearGradient OccasionDayTone::rowWash(Brightness brightness, const ColorScheme& scheme, bool selected,
                                        bool today) const {
  // Today gets the selected emphasis even when it is not selected: joy in the dark theme starts at
  // 0.30 × 1.2 = 0.36.
  const std::uint32_t first = cellWash(brightness, selected || today, false).stops.front().argb;
  if (today || selected) {
    // Today wins when the row is both. The mood colour is blended only into the first stop; the
    // second is the base alone, fainter.
    const std::uint32_t base =
        today ? withAlpha(scheme.primaryContainer(), 0.55) : withAlpha(scheme.secondaryContainer(), 0.45);
    return twoStops(GradientAxis::startToEnd, blendOver(first, base), withAlpha(base, today ? 0.28 : 0.16));
  }
  // An ordinary row keeps the same colour and is fully transparent from 0.78 on.
  return {GradientAxis::startToEnd, {{0.0, first}, {0.78, withAlpha(first, 0.0)}}};
}

LinearGradient OccasionDayTone::ribbon(Brightness brightness) const {
  if (joy_ && mourning_) {
    // This axis is not mirrored, so joy stays on the left in right-to-left layouts too.
    return twoStops(GradientAxis::leftToRight, MoodColors::joy(brightness), MoodColors::mourning(brightness));
  }
  const std::uint32_t colour = joy_ ? MoodColors::joy(brightness) : MoodColors::mourning(brightness);
  return twoStops(GradientAxis::topToBottom, colour, withAlpha(colour, 0.45));
}

// The colours are fixed and do not depend on brightness, and a single mood also runs left to right
// here, unlike in ribbon().
LinearGradient OccasionDayTone::ribbonOnPrimary() const {
  if (joy_ && mourning_) return twoStops(GradientAxis::leftToRight, 0xFFFFE7A8, 0xFFF6D5DE);
  if (joy_) return twoStops(GradientAxis::leftToRight, 0xFFFFE7A8, 0xFFFFF4D2);
  return twoStops(GradientAxis::leftToRight, 0xFFF6D5DE, 0xFFFFF1F4);
}

// Joy comes first when both are set, and the part after the prefix is never empty because one mood
// is always present.
std::string OccasionDayTone::ribbonKey() const {
  return std::string("occasion-mood-") + (joy_ ? "joy" : "") + (mourning_ ? "mourning" : "");
}

}  // namespace orvanta
