#pragma once

#include <map>

#include "core/prayer/prayer_method.h"
#include "core/prayer/prayer_times_day.h"

namespace orvanta {

// Minutes added to single times; a missing time counts as 0.
using PrayerAdjustments = std::map<PrayerTime, int>;

// Daily prayer times from the low-precision solar model: three refinement
// passes, an angle-proportional correction where twilight never ends, and
// instants to the microsecond.
class PrayerTimesEngine {
 public:
  static PrayerTimesDay compute(int year, int month, int day, double latitude, double longitude,
                                const PrayerMethod& method, AsrVirtueMethod asrVirtueMethod,
                                const PrayerAdjustments& adjustments, int shiftMinutes, bool isRamadan);

  // The minute a time is shown at: fajr never later than computed, maghrib
  // never earlier, every other time to the nearest minute (halves up).
  static Instant roundToMinute(Instant instant, PrayerTime time);
};

}  // namespace orvanta
