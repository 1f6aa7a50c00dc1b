#pragma once
// Keys of the application settings in the key-value store. They are a stored
// format (backups copy every "settings." key with its type): never rename.
#include <string_view>

namespace orvanta::settings_keys {

inline constexpr std::string_view language = "settings.language";
inline constexpr std::string_view primaryCalendar = "settings.primaryCalendar";
inline constexpr std::string_view showOtherCalendars = "settings.showOtherCalendars";
inline constexpr std::string_view theme = "settings.theme";
inline constexpr std::string_view palette = "settings.palette";
inline constexpr std::string_view textScale = "settings.textScale";
inline constexpr std::string_view dayNumberScale = "settings.dayNumberScale";
inline constexpr std::string_view prayerTimeScale = "settings.prayerTimeScale";
inline constexpr std::string_view showMoonInScorpio = "settings.showMoonInScorpio";
inline constexpr std::string_view autoReceiveOfficialCalendar = "settings.autoReceiveOfficialCalendar";
// [month index, day offset] as two decimal texts, or the empty list.
inline constexpr std::string_view hijriMonthOffset = "settings.hijriMonthOffset.v1";
// The day offset of earlier versions: read while the pair key is absent,
// removed once the pair has been written.
inline constexpr std::string_view legacyHijriDayOffset = "settings.hijriDayOffset";

}  // namespace orvanta::settings_keys
