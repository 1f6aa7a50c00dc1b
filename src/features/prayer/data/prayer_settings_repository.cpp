/*
 * Translates between the stored keys and a settings object. Loading reads each key on its own and
 * replaces what is missing or unusable by a default, limiting numbers to their range; where a
 * newer key is absent, the times and alerts come from older keys. Saving goes the other way
 * through a small writer that skips unchanged values and throws at the first refusal. Several
 * defaults are stored as an absent key, so both directions must change together.
 */
#include "features/prayer/data/prayer_settings_repository.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/prayer/zoned_times.h"
#include "core/storage/key_value_store.h"
#include "features/prayer/data/prayer_settings_keys.h"

namespace orvanta {

namespace keys = prayer_keys;

namespace {

using Json = nlohmann::ordered_json;

// Limits the value while it still has 64 bits: 4294967303 with a top of 23 gives 23, where
// narrowing first would give 7.
int clampInt(std::int64_t value, int lo, int hi) { return static_cast<int>(std::clamp<std::int64_t>(value, lo, hi)); }

// Accepts only a text that is a number to its last character. from_chars knows no leading plus, so
// it is skipped first: "+15" gives 15, while "15 ", "" and a number too large for int give
// nothing.
std::optional<int> parseDecimal(const std::string& text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::vector<std::string> decimalTexts(const OrderedSet<int>& set) {
  std::vector<std::string> texts;
  for (int n : set) texts.push_back(std::to_string(n));
  return texts;
}

// Serves as the default when loading and as the value that save stores by removing the key.
const OrderedSet<int> kAllWeekdays = {1, 2, 3, 4, 5, 6, 7};

// Walks the known times rather than the stored names, so unknown names and duplicates drop out and
// the stored order has no effect.
OrderedSet<PrayerTime> readTimes(const std::vector<std::string>& names) {
  OrderedSet<PrayerTime> times;
  for (PrayerTime time : kAllPrayerTimes) {
    if (std::find(names.begin(), names.end(), prayerTimeName(time)) != names.end()) times.insert(time);
  }
  return times;
}

// A stored empty list is the user's choice of no days and stays empty; a
// missing key, or a list without a single valid day, means every day.
OrderedSet<int> readClockDays(const std::optional<std::vector<std::string>>& texts) {
  if (!texts) return kAllWeekdays;
  if (texts->empty()) return {};
  OrderedSet<int> days;
  for (const std::string& text : *texts) {
    const auto day = parseDecimal(text);
    if (day && *day >= 1 && *day <= 7) days.insert(*day);
  }
  // The texts "3" and "9" give day 3 alone; "9" on its own gives the whole week.
  return days.empty() ? kAllWeekdays : days;
}

// Unlike the days, a list without a valid entry stays empty here. Only quarter hours count: "15"
// and "20" give 15.
OrderedSet<int> readClockMinutes(const std::optional<std::vector<std::string>>& texts) {
  OrderedSet<int> minutes;
  if (!texts) return minutes;
  for (const std::string& text : *texts) {
    const auto minute = parseDecimal(text);
    if (minute && (*minute == 0 || *minute == 15 || *minute == 30 || *minute == 45)) minutes.insert(*minute);
  }
  return minutes;
}

// Falls back to an integer entry, so a volume stored as the whole number 1 reads as 1.0.
std::optional<double> readNumber(const KeyValueStore& store, const char* key) {
  if (const auto d = store.getDouble(key)) return d;
  if (const auto i = store.getInt(key)) return static_cast<double>(*i);
  return std::nullopt;
}

// Alerts of the older layout: one alert for every time, from three keys.
PrayerAlerts readLegacyAlerts(const KeyValueStore& store) {
  PrayerAlert alert;
  alert.adhan = store.getBool(keys::kLegacyAdhanSound).value_or(true);
  alert.muezzinId = store.getString(keys::kLegacyMuezzin).value_or(PrayerAlert::kDefaultMuezzinId);
  const auto lead = store.getInt(keys::kLegacyPreAlertMinutes);
  // The range is checked in 64 bits before the cast, so a huge stored number cannot wrap into an
  // allowed one; a lead that is not allowed becomes 0.
  alert.preStartMinutes =
      lead && *lead >= 0 && *lead <= 60 && PrayerAlert::isAllowedPreStart(static_cast<int>(*lead)) ? static_cast<int>(*lead) : 0;
  PrayerAlerts alerts;
  // An older alert equal to the defaults adds no entries.
  if (alert == PrayerAlert::defaults()) return alerts;
  for (PrayerTime time : kAllPrayerTimes) alerts.set(time, alert);
  return alerts;
}

// Each member is read on its own: one unreadable alert leaves the others.
PrayerAlerts readAlerts(const KeyValueStore& store) {
  // The presence of the newer key decides, not its content: an unreadable text gives no alerts and
  // does not bring the older ones back.
  if (!store.containsKey(keys::kAlerts)) return readLegacyAlerts(store);
  PrayerAlerts alerts;
  const auto text = store.getString(keys::kAlerts);
  if (!text) return alerts;
  // With exceptions off, a broken text yields a discarded value, which is not an object and ends
  // at the next check.
  const Json json = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return alerts;
  for (PrayerTime time : kAllPrayerTimes) {
    const auto it = json.find(std::string(prayerTimeName(time)));
    if (it == json.end() || !it->is_object()) continue;
    if (auto alert = PrayerAlert::tryFromJson(*it)) alerts.set(time, std::move(*alert));
  }
  return alerts;
}

// Compares before each change and turns a refusal by the store into an exception, which ends the
// save at that key. It keeps a reference, so the store must outlive it.
class Writer {
 public:
  explicit Writer(KeyValueStore& store) : store_(store) {}

  // Values already stored as they are are not written again: the outcome is
  // the same and the file is rewritten only for real changes.
  void value(const std::string& key, const PreferenceValue& value) {
    if (store_.get(key) == value) return;
    check(key, store_.set(key, value));
  }
  void remove(const std::string& key) {
    if (!store_.containsKey(key)) return;
    check(key, store_.remove(key));
  }

 private:
  static void check(const std::string& key, bool ok) {
    if (!ok) throw PrayerSettingsWriteError(key);
  }
  KeyValueStore& store_;
};

}  // namespace

PrayerSettings PrayerSettingsRepository::load() const {
  const KeyValueStore& store = *store_;
  PrayerSettings s;
  // A stored list wins even when it is empty, which means no times; the older key counts only if
  // there is no such list. With neither, the field keeps its initial value.
  const auto enabledNames = store.getStringList(keys::kEnabledTimes)
                                ? store.getStringList(keys::kEnabledTimes)
                                : store.getStringList(keys::kLegacyNotify);

  s.method = PrayerMethod::byId(store.getString(keys::kMethod));
  const auto asr = store.getString(keys::kAsrVirtueMethod);
  s.asrVirtueMethod = asr ? asrVirtueMethodFromName(*asr).value_or(AsrVirtueMethod::shadowTwoSevenths)
                          : AsrVirtueMethod::shadowTwoSevenths;
  for (PrayerTime time : kAllPrayerTimes) {
    const auto minutes = store.getInt(keys::adjustment(time));
    // Zero gets no entry, matching save, which removes the key for it; 45 becomes 30.
    if (minutes && *minutes != 0) s.adjustments[time] = clampInt(*minutes, -30, 30);
  }
  s.clockShiftHours = clampInt(store.getInt(keys::kClockShiftHours).value_or(0), -1, 1);
  const auto zone = store.getString(keys::kTimeZoneId);
  s.timeZoneId = zone ? ZonedTimes::knownId(*zone) : std::nullopt;
  if (enabledNames) s.enabledTimes = readTimes(*enabledNames);
  s.notifications = true;
  s.showCard = store.getBool(keys::kShowCard).value_or(true);
  s.showVirtueTimes = store.getBool(keys::kShowVirtueTimes).value_or(true);
  s.muteVoiceAlertsWhileSilent = store.getBool(keys::kMuteVoiceAlertsWhileSilent).value_or(true);
  s.alerts = readAlerts(store);
  // A missing volume gives 0.8, a stored 0 gives 0.1 and 1.7 gives 1.0.
  s.voiceVolume = std::clamp(readNumber(store, keys::kVoiceVolume).value_or(0.8), 0.1, 1.0);
  s.clockMode = speakingClockModeByName(store.getString(keys::kClockMode));
  // Each hour is limited on its own and the two are not put in order, so 22 to 6 is kept as it is.
  s.clockFromHour = clampInt(store.getInt(keys::kClockFrom).value_or(7), 0, 23);
  s.clockToHour = clampInt(store.getInt(keys::kClockTo).value_or(22), 0, 23);
  s.clockWeekdays = readClockDays(store.getStringList(keys::kClockDays));
  s.clockMinutes = readClockMinutes(store.getStringList(keys::kClockMinutes));
  return s;
}

void PrayerSettingsRepository::save(const PrayerSettings& s) const {
  Writer w(*store_);
  w.value(keys::kMethod, std::string(s.method.id));
  w.value(keys::kAsrVirtueMethod, std::string(asrVirtueMethodName(s.asrVirtueMethod)));
  for (PrayerTime time : kAllPrayerTimes) {
    const auto it = s.adjustments.find(time);
    if (it != s.adjustments.end() && it->second != 0) {
      w.value(keys::adjustment(time), std::int64_t{it->second});
    } else {
      w.remove(keys::adjustment(time));
    }
  }
  w.value(keys::kClockShiftHours, std::int64_t{s.clockShiftHours});
  if (s.timeZoneId) {
    w.value(keys::kTimeZoneId, *s.timeZoneId);
  } else {
    // Without this removal the previous zone would come back on the next load.
    w.remove(keys::kTimeZoneId);
  }
  std::vector<std::string> enabled;
  for (PrayerTime time : s.enabledTimes) enabled.emplace_back(prayerTimeName(time));
  w.value(keys::kEnabledTimes, enabled);
  w.value(keys::kNotifications, s.notifications);
  w.value(keys::kShowCard, s.showCard);
  w.value(keys::kShowVirtueTimes, s.showVirtueTimes);
  w.value(keys::kMuteVoiceAlertsWhileSilent, s.muteVoiceAlertsWhileSilent);
  Json alerts = Json::object();
  for (const auto& [time, alert] : s.alerts) alerts[std::string(prayerTimeName(time))] = alert.toJson();
  // Written even when it is "{}": the key's presence keeps load from turning to the older alert
  // keys.
  w.value(keys::kAlerts, alerts.dump());
  w.value(keys::kVoiceVolume, s.voiceVolume);
  w.value(keys::kClockMode, std::string(speakingClockModeName(s.clockMode)));
  w.value(keys::kClockFrom, std::int64_t{s.clockFromHour});
  w.value(keys::kClockTo, std::int64_t{s.clockToHour});
  w.value(keys::kClockMinutes, decimalTexts(s.clockMinutes));
  if (s.clockWeekdays == kAllWeekdays) {
    w.remove(keys::kClockDays);
  } else {
    w.value(keys::kClockDays, decimalTexts(s.clockWeekdays));
  }
  // Comes last, so a save that stops earlier leaves the older keys for a later load or save.
  for (const char* legacy :
       {keys::kLegacyAdhanSound, keys::kLegacyMuezzin, keys::kLegacyPreAlertMinutes, keys::kLegacyClockWhileSilent}) {
    w.remove(legacy);
  }
}

}  // namespace orvanta
