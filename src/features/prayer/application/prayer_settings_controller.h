#pragma once

#include <optional>
#include <string>

#include <QCoroTask>

#include "core/state/notifier.h"
#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {

// Owns the stored prayer settings: every operation replaces the state with a
// new value at once (so watchers see it before anything is stored), then
// saves it. Operations complete when their save has, and fail when it fails;
// the state keeps the new value either way and the next change saves again.
// Saves run one after another in call order (the store writes synchronously).
class PrayerSettingsController : public state::Notifier<PrayerSettings> {
 public:
  PrayerSettings build(state::Ref ref) override;

  // Does nothing when `next` equals the current settings.
  QCoro::Task<void> update(PrayerSettings next);

  QCoro::Task<void> setMethod(const PrayerMethod& method);
  QCoro::Task<void> setAsrVirtueMethod(AsrVirtueMethod value);
  QCoro::Task<void> setClockShift(int hours);
  // Disabling a time also stops whatever of it sounds now, even when it was
  // not enabled and even when the save fails (the failure is passed on after
  // the stop).
  QCoro::Task<void> setTimeEnabled(PrayerTime time, bool enabled);
  QCoro::Task<void> setShowCard(bool value);
  // A zone the database does not know clears the zone: times follow the device.
  QCoro::Task<void> setTimeZone(std::optional<std::string> zone);
  QCoro::Task<void> setMuteVoiceAlertsWhileSilent(bool value);
  QCoro::Task<void> setVoiceVolume(double volume);
  QCoro::Task<void> setClockRange(int from, int to);
  QCoro::Task<void> setClockMinute(int minute, bool on);
  QCoro::Task<void> setClockEnabled(bool on);
  QCoro::Task<void> setClockWeekdays(const OrderedSet<int>& days);
  QCoro::Task<void> setAlert(PrayerTime time, PrayerAlert alert);
};

}  // namespace orvanta
