/*
 * Works out ahead of time what is to sound over a run of days and how the speaking clock is set,
 * without playing anything. Day times come from the caller's function; each is rounded to a
 * minute, checked against the enabled times and weekdays, and turned into pre-alerts and at most
 * one event at the time itself. The finished events are sorted and only then get their final
 * numbers, so an id has meaning only within one plan.
 */
#include "features/prayer/domain/adhan_planner.h"

#include <algorithm>

#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"
#include "features/prayer/domain/voice_clips.h"

namespace orvanta {

std::vector<PrayerTime> AdhanPlanner::nativeArrivalTimes(const PrayerSettings& settings, bool nativePlayback) {
  std::vector<PrayerTime> out;
  if (!nativePlayback || !settings.notifications) return out;
  for (PrayerTime time : settings.enabledTimes) {
    if (settings.adhanAt(time) || settings.speaksAtArrival(time)) out.push_back(time);
  }
  return out;
}

std::string AdhanPlanner::preAlertTitle(const CalendarDateFormatter& formatter, int lead, std::string_view name) {
  const std::string minutes = formatter.number(lead);
  switch (formatter.localizations().language()) {
    case AppLanguage::persian: return minutes + " دقیقه تا " + std::string(name);
    case AppLanguage::arabic: return minutes + " دقيقة حتى " + std::string(name);
    // English leaves the switch, so the return below serves it and also any value without a case.
    case AppLanguage::english: break;
  }
  return minutes + " min until " + std::string(name);
}

std::string_view AdhanPlanner::clockTitle(AppLanguage language) {
  switch (language) {
    // The escape is a zero-width non-joiner, written out because the character itself would be
    // invisible here.
    case AppLanguage::persian: return "زمان\u200cگو";
    case AppLanguage::arabic: return "الساعة الناطقة";
    case AppLanguage::english: break;
  }
  return "Speaking clock";
}

std::vector<AdhanScheduleEvent> AdhanPlanner::plan(const AdhanSounds& adhanSounds, const DayFunction& dayOf,
                                                   const CalendarDateFormatter& formatter, const AdhanPlace& place,
                                                   Instant now, const PrayerSettings& settings) {
  std::vector<AdhanScheduleEvent> events;
  if (!settings.notifications || settings.enabledTimes.empty()) return events;
  // Native playback is taken as given here; the list decides which times get an event at the time
  // itself.
  const std::vector<PrayerTime> arrival = nativeArrivalTimes(settings, true);
  const IsoDay today = ZonedTimes::localDate(now, place.timeZone);
  // The weekday and the shown clock are read in the zone the settings give for the place, while
  // today above comes from the place's own zone.
  const std::string zone = settings.timeZoneFor(place.timeZone);
  const AppLocalizations& l10n = formatter.localizations();
  const auto announced = [&](PrayerTime t) { return std::find(arrival.begin(), arrival.end(), t) != arrival.end(); };
  std::size_t perDay = 0;
  // An upper bound: each enabled time has its pre-alerts plus one event at the time. Five times
  // with two leads each give 5 * 3 * 15 = 225.
  for (PrayerTime t : settings.enabledTimes) perDay += settings.alertOf(t).preAlertMinutes().size() + 1;
  events.reserve(perDay * kPlanDays);

  for (int offset = 0; offset < kPlanDays; ++offset) {
    const PrayerTimesDay day = dayOf(today + std::chrono::days{offset});
    for (PrayerTime t : kAllPrayerTimes) {
      if (!settings.enabledTimes.contains(t) || !day[t]) continue;
      const PrayerAlert& alert = settings.alertOf(t);
      const std::string key = prayerTimeKey(t, settings.method);
      // Rounding comes first so that the pre-alerts, the event itself and the clock in the body
      // all start from the same minute.
      const Instant at = PrayerTimesEngine::roundToMinute(*day[t], t);
      const ZonedDateTime local = ZonedTimes::localDateTime(at, zone);
      // The weekday is that of the prayer time, also for its pre-alerts: 10 minutes before 00:05
      // on Friday falls on Thursday but needs Friday to be chosen.
      if (!alert.weekdays.contains(local.weekday)) continue;
      const std::string body = place.name + " · " + formatter.time(local.hour, local.minute);
      const std::string name(l10n.prayerTimeName(key));
      const std::string timeName(prayerTimeName(t));

      for (int lead : alert.preAlertMinutes()) {
        const Instant preAt = at - std::chrono::minutes{lead};
        // Each lead is checked by itself. For a time at 12:00 and now at 11:45, the lead of 30 is
        // dropped and the lead of 10 stays.
        if (!(now < preAt)) continue;
        events.push_back(AdhanScheduleEvent{0, preAt, "pre",
                                            {sound_ref::kRaw + VoiceClips::preAlert(lead, key)},
                                            preAlertTitle(formatter, lead, name), body, alert.preVolume, true,
                                            timeName, lead});
      }
      if (announced(t) && now < at) {
        // A time can be announced without an adhan because it speaks at arrival; it then becomes
        // an "arrival" with the pre-alert volume.
        const bool adhan = isObligatory(t) && alert.adhan;
        std::vector<std::string> sounds{sound_ref::kRaw + VoiceClips::name(key)};
        if (adhan) {
          // The adhan's references follow the name clip in the same event; with no entry for the
          // time, the name clip stands alone.
          if (const auto found = adhanSounds.find(t); found != adhanSounds.end()) {
            sounds.insert(sounds.end(), found->second.begin(), found->second.end());
          }
        }
        events.push_back(AdhanScheduleEvent{0, at, adhan ? "adhan" : "arrival", std::move(sounds), name, body,
                                            adhan ? alert.adhanVolume : alert.preVolume, true, timeName, 0});
      }
    }
  }
  // Events of one instant keep the order they were made in: the id holds
  // that order while sorting, which needs no buffer as a stable sort would.
  for (std::size_t i = 0; i < events.size(); ++i) events[i].id = int(i);
  std::sort(events.begin(), events.end(), [](const AdhanScheduleEvent& a, const AdhanScheduleEvent& b) {
    return a.at != b.at ? a.at < b.at : a.id < b.id;
  });
  // The temporary order numbers give way to the final ids, which are positions in this plan: once
  // the first event has passed, a new plan numbers the others one lower.
  for (std::size_t i = 0; i < events.size(); ++i) events[i].id = AdhanScheduleEvent::kFirstId + int(i);
  return events;
}

std::optional<SpeakingClockConfig> AdhanPlanner::clock(const PrayerSettings& settings, AppLanguage language) {
  if (settings.clockMode == SpeakingClockMode::off) return std::nullopt;
  SpeakingClockConfig config;
  config.step = settings.clockMinutes.empty() ? minuteStep(settings.clockMode) : 15;
  config.from = settings.clockFromHour;
  config.to = settings.clockToHour;
  config.title = std::string(clockTitle(language));
  config.locale = std::string(languageCode(language));
  config.volume = settings.voiceVolume;
  // The sets put the values in ascending order without duplicates, which toJson relies on for its
  // arrays and its test for a full week.
  config.days = std::set<int>(settings.clockWeekdays.begin(), settings.clockWeekdays.end());
  config.minutes = std::set<int>(settings.clockMinutes.begin(), settings.clockMinutes.end());
  return config;
}

}  // namespace orvanta
