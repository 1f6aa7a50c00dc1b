#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/prayer/prayer_method.h"
#include "core/prayer/prayer_times_day.h"
#include "core/prayer/prayer_times_engine.h"
#include "features/prayer/domain/ordered_set.h"
#include "features/prayer/domain/prayer_alert.h"
#include "features/prayer/domain/speaking_clock_mode.h"

namespace orvanta {

// Per-time alerts in the order they were first set (stored in that order);
// compared as a map.
class PrayerAlerts {
 public:
  PrayerAlerts() = default;
  PrayerAlerts(std::initializer_list<std::pair<PrayerTime, PrayerAlert>> entries);

  const PrayerAlert* find(PrayerTime time) const;
  // Replaces an entry in place, or adds it last.
  void set(PrayerTime time, PrayerAlert alert);

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  friend bool operator==(const PrayerAlerts& a, const PrayerAlerts& b);

 private:
  std::vector<std::pair<PrayerTime, PrayerAlert>> entries_;
};

// Everything the user chose about prayer times and their announcements.
// Immutable in use: change it through the `with…` copies.
struct PrayerSettings {
  PrayerMethod method = PrayerMethod::tehran();
  AsrVirtueMethod asrVirtueMethod = AsrVirtueMethod::shadowTwoSevenths;
  PrayerAdjustments adjustments;  // minutes -30..30, no zero entries
  int clockShiftHours = 0;        // -1..1
  std::optional<std::string> timeZoneId;  // none: follow the device zone
  OrderedSet<PrayerTime> enabledTimes = {PrayerTime::fajr, PrayerTime::dhuhr, PrayerTime::maghrib};
  bool notifications = true;
  bool showCard = true;
  bool showVirtueTimes = true;
  bool muteVoiceAlertsWhileSilent = true;
  PrayerAlerts alerts;
  double voiceVolume = 0.8;
  SpeakingClockMode clockMode = SpeakingClockMode::off;
  int clockFromHour = 7;
  int clockToHour = 22;
  OrderedSet<int> clockWeekdays = {1, 2, 3, 4, 5, 6, 7};  // may be empty: the clock never speaks
  OrderedSet<int> clockMinutes;  // subset of 0, 15, 30, 45; empty: by mode

  // Copies with one field replaced. Adjustments, `notifications` and
  // `showVirtueTimes` change only through storage.
  PrayerSettings withMethod(const PrayerMethod& value) const;
  PrayerSettings withAsrVirtueMethod(AsrVirtueMethod value) const;
  PrayerSettings withClockShiftHours(int value) const;
  PrayerSettings withTimeZoneId(std::optional<std::string> value) const;
  // The copy follows the device zone (no zone of its own).
  PrayerSettings withDeviceTimeZone() const;
  PrayerSettings withEnabledTimes(OrderedSet<PrayerTime> value) const;
  PrayerSettings withShowCard(bool value) const;
  PrayerSettings withMuteVoiceAlertsWhileSilent(bool value) const;
  PrayerSettings withAlerts(PrayerAlerts value) const;
  PrayerSettings withAlert(PrayerTime time, PrayerAlert alert) const;
  PrayerSettings withVoiceVolume(double value) const;
  PrayerSettings withClockMode(SpeakingClockMode value) const;
  PrayerSettings withClockFromHour(int value) const;
  PrayerSettings withClockToHour(int value) const;
  PrayerSettings withClockWeekdays(OrderedSet<int> value) const;
  PrayerSettings withClockMinutes(OrderedSet<int> value) const;

  std::string timeZoneFor(const std::string& fallback) const { return timeZoneId.value_or(fallback); }
  // The stored alert, else the default one.
  const PrayerAlert& alertOf(PrayerTime time) const;
  // Only the five obligatory times carry an adhan.
  bool adhanAt(PrayerTime time) const;
  // Whether a voice announcement is made at the time itself (no adhan plays
  // but a pre-alert is set).
  bool speaksAtArrival(PrayerTime time) const;
  // With the fixed Asr rule: the end of Asr's preferred time.
  std::optional<Instant> asrVirtueEnd(const PrayerTimesDay& day) const;
  // The chosen minutes, else those of the mode ({0, 30} half-hourly, {0} otherwise).
  OrderedSet<int> effectiveClockMinutes() const;

  std::size_t hash() const;

  friend bool operator==(const PrayerSettings& a, const PrayerSettings& b);
};

// The key that names a time in texts and voice clips: "ishaStandard" for isha
// when the method's night runs from sunset to sunrise.
std::string prayerTimeKey(PrayerTime time, const PrayerMethod& method);

}  // namespace orvanta

template <>
struct std::hash<orvanta::PrayerAlert> {
  std::size_t operator()(const orvanta::PrayerAlert& alert) const { return alert.hash(); }
};
template <>
struct std::hash<orvanta::PrayerSettings> {
  std::size_t operator()(const orvanta::PrayerSettings& settings) const { return settings.hash(); }
};
