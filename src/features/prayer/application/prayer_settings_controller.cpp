/*
 * Changes the prayer settings by copying the current value, altering the copy and passing it to
 * update, the single place that publishes and saves. Several setters first clamp or filter their
 * input, so what reaches the state is already in range. Switching a time off is the one operation
 * with an effect beyond the settings: it also asks the platform to stop that time's sound.
 */
#include "features/prayer/application/prayer_settings_controller.h"

#include <algorithm>

#include "core/prayer/zoned_times.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/platform/adhan_platform.h"

namespace orvanta {

PrayerSettings PrayerSettingsController::build(state::Ref ref) {
  return ref.read(prayerSettingsRepositoryProvider)->load();
}

// `next` is taken by value so the coroutine owns its copy; callers may pass a reference into the
// current state, which setState replaces. An exception from save travels in the returned task.
QCoro::Task<void> PrayerSettingsController::update(PrayerSettings next) {
  if (next == state()) co_return;
  setState(next);
  const auto repository = ref().read(prayerSettingsRepositoryProvider);
  repository->save(next);
}

QCoro::Task<void> PrayerSettingsController::setMethod(const PrayerMethod& method) {
  return update(state().withMethod(method));
}

QCoro::Task<void> PrayerSettingsController::setAsrVirtueMethod(AsrVirtueMethod value) {
  return update(state().withAsrVirtueMethod(value));
}

QCoro::Task<void> PrayerSettingsController::setClockShift(int hours) {
  return update(state().withClockShiftHours(std::clamp(hours, -1, 1)));
}

QCoro::Task<void> PrayerSettingsController::setTimeEnabled(PrayerTime time, bool enabled) {
  OrderedSet<PrayerTime> times = state().enabledTimes;
  if (enabled) {
    times.insert(time);
  } else {
    times.erase(time);
  }
  // Read before the first await: the notifier may be gone after it.
  const auto platform = ref().read(adhanPlatformProvider);
  // The new state and its save are made at once; a failed save is held in
  // the task until it is awaited below.
  auto updating = update(state().withEnabledTimes(std::move(times)));
  std::exception_ptr stopFailure;
  if (!enabled) {
    // Whatever becomes of the save, a time switched off stops sounding.
    try {
      auto stopping = platform->stopPrayer(std::string(prayerTimeName(time)));
      co_await std::move(stopping);
    } catch (...) {
      // Held back so that the save is still awaited. If both fail, the save's exception leaves
      // first and this one is dropped.
      stopFailure = std::current_exception();
    }
  }
  co_await std::move(updating);
  if (stopFailure) std::rethrow_exception(stopFailure);
}

QCoro::Task<void> PrayerSettingsController::setShowCard(bool value) { return update(state().withShowCard(value)); }

QCoro::Task<void> PrayerSettingsController::setTimeZone(std::optional<std::string> zone) {
  const auto known = ZonedTimes::knownId(zone ? std::optional<std::string_view>(*zone) : std::nullopt);
  return update(known ? state().withTimeZoneId(known) : state().withDeviceTimeZone());
}

QCoro::Task<void> PrayerSettingsController::setMuteVoiceAlertsWhileSilent(bool value) {
  return update(state().withMuteVoiceAlertsWhileSilent(value));
}

QCoro::Task<void> PrayerSettingsController::setVoiceVolume(double volume) {
  // The lower bound is 0.1, so a request for 0 is stored as 0.1 and not as silence.
  return update(state().withVoiceVolume(std::clamp(volume, 0.1, 1.0)));
}

QCoro::Task<void> PrayerSettingsController::setClockRange(int from, int to) {
  // Capping the start at 22 keeps first + 1 within 23, as std::clamp needs a lower bound no
  // greater than the upper. The end is therefore later than the start: 22 to 10 becomes 22 to 23,
  // and 9 to 9 becomes 9 to 10.
  const int first = std::clamp(from, 0, 22);
  const int last = std::clamp(to, first + 1, 23);
  return update(state().withClockFromHour(first).withClockToHour(last));
}

QCoro::Task<void> PrayerSettingsController::setClockMinute(int minute, bool on) {
  // Starts from the minutes in effect, not the stored ones, so an edit builds on what the clock
  // does now. The last remaining minute is not removed; a request to do so changes nothing.
  OrderedSet<int> minutes = state().effectiveClockMinutes();
  if (on) {
    minutes.insert(minute);
  } else if (minutes.size() > 1) {
    minutes.erase(minute);
  }
  return update(state().withClockMinutes(std::move(minutes)));
}

QCoro::Task<void> PrayerSettingsController::setClockEnabled(bool on) {
  const PrayerSettings& current = state();
  // Without this, switching on a clock that is already half-hourly would turn it into an hourly
  // one. The unchanged value then ends in update's equality test, so nothing is saved.
  if (on == (current.clockMode != SpeakingClockMode::off)) return update(current);
  // Leaving half-hourly keeps its {0, 30} as explicit minutes.
  OrderedSet<int> minutes =
      current.clockMode == SpeakingClockMode::halfHourly ? current.effectiveClockMinutes() : current.clockMinutes;
  // The minutes outlast the switch: half-hourly turned off and on again comes back as hourly with
  // {0, 30}.
  return update(
      current.withClockMode(on ? SpeakingClockMode::hourly : SpeakingClockMode::off).withClockMinutes(std::move(minutes)));
}

QCoro::Task<void> PrayerSettingsController::setClockWeekdays(const OrderedSet<int>& days) {
  OrderedSet<int> valid;
  // Days outside 1..7 are dropped silently: {0, 3, 8} becomes {3}, and a set with no valid day
  // becomes empty.
  for (int day : days) {
    if (day >= 1 && day <= 7) valid.insert(day);
  }
  return update(state().withClockWeekdays(std::move(valid)));
}

QCoro::Task<void> PrayerSettingsController::setAlert(PrayerTime time, PrayerAlert alert) {
  return update(state().withAlert(time, std::move(alert)));
}

}  // namespace orvanta
