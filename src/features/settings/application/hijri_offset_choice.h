#pragma once

#include <optional>

#include "core/calendar/hijri_month_offsets.h"
#include "features/settings/domain/app_settings.h"

namespace orvanta {

// What the hijri offset chips show for today's lunar month.
struct HijriOffsetChoice {
  // The offset in force without a manual value: the server's for this month
  // when it lists one, else the feed's day offset.
  int automaticValue = 0;
  // The user's correction, only while it applies: automatic reception off
  // and the correction chosen in this very month.
  std::optional<int> manualValue;
  // False while automatic reception is on: the chips only show.
  bool enabled = false;

  friend bool operator==(const HijriOffsetChoice&, const HijriOffsetChoice&) = default;
};

// `year`/`month`: today's lunar month (server offsets applied, the user's
// correction not). `effectiveDayOffset` is the feed's day offset (0 without
// a feed).
HijriOffsetChoice hijriOffsetChoice(const AppSettings& settings, int year, int month,
                                    const HijriMonthOffsets& serverOffsets, int effectiveDayOffset);

}  // namespace orvanta
