/*
 * Funnels each change of the plan's inputs through one restarting timer into refresh(). A run
 * keeps a fixed order: ask for permission, hand the notification requests to the service, publish
 * their count as the state, then, where the platform plays natively, look up the sounds and push
 * the schedule. Each run takes a number from generation_ and compares it before its writes, so an
 * overtaken run stops there. plan() works from its arguments alone and leaves out what the native
 * side announces, which keeps one prayer from being announced twice.
 */
#include "features/prayer/application/prayer_notification_controller.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_providers.h"
#include "features/prayer/application/adhan_downloads_controller.h"
#include "features/prayer/application/adhan_sounds.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "features/prayer/platform/adhan_platform.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

constexpr std::array<PrayerTime, 5> kObligatoryOrder = {PrayerTime::fajr, PrayerTime::dhuhr, PrayerTime::asr,
                                                        PrayerTime::maghrib, PrayerTime::isha};

// A debounced run: its result matters to nobody.
QCoro::Task<void> runUnattended(QCoro::Task<bool> run) { co_await std::move(run); }

std::string localDateText(const ZonedDateTime& local) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.year, local.month, local.day);
  return text;
}

}  // namespace

const state::NotifierProvider<PrayerNotificationController> prayerNotificationProvider{"prayerNotificationProvider"};

int PrayerNotificationController::build(state::Ref ref) {
  // The values are not looked at: any change plans again.
  ref.listen(effectivePrayerSettingsProvider, [this](const PrayerSettings&) { schedule(); });
  ref.listen(weather::weatherLocationProvider, [this](const WeatherLocation&) { schedule(); });
  ref.listen(state::select(settingsControllerProvider, [](const AppSettings& s) { return s.language(); }),
             [this](const AppLanguage&) { schedule(); });
  // Only the set of downloaded ids is compared, so other changes of the download state do not
  // restart the wait.
  ref.listen(state::select(adhanDownloadsProvider, [](const AdhanDownloadsState& s) { return s.downloaded; }),
             [this](const std::set<std::string>&) { schedule(); });
  ref.listen(calendarConverterProvider, [this](const CalendarConverter&) { schedule(); });
  // The plan reaches only a few days ahead, so a new day has to move it forward even when no
  // setting changes.
  ref.listen(todayProvider, [this](const IsoDay&) { schedule(); });
  ref.onDispose([this] { debounce_.cancel(); });
  schedule();
  return 0;
}

void PrayerNotificationController::schedule() {
  // The callback holds the token because it can outlive this build; it must be tested before
  // refresh() touches any member.
  const auto alive = aliveToken();
  debounce_ = ref().read(timerServiceProvider)->singleShot(kDebounce, [this, alive] {
    if (!alive) return;
    runDetached(runUnattended(refresh()));
  });
}

QCoro::Task<bool> PrayerNotificationController::refresh() {
  // A direct call makes the waiting run superfluous, as this one reads the same inputs now.
  debounce_.cancel();
  const int generation = ++generation_;
  const auto alive = aliveToken();
  // The token is tested first: generation_ is a member and may be read only while the controller
  // lives.
  const auto current = [this, alive, generation] { return alive && generation_ == generation; };
  try {
    // Providers are read afresh after every await (`ref()` follows rebuilds).
    const PrayerSettings settings = ref().read(effectivePrayerSettingsProvider);
    const auto service = ref().read(notificationServiceProvider);
    // The answers are not used: planning goes on whether or not permission is given. Only disposal
    // is tested afterwards, so an overtaken run continues as far as the check behind plan(), still
    // before its first write.
    if (settings.notifications) {
      auto asking = service->capabilities();
      co_await std::move(asking);
      auto permission = service->requestPermission();
      co_await std::move(permission);
      if (!alive) co_return false;
    }
    const CalendarConverter converter = ref().read(calendarConverterProvider);
    const AppLanguage language = ref().read(settingsControllerProvider).language();
    const CalendarDateFormatter formatter(language);
    const WeatherLocation place = ref().read(weather::weatherLocationProvider);
    const AdhanPlace adhanPlace{place.name, place.timeZone};
    const Instant now = ref().read(clockProvider)->now();
    const auto platform = ref().read(adhanPlatformProvider);
    const bool native = platform->supportsNativePlayback();

    auto requests = plan(converter, AdhanPlanner::nativeArrivalTimes(settings, native), formatter, adhanPlace,
                         place.latitude, place.longitude, now, settings);
    if (!current()) co_return false;
    // Taken before the requests are moved away; it becomes the published state once the service
    // has replaced the old ones.
    const int count = int(requests.size());
    auto replacing = service->replacePrayers(std::move(requests), channelText(language));
    co_await std::move(replacing);
    if (!current()) co_return false;
    setState(count);
    if (!native) co_return true;

    const auto store = ref().read(adhanDownloadStoreProvider);
    AdhanPlanner::AdhanSounds sounds;
    std::optional<ReportedError> storeFailure;
    // Keeps the first failure only: up to five lookups can fail for the same reason, and one
    // report is enough.
    const AdhanStoreFailure noteFailure = [&storeFailure](const std::exception& e) {
      if (!storeFailure) storeFailure = ReportedError::from(e);
    };
    for (PrayerTime time : kObligatoryOrder) {
      auto resolving = resolveAdhanSounds(settings.alertOf(time).muezzinId, store, noteFailure);
      sounds[time] = co_await std::move(resolving);
      // Disposal ends the loop at once, while an overtaken run finishes its lookups and is stopped
      // after them. Until then its outcome still updates soundFailureReported_.
      if (!alive) co_return false;
    }
    // Told once while the folder stays unusable, not on every planning run.
    if (storeFailure && !soundFailureReported_) {
      AppDiagnostics::failure(QString::fromUtf8(kSoundUnavailableEvent), *storeFailure);
    }
    // A run without a failure clears the flag, so a later failure is reported again.
    soundFailureReported_ = storeFailure.has_value();
    if (!current()) co_return false;
    // Read again because the settings may have changed during the awaits; the schedule, the
    // speaking clock and the volume below then come from one and the same value.
    const PrayerSettings latest = ref().read(effectivePrayerSettingsProvider);
    const auto dayOf = [&](IsoDay day) { return computePrayerDay(day, place, latest, &converter); };
    auto events = AdhanPlanner::plan(sounds, dayOf, formatter, adhanPlace, now, latest);
    auto clock = AdhanPlanner::clock(latest, language);
    auto pushing = platform->setSchedule(std::move(events), std::move(clock), latest.muteVoiceAlertsWhileSilent,
                                         std::string(languageCode(language)), latest.voiceVolume);
    co_await std::move(pushing);
    // Only after the push, so that the status is read anew with the new schedule in place.
    if (alive) ref().container().invalidate(playbackStatusProvider);
    co_return true;
  } catch (const std::exception& e) {
    AppDiagnostics::failure(QStringLiteral("prayer.schedule_failed"), e);
    co_return false;
  }
}

