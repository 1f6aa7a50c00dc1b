/*
 * Computes prayer days and joins them to the app's state. The stored settings, the official clock
 * shift and the device zone merge into the effective settings; these, with the place and the
 * calendar converter, give today's times, and the timeline adds the days on either side. Changes
 * flow along the watched providers, and a timer adds the one change none of them signals: midnight
 * at the place, which may differ from the device's.
 */
#include "features/prayer/application/prayer_providers.h"

#include <algorithm>
#include <chrono>

#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/reminders/platform/device_time_zone.h"

namespace orvanta {

namespace {

// A failed conversion counts as an ordinary day, so a date outside the converter's range still
// gets its prayer times.
bool isRamadan(IsoDay day, const CalendarConverter& converter) {
  try {
    return converter.fromIsoDate(day, CalendarSystem::hijri).date.month() == 9;
  } catch (const std::exception&) {
    return false;  // a day beyond the supported lunar years
  }
}

}  // namespace

PrayerTimesDay computePrayerDay(IsoDay day, const WeatherLocation& place, const PrayerSettings& settings,
                                const CalendarConverter* converter) {
  const std::chrono::year_month_day ymd{day};
  const bool ramadan = converter ? isRamadan(day, *converter)
                                 : isRamadan(day, CalendarConverter(HijriMonthTable::empty()));
  // The shift is stored in hours and passed on in minutes: 1 becomes 60.
  return PrayerTimesEngine::compute(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                                    place.latitude, place.longitude, settings.method, settings.asrVirtueMethod,
                                    settings.adjustments, settings.clockShiftHours * 60, ramadan);
}

std::vector<PrayerTimelineEntry> buildPrayerTimeline(const PrayerTimesDay& yesterday, const PrayerTimesDay& today,
                                                     const PrayerTimesDay& tomorrow) {
  std::vector<PrayerTimelineEntry> entries;
  for (const PrayerTimesDay* day : {&yesterday, &today, &tomorrow}) {
    for (PrayerTime time : kAllPrayerTimes) {
      if (const auto& instant = (*day)[time]) {
        // Today is recognised by address, not by value, so the three arguments must be separate
        // objects; passing one object twice would mark both its runs as today.
        entries.push_back({PrayerTimesEngine::roundToMinute(*instant, time), day == &today, time});
      }
    }
  }
  // Entries were added day by day in the fixed order of the times, which need not be the order of
  // the instants. Readers that look for the neighbours of now depend on this sort.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return entries;
}

const state::Provider<std::shared_ptr<PrayerSettingsRepository>> prayerSettingsRepositoryProvider{
    "prayerSettingsRepositoryProvider",
    [](state::Ref ref) { return std::make_shared<PrayerSettingsRepository>(ref.watch(sharedPreferencesProvider)); }};

const state::NotifierProvider<PrayerSettingsController> prayerSettingsProvider{"prayerSettingsProvider"};

const state::Provider<std::string> prayerDeviceTimeZoneProvider{
    "prayerDeviceTimeZoneProvider", [](state::Ref ref) {
      // An id the zone database does not know is replaced here, so the zone calculations that use
      // this value get one they can resolve.
      return ZonedTimes::knownId(ref.watch(deviceTimeZoneProvider)).value_or("Asia/Tehran");
    }};

const state::Provider<PrayerSettings> effectivePrayerSettingsProvider{
    "effectivePrayerSettingsProvider", [](state::Ref ref) {
      const PrayerSettings stored = ref.watch(prayerSettingsProvider);
      const bool autoReceive = ref.watch(state::select(settingsControllerProvider, &AppSettings::autoReceiveOfficialCalendar));
      const std::optional<int> feedShift = ref.watch(feedClockShiftHoursProvider);
      // Works on a copy: the stored settings keep the user's own shift, and only the computations
      // see the resolved one.
      PrayerSettings effective =
          stored.withClockShiftHours(resolveClockShiftHours(autoReceive, stored.clockShiftHours, feedShift));
      // The device zone matters only while no zone is stored.
      if (!stored.timeZoneId) effective = effective.withTimeZoneId(ref.watch(prayerDeviceTimeZoneProvider));
      return effective;
    }};

const state::Provider<PrayerTimesDay> todayPrayerTimesProvider{
    "todayPrayerTimesProvider",
    [](state::Ref ref) {
      ref.watch(todayProvider);  // only to rebuild when the day changes
      const WeatherLocation place = ref.watch(weather::weatherLocationProvider);
      const PrayerSettings settings = ref.watch(effectivePrayerSettingsProvider);
      const auto clock = ref.watch(clockProvider);
      const CalendarConverter converter = ref.watch(calendarConverterProvider);
      const auto timers = ref.read(timerServiceProvider);

      const Instant now = clock->now();
      // Taken from the clock in the place's zone, not from todayProvider, whose day may differ
      // when the place is far from the device.
      const IsoDay today = ZonedTimes::localDate(now, place.timeZone);
      // At 23:50:00 in the place's zone the wait is 10 minutes and 1 second; the extra second puts
      // the rebuild clearly inside the new day, where localDate() gives the next date.
      const Instant nextMidnight = ZonedTimes::toUtc(today + std::chrono::days{1}, 0, 0, place.timeZone);
      // The handle is shared with the dispose callback, which keeps it beyond this function and
      // cancels the wait when the value is rebuilt or dropped.
      auto timer = std::make_shared<TimerHandle>(
          timers->singleShot(nextMidnight - now + std::chrono::seconds{1}, [ref] {
            if (ref.alive()) ref.invalidateSelf();
          }));
      ref.onDispose([timer] { timer->cancel(); });
      return computePrayerDay(today, place, settings, &converter);
    },
    state::Lifetime::autoDispose};

const state::Provider<std::vector<PrayerTimelineEntry>> prayerTimelineProvider{
    "prayerTimelineProvider",
    [](state::Ref ref) {
      const PrayerTimesDay today = ref.watch(todayPrayerTimesProvider);
      const WeatherLocation place = ref.watch(weather::weatherLocationProvider);
      const PrayerSettings settings = ref.watch(effectivePrayerSettingsProvider);
      const CalendarConverter converter = ref.watch(calendarConverterProvider);
      // The middle day comes from the computed times, not from the clock, so the neighbours
      // surround exactly that day even if midnight passes between the two computations.
      const IsoDay day = IsoDates::of(today.year, today.month, today.day);
      return buildPrayerTimeline(computePrayerDay(day - std::chrono::days{1}, place, settings, &converter), today,
                                 computePrayerDay(day + std::chrono::days{1}, place, settings, &converter));
    },
    state::Lifetime::autoDispose};

}  // namespace orvanta
