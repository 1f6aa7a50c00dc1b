#pragma once
// The clock, today's day and the lunar hijri calendar as the server and the
// official table define it, without the user's own correction. Kept apart
// from calendar_providers.h so that the settings can read today's lunar month
// without depending on themselves.
//
//   const IsoDay today = ref.watch(todayProvider);
//   const HijriYearMonth month = ref.watch(currentHijriMonthProvider);
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/calendar/calendar_converter.h"
#include "core/state/notifier.h"
#include "core/time/clock.h"
#include "core/time/timer_service.h"

namespace orvanta {

// The current instant, read through one function so the clock can be
// replaced in one place.
using NowFunction = std::function<Instant()>;
extern const state::Provider<NowFunction> nowProvider;

// Today's civil date in the device zone. A change of day is noticed within
// kCheckInterval; the root application invalidates the provider on resume and
// after a clock change.
class TodayNotifier : public state::Notifier<IsoDay> {
 public:
  static constexpr std::chrono::seconds kCheckInterval{30};
  IsoDay build(state::Ref ref) override;

 private:
  TimerHandle timer_;
};
extern const state::NotifierProvider<TodayNotifier> todayProvider;

extern const state::Provider<HijriMonthTable> hijriMonthTableProvider;
// The feed's month offsets; none without a feed.
extern const state::Provider<HijriMonthOffsets> serverHijriMonthOffsetsProvider;
// The feed's day offset, clamped to −3..3; 0 without a feed.
extern const state::Provider<int> effectiveHijriDayOffsetProvider;
// The feed's clock shift, when there is a feed.
extern const state::Provider<std::optional<int>> feedClockShiftHoursProvider;
// The converter without the user's correction.
extern const state::Provider<CalendarConverter> baseCalendarConverterProvider;

// A lunar hijri month; its month index (year × 12 + month − 13) keys the
// user's hijri correction.
struct HijriYearMonth {
  int year = 1;
  int month = 1;
  int monthIndex() const { return year * 12 + month - 13; }
  friend bool operator==(const HijriYearMonth&, const HijriYearMonth&) = default;
};
// Today's lunar month by the base converter.
extern const state::Provider<HijriYearMonth> currentHijriMonthProvider;

// 0 when absent, else clamped to −3..3.
inline int resolveHijriDefaultOffset(std::optional<int> value) { return value ? std::clamp(*value, -3, 3) : 0; }
// The server's shift when the automatic switch is on and the feed has one,
// else the user's; always within −1..1.
inline int resolveClockShiftHours(bool autoReceive, int localHours, std::optional<int> serverHours) {
  return std::clamp(autoReceive && serverHours ? *serverHours : localHours, -1, 1);
}

}  // namespace orvanta
