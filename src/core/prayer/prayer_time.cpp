/*
 * Maps the prayer time enums to their text forms and back. Prayer time names are found by enum
 * position, and the reverse lookup scans the same table, so both directions agree. Unknown names
 * give nothing rather than a default.
 */
#include "core/prayer/prayer_time.h"

namespace orvanta {

namespace {
// Indexed by enum value: the order must match PrayerTime, or a time would silently carry another's
// key.
constexpr std::array<std::string_view, kPrayerTimeCount> kNames = {
    "fajr", "sunrise", "dhuhr", "asr", "sunset", "maghrib", "isha", "midnight"};
}

std::string_view prayerTimeName(PrayerTime time) { return kNames[indexOf(time)]; }

std::optional<PrayerTime> prayerTimeFromName(std::string_view name) {
  for (PrayerTime time : kAllPrayerTimes) {
    if (kNames[indexOf(time)] == name) return time;
  }
  return std::nullopt;
}

// Sunrise, sunset and midnight fall to the default, as would a newly added time.
bool isObligatory(PrayerTime time) {
  switch (time) {
    case PrayerTime::fajr:
    case PrayerTime::dhuhr:
    case PrayerTime::asr:
    case PrayerTime::maghrib:
    case PrayerTime::isha:
      return true;
    default:
      return false;
  }
}

std::string toString(PrayerTime time) { return "PrayerTime." + std::string(prayerTimeName(time)); }

// Any value but shadowTwoSevenths yields the fixed name, so a third enumerator needs its own case.
std::string_view asrVirtueMethodName(AsrVirtueMethod method) {
  return method == AsrVirtueMethod::shadowTwoSevenths ? "shadowTwoSevenths" : "fixedAfterDhuhr";
}

std::optional<AsrVirtueMethod> asrVirtueMethodFromName(std::string_view name) {
  if (name == "shadowTwoSevenths") return AsrVirtueMethod::shadowTwoSevenths;
  if (name == "fixedAfterDhuhr") return AsrVirtueMethod::fixedAfterDhuhr;
  return std::nullopt;
}

std::string toString(AsrVirtueMethod method) {
  return "AsrVirtueMethod." + std::string(asrVirtueMethodName(method));
}

std::string toString(MidnightDefinition definition) {
  return definition == MidnightDefinition::sunsetToFajr ? "MidnightDefinition.sunsetToFajr"
                                                        : "MidnightDefinition.sunsetToSunrise";
}

}  // namespace orvanta
