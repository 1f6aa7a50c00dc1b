/*
 * Reads, writes, copies and hashes the announcement choices for one prayer time, and derives its
 * pre-alert lead times. Stored JSON is repaired on the way in: unlisted minutes become 0 and
 * volumes are clamped, while a wrong type for the adhan flag or the reciter raises an exception
 * that tryFromJson turns into an empty result. The with… copies store their argument unchecked, so
 * the allowed-minute tests are separate calls for the caller to make.
 */
#include "features/prayer/domain/prayer_alert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

// 0 (off) is not listed, so isAllowedPreStart(0) is false, although 0 is a valid stored value and
// the one allowedOrZero falls back to.
constexpr std::array kPreStarts = {5, 10, 15, 20, 30, 45, 60};
constexpr std::array kPreRepeats = {0, 5, 10, 15};

// A missing key or a non-number gives the fallback, but a number out of range is pulled to the
// nearest limit: a stored 0 becomes 0.1, not silence, and 3 becomes 1.0.
double volumeOr(const nlohmann::ordered_json& json, const char* key, double fallback) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_number()) return fallback;
  const double value = it->get<double>();
  return std::clamp(value, 0.1, 1.0);
}

// A number equal to one of `allowed`, else 0.
template <std::size_t N>
int allowedOrZero(const nlohmann::ordered_json& json, const char* key, const std::array<int, N>& allowed) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_number()) return 0;
  // Compared as a double so that 15.0 matches 15, while 15.5 matches nothing and gives 0 instead
  // of being cut to 15.
  const double value = it->get<double>();
  for (int a : allowed) {
    if (value == a) return a;
  }
  return 0;
}

}  // namespace

const PrayerAlert& PrayerAlert::defaults() {
  static const PrayerAlert alert;
  return alert;
}

bool PrayerAlert::isAllowedPreStart(int minutes) {
  return std::find(kPreStarts.begin(), kPreStarts.end(), minutes) != kPreStarts.end();
}

bool PrayerAlert::isAllowedPreRepeat(int minutes) {
  return std::find(kPreRepeats.begin(), kPreRepeats.end(), minutes) != kPreRepeats.end();
}

std::vector<int> PrayerAlert::preAlertMinutes() const {
  if (preStartMinutes <= 0) return {};
  // Besides meaning a single warning, this keeps a zero or negative step out of the loop below,
  // which would then never end.
  if (preRepeatMinutes <= 0) return {preStartMinutes};
  std::vector<int> leads;
  // The start need not be a multiple of the repeat: 45 with 10 gives 45, 35, 25, 15, 5. Lead 0,
  // the prayer time itself, is left out, so 30 with 15 gives 30, 15.
  for (int lead = preStartMinutes; lead > 0; lead -= preRepeatMinutes) leads.push_back(lead);
  return leads;
}

PrayerAlert PrayerAlert::withAdhan(bool value) const {
  PrayerAlert copy = *this;
  copy.adhan = value;
  return copy;
}
PrayerAlert PrayerAlert::withMuezzinId(std::string value) const {
  PrayerAlert copy = *this;
  copy.muezzinId = std::move(value);
  return copy;
}
PrayerAlert PrayerAlert::withAdhanVolume(double value) const {
  PrayerAlert copy = *this;
  copy.adhanVolume = value;
  return copy;
}
PrayerAlert PrayerAlert::withPreStartMinutes(int value) const {
  PrayerAlert copy = *this;
  copy.preStartMinutes = value;
  return copy;
}
PrayerAlert PrayerAlert::withPreRepeatMinutes(int value) const {
  PrayerAlert copy = *this;
  copy.preRepeatMinutes = value;
  return copy;
}
PrayerAlert PrayerAlert::withPreVolume(double value) const {
  PrayerAlert copy = *this;
  copy.preVolume = value;
  return copy;
}
PrayerAlert PrayerAlert::withWeekdays(std::set<int> value) const {
  PrayerAlert copy = *this;
  copy.weekdays = std::move(value);
  return copy;
}

nlohmann::ordered_json PrayerAlert::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["adhan"] = adhan;
  json["muezzin"] = muezzinId;
  json["adhanVolume"] = adhanVolume;
  json["preStart"] = preStartMinutes;
  json["preRepeat"] = preRepeatMinutes;
  json["preVolume"] = preVolume;
  // Created before the loop so that an empty set is written as [] rather than null; fromJson would
  // read null as all seven days.
  json["days"] = nlohmann::ordered_json::array();
  for (int day : weekdays) json["days"].push_back(day);  // std::set: ascending
  return json;
}

PrayerAlert PrayerAlert::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw std::invalid_argument("a prayer alert must be a JSON object");
  PrayerAlert alert;
  // An explicit null counts as a missing key and keeps the default.
  if (const auto it = json.find("adhan"); it != json.end() && !it->is_null()) {
    if (!it->is_boolean()) throw std::invalid_argument("\"adhan\" must be a bool");
    alert.adhan = it->get<bool>();
  }
  if (const auto it = json.find("muezzin"); it != json.end() && !it->is_null()) {
    if (!it->is_string()) throw std::invalid_argument("\"muezzin\" must be a text");
    alert.muezzinId = it->get<std::string>();
  }
  alert.adhanVolume = volumeOr(json, "adhanVolume", 1.0);
  alert.preStartMinutes = allowedOrZero(json, "preStart", kPreStarts);
  alert.preRepeatMinutes = allowedOrZero(json, "preRepeat", kPreRepeats);
  alert.preVolume = volumeOr(json, "preVolume", 0.8);
  if (const auto it = json.find("days"); it != json.end() && it->is_array()) {
    // Cleared only once an array is found: [] means no weekday, whereas a missing or non-array
    // value leaves all seven.
    alert.weekdays.clear();
    for (const auto& element : *it) {
      if (!element.is_number()) continue;
      const double day = std::trunc(element.get<double>());
      // The range is tested before the cast because converting an oversized double to int is
      // undefined. Fractions are already cut, so 7.9 counts as 7 and 0.9 is dropped as 0.
      if (day >= 1 && day <= 7) alert.weekdays.insert(static_cast<int>(day));
    }
  }
  return alert;
}

std::optional<PrayerAlert> PrayerAlert::tryFromJson(const nlohmann::ordered_json& json) {
  try {
    return fromJson(json);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// Covers the same fields as the defaulted operator==, so a new field belongs here too. Equal
// weekday sets iterate in the same ascending order and therefore mix alike.
std::size_t PrayerAlert::hash() const {
  std::size_t h = std::hash<bool>{}(adhan);
  const auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(std::hash<std::string>{}(muezzinId));
  mix(std::hash<double>{}(adhanVolume));
  mix(std::hash<int>{}(preStartMinutes));
  mix(std::hash<int>{}(preRepeatMinutes));
  mix(std::hash<double>{}(preVolume));
  for (int day : weekdays) mix(std::hash<int>{}(day));
  return h;
}

}  // namespace orvanta
