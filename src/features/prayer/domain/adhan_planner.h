#pragma once

// Builds what the native host plays by itself: the adhan, pre-alert and
// arrival events of the next 15 days and the speaking clock's settings.
// Pure and synchronous; the callers resolve the reciters' sound files first.
//
//   auto events = AdhanPlanner::plan(sounds, dayOf, formatter, {"Tehran", "Asia/Tehran"}, now, settings);
//   auto clock = AdhanPlanner::clock(settings, AppLanguage::persian);

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/iso_dates.h"
#include "core/prayer/prayer_times_day.h"
#include "features/prayer/domain/adhan_schedule_event.h"
#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {

// The place the times are for: its name (shown in every body) and its zone
// (which decides "today").
struct AdhanPlace {
  std::string name;
  std::string timeZone;
};

class AdhanPlanner {
 public:
  static constexpr int kPlanDays = 15;

  using DayFunction = std::function<PrayerTimesDay(IsoDay)>;
  // Obligatory times to the sound references of their adhan.
  using AdhanSounds = std::map<PrayerTime, std::vector<std::string>>;

  // The times that sound at the time itself when the platform plays natively:
  // an obligatory time with its adhan on, or a time that speaks at arrival.
  // In the order of the enabled times; empty without native playback or with
  // notifications off.
  static std::vector<PrayerTime> nativeArrivalTimes(const PrayerSettings& settings, bool nativePlayback);

  // The events of the 15 days from today (by the place's zone), sorted by
  // time and numbered from 210000. Only events strictly after `now`.
  static std::vector<AdhanScheduleEvent> plan(const AdhanSounds& adhanSounds, const DayFunction& dayOf,
                                              const CalendarDateFormatter& formatter, const AdhanPlace& place,
                                              Instant now, const PrayerSettings& settings);

  // Nothing while the clock is off.
  static std::optional<SpeakingClockConfig> clock(const PrayerSettings& settings, AppLanguage language);

  // "10 min until Maghrib" in the language, the number in its digits.
  static std::string preAlertTitle(const CalendarDateFormatter& formatter, int lead, std::string_view name);
  static std::string_view clockTitle(AppLanguage language);
};

}  // namespace orvanta