std::vector<ReminderNotificationRequest> PrayerNotificationController::plan(
    const CalendarConverter& converter, const std::vector<PrayerTime>& nativeTimes,
    const CalendarDateFormatter& formatter, const AdhanPlace& place, double latitude, double longitude, Instant now,
    const PrayerSettings& settings) {
  std::vector<ReminderNotificationRequest> requests;
  if (!settings.notifications || settings.enabledTimes.empty()) return requests;
  std::vector<PrayerTime> times;
  for (PrayerTime t : kAllPrayerTimes) {
    if (settings.enabledTimes.contains(t)) times.push_back(t);
  }
  // Fewer enabled times reach further ahead: 1 gives 16, cut to 7; 5 give 3; 8 give 2. The early
  // return for an empty set guards the division.
  const int days = std::clamp(16 / int(times.size()), 1, 7);
  // Days are counted in the place's zone, while the shown time, the weekday test and the date in
  // the last field use the settings' zone; the two dates can differ.
  const IsoDay today = ZonedTimes::localDate(now, place.timeZone);
  const std::string zone = settings.timeZoneFor(place.timeZone);
  const WeatherLocation where{place.name, latitude, longitude, place.timeZone};
  // The bound is inclusive, making up for times of today already gone. With 5 enabled times,
  // offsets 0 to 3 offer up to 20 candidates, of which the first 16 are kept.
  for (int offset = 0; offset <= days && int(requests.size()) < kMaxRequests; ++offset) {
    const PrayerTimesDay day = computePrayerDay(today + std::chrono::days{offset}, where, settings, &converter);
    for (PrayerTime t : times) {
      if (!day[t]) continue;
      const Instant at = PrayerTimesEngine::roundToMinute(*day[t], t);
      // Compared after rounding, so the test uses the instant that is really scheduled; one equal
      // to now is dropped.
      if (!(now < at)) continue;
      const ZonedDateTime local = ZonedTimes::localDateTime(at, zone);
      const bool announced = std::find(nativeTimes.begin(), nativeTimes.end(), t) != nativeTimes.end();
      if (announced && settings.alertOf(t).weekdays.contains(local.weekday)) continue;
      // Ids follow the count of accepted requests, not the candidates, so they run without gaps
      // from 200000 to at most 200015.
      requests.push_back(ReminderNotificationRequest{
          kFirstRequestId + int(requests.size()),
          std::string(formatter.localizations().prayerTimeName(prayerTimeKey(t, settings.method))),
          place.name + " · " + formatter.time(local.hour, local.minute), at, zone,
          "prayer:" + std::string(prayerTimeName(t)) + ":" + localDateText(local)});
      // Leaves only the inner loop; the outer condition then ends the search.
      if (int(requests.size()) >= kMaxRequests) break;
    }
  }
  return requests;
}

NotificationChannelText PrayerNotificationController::channelText(AppLanguage language) {
  switch (language) {
    case AppLanguage::persian: return {"اوقات شرعی"};
    case AppLanguage::arabic: return {"أوقات الصلاة"};
    case AppLanguage::english: break;
  }
  return {"Prayer times"};
}

}  // namespace orvanta
