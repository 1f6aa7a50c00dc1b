#pragma once
// STAND-INS until the calendar providers, the application settings and the
// occasions feed exist: the calendar converter over the official month table,
// today's day in the device zone, today's lunar hijri month, the feed's
// hijri offsets (none), the automatic official-calendar switch (on) and the
// feed's clock shift (none). Replace each with the real provider.

#include <algorithm>
#include <optional>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "core/prayer/zoned_times.h"
#include "core/state/providers.h"
#include "core/time/time_providers.h"
#include "features/reminders/platform/device_time_zone.h"

namespace orvanta::standin {

inline const state::Provider<CalendarConverter> calendarConverterProvider{
    "calendarConverterProvider", [](state::Ref) { return CalendarConverter(HijriMonthTable::iranOfficial()); }};

inline const state::Provider<IsoDay> todayProvider{"todayProvider", [](state::Ref ref) {
                                                     const auto clock = ref.watch(clockProvider);
                                                     return ZonedTimes::localDate(clock->now(),
                                                                                  ref.watch(::orvanta::deviceTimeZoneProvider));
                                                   }};

// A lunar hijri month; its month index (year × 12 + month − 13) keys the
// user's hijri correction.
struct HijriYearMonth {
  int year = 1;
  int month = 1;
  int monthIndex() const { return year * 12 + month - 13; }
  friend bool operator==(const HijriYearMonth&, const HijriYearMonth&) = default;
};

// Today's month in the lunar hijri calendar, with the server's offsets but
// without the user's manual correction.
inline const state::Provider<HijriYearMonth> currentHijriMonthProvider{
    "currentHijriMonthProvider", [](state::Ref ref) {
      const CalendarDate date =
          ref.watch(calendarConverterProvider).fromIsoDate(ref.watch(todayProvider), CalendarSystem::hijri).date;
      return HijriYearMonth{date.year(), date.month()};
    }};

// The occasions feed's lunar month offsets (none without a feed) and its
// day offset clamped to -3..3 (0 without a feed).
inline const state::Provider<HijriMonthOffsets> serverHijriMonthOffsetsProvider{
    "serverHijriMonthOffsetsProvider", [](state::Ref) { return HijriMonthOffsets(); }};
inline const state::Provider<int> effectiveHijriDayOffsetProvider{"effectiveHijriDayOffsetProvider",
                                                                   [](state::Ref) { return 0; }};

inline const state::Provider<bool> autoReceiveOfficialCalendarProvider{"autoReceiveOfficialCalendarProvider",
                                                                        [](state::Ref) { return true; }};

inline const state::Provider<std::optional<int>> feedClockShiftHoursProvider{
    "feedClockShiftHoursProvider", [](state::Ref) { return std::optional<int>(); }};

// The official shift when the automatic switch is on and the feed has one,
// else the user's; always within -1..1.
inline int resolveClockShiftHours(bool autoReceive, int localHours, std::optional<int> serverHours) {
  return std::clamp(autoReceive && serverHours ? *serverHours : localHours, -1, 1);
}

}  // namespace orvanta::standin
