/*
 * Holds the per-time alerts and the rules that turn the user's prayer settings into behaviour.
 * Each with… method copies the whole object and changes one field of the copy, leaving the source
 * untouched. Questions about a time go through alertOf, which falls back to the shared default
 * alert, so adhanAt and speaksAtArrival also answer for times with nothing stored. Equality and
 * hash ignore the order of sets and alerts, and the two must be kept in step.
 */
#include "features/prayer/domain/prayer_settings.h"

#include <algorithm>
#include <functional>

namespace orvanta {

// Goes through set, so a time listed twice keeps its first position but takes the last alert.
PrayerAlerts::PrayerAlerts(std::initializer_list<std::pair<PrayerTime, PrayerAlert>> entries) {
  for (const auto& [time, alert] : entries) set(time, alert);
}

// The pointer refers into the vector: a later set may overwrite the alert or move the storage, so
// don't keep it across changes.
const PrayerAlert* PrayerAlerts::find(PrayerTime time) const {
  for (const auto& entry : entries_) {
    if (entry.first == time) return &entry.second;
  }
  return nullptr;
}

// Keeps at most one entry per time, which find and operator== both rely on.
void PrayerAlerts::set(PrayerTime time, PrayerAlert alert) {
  for (auto& entry : entries_) {
    if (entry.first == time) {
      entry.second = std::move(alert);
      return;
    }
  }
  entries_.emplace_back(time, std::move(alert));
}

bool operator==(const PrayerAlerts& a, const PrayerAlerts& b) {
  // With equal sizes and unique times on both sides, checking one direction is enough: if each
  // entry of a is in b, b has no room for another.
  if (a.size() != b.size()) return false;
  return std::all_of(a.begin(), a.end(), [&](const auto& entry) {
    const PrayerAlert* other = b.find(entry.first);
    return other && *other == entry.second;
  });
}

namespace {
// Runs the change on a full copy. The callers' lambdas capture their by-value parameters by
// reference and may move from them, because the change runs once, before the caller returns.
template <class F>
PrayerSettings copyWith(const PrayerSettings& settings, F&& change) {
  PrayerSettings copy = settings;
  change(copy);
  return copy;
}
}  // namespace

PrayerSettings PrayerSettings::withMethod(const PrayerMethod& value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.method = value; });
}
PrayerSettings PrayerSettings::withAsrVirtueMethod(AsrVirtueMethod value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.asrVirtueMethod = value; });
}
PrayerSettings PrayerSettings::withClockShiftHours(int value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.clockShiftHours = value; });
}
// Passing none has the same effect as withDeviceTimeZone.
PrayerSettings PrayerSettings::withTimeZoneId(std::optional<std::string> value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.timeZoneId = std::move(value); });
}
PrayerSettings PrayerSettings::withDeviceTimeZone() const {
  return copyWith(*this, [&](PrayerSettings& s) { s.timeZoneId.reset(); });
}
PrayerSettings PrayerSettings::withEnabledTimes(OrderedSet<PrayerTime> value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.enabledTimes = std::move(value); });
}
PrayerSettings PrayerSettings::withShowCard(bool value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.showCard = value; });
}
PrayerSettings PrayerSettings::withMuteVoiceAlertsWhileSilent(bool value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.muteVoiceAlertsWhileSilent = value; });
}
PrayerSettings PrayerSettings::withAlerts(PrayerAlerts value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.alerts = std::move(value); });
}
// Replaces the alert of this one time in the copy; the other times keep theirs, and a time without
// an entry is added last.
PrayerSettings PrayerSettings::withAlert(PrayerTime time, PrayerAlert alert) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.alerts.set(time, std::move(alert)); });
}
PrayerSettings PrayerSettings::withVoiceVolume(double value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.voiceVolume = value; });
}
PrayerSettings PrayerSettings::withClockMode(SpeakingClockMode value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.clockMode = value; });
}
PrayerSettings PrayerSettings::withClockFromHour(int value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.clockFromHour = value; });
}
PrayerSettings PrayerSettings::withClockToHour(int value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.clockToHour = value; });
}
PrayerSettings PrayerSettings::withClockWeekdays(OrderedSet<int> value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.clockWeekdays = std::move(value); });
}
PrayerSettings PrayerSettings::withClockMinutes(OrderedSet<int> value) const {
  return copyWith(*this, [&](PrayerSettings& s) { s.clockMinutes = std::move(value); });
}

// The reference points either into this object's alerts or to the static default, so it must not
// outlive these settings or a change to their alerts.
const PrayerAlert& PrayerSettings::alertOf(PrayerTime time) const {
  const PrayerAlert* stored = alerts.find(time);
  return stored ? *stored : PrayerAlert::defaults();
}

// The default alert has its adhan on, so an obligatory time with no stored alert plays one.
bool PrayerSettings::adhanAt(PrayerTime time) const { return isObligatory(time) && alertOf(time).adhan; }

