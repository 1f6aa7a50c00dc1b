/*
 * Builds today's date and the base lunar calendar as a chain of providers. The clock and the
 * device zone give the date, while narrow views of the occasions feed give the day and month
 * offsets that join the month table in one converter. Passing today's date through that converter
 * gives the current lunar month, so a new day, zone or feed reaches it through the watches.
 */
#include "features/calendar/application/calendar_base_providers.h"

#include "core/prayer/zoned_times.h"
#include "core/time/time_providers.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/reminders/platform/device_time_zone.h"

namespace orvanta {

namespace {

// Absent means there is no feed, which stays distinct from a feed whose offset is 0.
std::optional<int> feedDayOffset(const OccasionsState& s) {
  return s.feed ? std::optional<int>(s.feed->hijriDayOffset) : std::nullopt;
}
HijriMonthOffsets feedMonthOffsets(const OccasionsState& s) { return s.feed ? s.feed->hijriMonthOffsets : HijriMonthOffsets(); }
std::optional<int> feedClockShift(const OccasionsState& s) {
  return s.feed ? std::optional<int>(s.feed->clockShiftHours) : std::nullopt;
}

}  // namespace

const state::Provider<NowFunction> nowProvider{"nowProvider", [](state::Ref ref) -> NowFunction {
                                                 auto clock = ref.watch(clockProvider);
                                                 return [clock] { return clock->now(); };
                                               }};

IsoDay TodayNotifier::build(state::Ref ref) {
  const auto clock = ref.watch(clockProvider);
  const auto timers = ref.watch(timerServiceProvider);
  // Watched, so a new zone runs build again and the timer's closure gets the new zone instead of
  // keeping the old one.
  const std::string zone = ref.watch(deviceTimeZoneProvider);
  auto today = [clock, zone] { return ZonedTimes::localDate(clock->now(), zone); };
  // The callback captures this, so it checks the token before touching the notifier, and the
  // handle is cancelled on dispose.
  timer_ = timers->periodic(kCheckInterval, [this, today, alive = aliveToken()] {
    if (!alive) return;
    const IsoDay now = today();
    // The check runs every 30 seconds, but the state is set only when the date differs.
    if (now != state()) setState(now);
  });
  ref.onDispose([this] { timer_.cancel(); });
  return today();
}

const state::NotifierProvider<TodayNotifier> todayProvider{"todayProvider"};

const state::Provider<HijriMonthTable> hijriMonthTableProvider{
    "hijriMonthTableProvider", [](state::Ref) { return HijriMonthTable::iranOfficial(); }};

const state::Provider<HijriMonthOffsets> serverHijriMonthOffsetsProvider{
    "serverHijriMonthOffsetsProvider",
    [](state::Ref ref) { return ref.watch(state::select(occasionsProvider, &feedMonthOffsets)); }};

// A feed offset of 5 becomes 3 here, and a missing feed gives 0.
const state::Provider<int> effectiveHijriDayOffsetProvider{
    "effectiveHijriDayOffsetProvider",
    [](state::Ref ref) { return resolveHijriDefaultOffset(ref.watch(state::select(occasionsProvider, &feedDayOffset))); }};

const state::Provider<std::optional<int>> feedClockShiftHoursProvider{
    "feedClockShiftHoursProvider",
    [](state::Ref ref) { return ref.watch(state::select(occasionsProvider, &feedClockShift)); }};

const state::Provider<CalendarConverter> baseCalendarConverterProvider{
    "baseCalendarConverterProvider", [](state::Ref ref) {
      return CalendarConverter(ref.watch(hijriMonthTableProvider), ref.watch(effectiveHijriDayOffsetProvider),
                               ref.watch(serverHijriMonthOffsetsProvider));
    }};

const state::Provider<HijriYearMonth> currentHijriMonthProvider{
    "currentHijriMonthProvider", [](state::Ref ref) {
      const CalendarDate date =
          ref.watch(baseCalendarConverterProvider).fromIsoDate(ref.watch(todayProvider), CalendarSystem::hijri).date;
      return HijriYearMonth{date.year(), date.month()};
    }};

}  // namespace orvanta
