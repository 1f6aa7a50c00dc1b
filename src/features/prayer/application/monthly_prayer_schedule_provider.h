#pragma once
// The rows of one lunar hijri month at the current place, with the effective
// prayer settings, the converter and the feed's holidays; rebuilt when any of
// them changes and dropped once nothing watches the month.
//
//   auto rows = scope.read(monthlyPrayerScheduleProvider({1446, 9}));
#include <compare>
#include <vector>

#include "core/state/providers.h"
#include "features/prayer/domain/monthly_prayer_schedule.h"

namespace orvanta {

struct PrayerScheduleMonth {
  int year = 1;
  int month = 1;
  friend auto operator<=>(const PrayerScheduleMonth&, const PrayerScheduleMonth&) = default;
};

extern const state::ProviderFamily<std::vector<PrayerScheduleRow>, PrayerScheduleMonth> monthlyPrayerScheduleProvider;

}  // namespace orvanta
