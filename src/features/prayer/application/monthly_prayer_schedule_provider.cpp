/*
 * Builds the prayer table of one month by watching its four inputs and handing them to
 * buildMonthlyPrayerSchedule, with a callback that computes a single day.
 */
#include "features/prayer/application/monthly_prayer_schedule_provider.h"

#include "features/calendar/application/calendar_providers.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/prayer/application/prayer_providers.h"

namespace orvanta {
namespace {

OccasionList feedOccasions(const OccasionsState& s) { return s.occasions(); }

}  // namespace

const state::ProviderFamily<std::vector<PrayerScheduleRow>, PrayerScheduleMonth> monthlyPrayerScheduleProvider{
    "monthlyPrayerScheduleProvider",
    [](state::Ref ref, const PrayerScheduleMonth& month) {
      const CalendarConverter converter = ref.watch(calendarConverterProvider);
      const WeatherLocation place = ref.watch(weather::weatherLocationProvider);
      const PrayerSettings settings = ref.watch(effectivePrayerSettingsProvider);
      // Selects just the occasion list, so other changes in the occasions state need not rebuild
      // the month.
      const OccasionList occasions = ref.watch(state::select(occasionsProvider, &feedOccasions));
      const std::string zone = settings.timeZoneFor(place.timeZone);
      // Captures locals by reference, so it is valid only during this call and must not be stored
      // by the schedule builder.
      const PrayerDayFunction dayOf = [&](IsoDay day) { return computePrayerDay(day, place, settings, &converter); };
      return buildMonthlyPrayerSchedule(converter, month.year, month.month, dayOf, zone, occasions);
    },
    state::Lifetime::autoDispose};

}  // namespace orvanta
