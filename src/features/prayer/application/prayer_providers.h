#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "core/prayer/prayer_times_day.h"
#include "core/state/notifier.h"
#include "core/state/providers.h"
#include "features/prayer/application/prayer_settings_controller.h"
#include "features/prayer/data/prayer_settings_repository.h"
#include "features/prayer/domain/prayer_settings.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta {

using weather::WeatherLocation;

// One day's prayer times at a place with the given settings. Ramadan is the
// ninth lunar month by `converter`; without one, by the tabular calendar.
PrayerTimesDay computePrayerDay(IsoDay day, const WeatherLocation& place, const PrayerSettings& settings,
                                const CalendarConverter* converter);

// One prayer instant of the three days around today, on its shown minute.
struct PrayerTimelineEntry {
  Instant at;
  bool isToday = false;
  PrayerTime prayer = PrayerTime::fajr;
  friend bool operator==(const PrayerTimelineEntry&, const PrayerTimelineEntry&) = default;
};

// Yesterday's, today's and tomorrow's times in time order (equal minutes
// keep the order of the times), missing what does not occur at the place.
std::vector<PrayerTimelineEntry> buildPrayerTimeline(const PrayerTimesDay& yesterday, const PrayerTimesDay& today,
                                                     const PrayerTimesDay& tomorrow);

extern const state::Provider<std::shared_ptr<PrayerSettingsRepository>> prayerSettingsRepositoryProvider;
// The stored settings, loaded on first read.
extern const state::NotifierProvider<PrayerSettingsController> prayerSettingsProvider;
// The device's zone when the database knows it, else "Asia/Tehran".
extern const state::Provider<std::string> prayerDeviceTimeZoneProvider;
// The settings every computation uses: the official clock shift applied and
// always a zone (the stored one, else the device's).
extern const state::Provider<PrayerSettings> effectivePrayerSettingsProvider;
// Today's times at the current place; today is the place's own civil day, and
// the value renews itself one second after the place's next midnight.
extern const state::Provider<PrayerTimesDay> todayPrayerTimesProvider;
extern const state::Provider<std::vector<PrayerTimelineEntry>> prayerTimelineProvider;

}  // namespace orvanta
