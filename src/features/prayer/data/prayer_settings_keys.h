/*
 * Names the entries under which the prayer settings are stored, so that loading and saving agree
 * on them. A renamed key makes the stored value look missing, and loading then falls back to a
 * default or an older key.
 */
#pragma once

#include <string>

#include "core/prayer/prayer_time.h"

namespace orvanta::prayer_keys {

inline constexpr const char* kMethod = "prayer.method";
inline constexpr const char* kAsrVirtueMethod = "prayer.asrVirtueMethod";
inline constexpr const char* kClockShiftHours = "prayer.clockShiftHours";
inline constexpr const char* kTimeZoneId = "prayer.timeZoneId";
inline constexpr const char* kEnabledTimes = "prayer.enabledTimes";
inline constexpr const char* kNotifications = "prayer.notifications";
inline constexpr const char* kShowCard = "prayer.showCard";
inline constexpr const char* kShowVirtueTimes = "prayer.showVirtueTimes";
inline constexpr const char* kMuteVoiceAlertsWhileSilent = "prayer.muteVoiceAlertsWhileSilent";
// Holds one JSON object as text, with a member per prayer time that has an alert.
inline constexpr const char* kAlerts = "prayer.alerts";
inline constexpr const char* kVoiceVolume = "prayer.voiceVolume";
inline constexpr const char* kClockMode = "prayer.clock.mode";
inline constexpr const char* kClockFrom = "prayer.clock.from";
inline constexpr const char* kClockTo = "prayer.clock.to";
inline constexpr const char* kClockMinutes = "prayer.clock.minutes";
// Absent when all seven days are chosen; a stored empty list means no day.
inline constexpr const char* kClockDays = "prayer.clock.days";

// Older layouts: read for migration, removed by the first save.
inline constexpr const char* kLegacyNotify = "prayer.notify";  // read only, never removed
inline constexpr const char* kLegacyAdhanSound = "prayer.adhanSound";
inline constexpr const char* kLegacyMuezzin = "prayer.muezzin";
inline constexpr const char* kLegacyPreAlertMinutes = "prayer.preAlertMinutes";
inline constexpr const char* kLegacyClockWhileSilent = "prayer.clockWhileSilent";

// Each prayer time has its own key, and a missing one means no adjustment.
inline std::string adjustment(PrayerTime time) { return "prayer.adjust." + std::string(prayerTimeName(time)); }

}  // namespace orvanta::prayer_keys