bool PrayerSettings::speaksAtArrival(PrayerTime time) const {
  // Without a pre-alert nothing is spoken at arrival, even when the adhan is off.
  if (alertOf(time).preStartMinutes <= 0) return false;
  switch (time) {
    // These two ignore the stored adhan flag: a pre-alert of 15 minutes is enough for them to be
    // spoken.
    case PrayerTime::sunrise:
    case PrayerTime::sunset:
      return true;
    case PrayerTime::midnight:
      return false;
    default:
      // Avoids a voice over the adhan: fajr with a pre-alert of 15 speaks when its adhan is off
      // and stays quiet when it is on.
      return !adhanAt(time);
  }
}

std::optional<Instant> PrayerSettings::asrVirtueEnd(const PrayerTimesDay& day) const {
  if (asrVirtueMethod != AsrVirtueMethod::fixedAfterDhuhr || !day[PrayerTime::asr]) return std::nullopt;
  // Counted from the day's Asr, so an Asr at 15:30 ends at 16:12.
  return *day[PrayerTime::asr] + std::chrono::minutes{42};
}

OrderedSet<int> PrayerSettings::effectiveClockMinutes() const {
  // Chosen minutes win over the mode: {15, 45} stays {15, 45} even when half-hourly is set.
  if (!clockMinutes.empty()) return clockMinutes;
  if (clockMode == SpeakingClockMode::halfHourly) return {0, 30};
  // Mode off ends here as well, so a non-empty result does not mean that the clock speaks; callers
  // have to look at clockMode.
  return {0};
}

namespace {
// Order-independent combination for sets and maps.
template <class Range, class H>
std::size_t unorderedHash(const Range& range, H&& hashOf) {
  std::size_t sum = 0;
  for (const auto& member : range) sum += hashOf(member) * 0x9e3779b97f4a7c15ULL;
  return sum;
}
}  // namespace

std::size_t PrayerSettings::hash() const {
  // Only the id stands for the method, as in operator==: two methods with one id count as the same
  // even if their angles differ.
  std::size_t h = std::hash<std::string_view>{}(method.id);
  const auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(static_cast<std::size_t>(asrVirtueMethod));
  mix(unorderedHash(adjustments, [](const auto& e) { return indexOf(e.first) * 131 + std::hash<int>{}(e.second); }));
  mix(std::hash<int>{}(clockShiftHours));
  mix(timeZoneId ? std::hash<std::string>{}(*timeZoneId) : 0);
  // The + 1 lets a time with index 0 add to the sum, so that it does not hash like an empty set.
  // Minute 0 gets the same treatment below.
  mix(unorderedHash(enabledTimes, [](PrayerTime t) { return indexOf(t) + 1; }));
  mix(notifications);
  mix(showCard);
  mix(showVirtueTimes);
  mix(muteVoiceAlertsWhileSilent);
  mix(unorderedHash(alerts, [](const auto& e) { return indexOf(e.first) * 131 + e.second.hash(); }));
  mix(std::hash<double>{}(voiceVolume));
  mix(static_cast<std::size_t>(clockMode));
  mix(std::hash<int>{}(clockFromHour));
  mix(std::hash<int>{}(clockToHour));
  mix(unorderedHash(clockWeekdays, [](int d) { return std::hash<int>{}(d); }));
  mix(unorderedHash(clockMinutes, [](int m) { return std::hash<int>{}(m) + 1; }));
  return h;
}

// Compares the fields that hash mixes in. One added to hash but not here would let equal settings
// hash differently and break unordered containers.
bool operator==(const PrayerSettings& a, const PrayerSettings& b) {
  return a.method.id == b.method.id && a.asrVirtueMethod == b.asrVirtueMethod && a.adjustments == b.adjustments &&
         a.clockShiftHours == b.clockShiftHours && a.timeZoneId == b.timeZoneId && a.enabledTimes == b.enabledTimes &&
         a.notifications == b.notifications && a.showCard == b.showCard && a.showVirtueTimes == b.showVirtueTimes &&
         a.muteVoiceAlertsWhileSilent == b.muteVoiceAlertsWhileSilent && a.alerts == b.alerts &&
         a.voiceVolume == b.voiceVolume && a.clockMode == b.clockMode && a.clockFromHour == b.clockFromHour &&
         a.clockToHour == b.clockToHour && a.clockWeekdays == b.clockWeekdays && a.clockMinutes == b.clockMinutes;
}

std::string prayerTimeKey(PrayerTime time, const PrayerMethod& method) {
  // The test is for "not sunset to fajr", so a further midnight definition would also take the
  // "ishaStandard" key.
  if (time == PrayerTime::isha && method.midnightDefinition != MidnightDefinition::sunsetToFajr) return "ishaStandard";
  return std::string(prayerTimeName(time));
}

}  // namespace orvanta
