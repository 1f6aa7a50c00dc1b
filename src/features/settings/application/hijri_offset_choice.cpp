/*
 * Derives the automatic offset, the manual one and whether the choice is open from the settings
 * and the month passed in.
 */
#include "features/settings/application/hijri_offset_choice.h"

#include <algorithm>

namespace orvanta {

HijriOffsetChoice hijriOffsetChoice(const AppSettings& settings, int year, int month,
                                    const HijriMonthOffsets& serverOffsets, int effectiveDayOffset) {
  HijriOffsetChoice choice;
  const int limit = AppSettings::kMaxHijriOffset;
  // Only the fallback is clamped here; an offset the server lists is taken as it is.
  choice.automaticValue = serverOffsets.offsetFor(year, month).value_or(std::clamp(effectiveDayOffset, -limit, limit));
  choice.enabled = !settings.autoReceiveOfficialCalendar();
  // Months counted from zero at year 1, month 1: 1 * 12 + 1 - 13 = 0, and year 1446, month 9 gives
  // 17348. It has to count as the stored index does, or a correction would never match its month.
  const int monthIndex = year * 12 + month - 13;
  if (choice.enabled && settings.hijriDayOffset() && settings.hijriOffsetMonthIndex() == monthIndex) {
    choice.manualValue = settings.hijriDayOffset();
  }
  return choice;
}

}  // namespace orvanta
