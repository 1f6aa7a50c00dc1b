#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The eight daily times, in the order every list, loop and store uses.
enum class PrayerTime { fajr, sunrise, dhuhr, asr, sunset, maghrib, isha, midnight };

inline constexpr std::array<PrayerTime, 8> kAllPrayerTimes = {
    PrayerTime::fajr,   PrayerTime::sunrise, PrayerTime::dhuhr, PrayerTime::asr,
    PrayerTime::sunset, PrayerTime::maghrib, PrayerTime::isha,  PrayerTime::midnight};

inline constexpr std::size_t kPrayerTimeCount = kAllPrayerTimes.size();

inline constexpr std::size_t indexOf(PrayerTime time) { return static_cast<std::size_t>(time); }

// The stable key of a time in stored data, channels and payloads.
std::string_view prayerTimeName(PrayerTime time);

// The time whose key equals `name` exactly.
std::optional<PrayerTime> prayerTimeFromName(std::string_view name);

// Only these five can carry an adhan.
bool isObligatory(PrayerTime time);

// "PrayerTime.fajr": the printed form of a value.
std::string toString(PrayerTime time);

// How the Asr time is taken.
enum class AsrVirtueMethod { shadowTwoSevenths, fixedAfterDhuhr };

std::string_view asrVirtueMethodName(AsrVirtueMethod method);
std::optional<AsrVirtueMethod> asrVirtueMethodFromName(std::string_view name);
std::string toString(AsrVirtueMethod method);

// The night whose half gives Islamic midnight.
enum class MidnightDefinition { sunsetToFajr, sunsetToSunrise };

std::string toString(MidnightDefinition definition);

}  // namespace orvanta
