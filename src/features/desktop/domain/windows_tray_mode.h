#pragma once

// What the icon next to the Windows clock shows: the application's logo or
// today's day of the month in one of the three calendars.

#include <array>
#include <optional>
#include <string_view>

#include "core/calendar/calendar_system.h"

namespace orvanta {

enum class WindowsTrayMode { logo, persian, hijri, gregorian };

inline constexpr std::array<WindowsTrayMode, 4> kWindowsTrayModes = {
    WindowsTrayMode::logo, WindowsTrayMode::persian, WindowsTrayMode::hijri, WindowsTrayMode::gregorian};

// The stored form: "logo", "persian", "hijri", "gregorian".
std::string_view windowsTrayModeKey(WindowsTrayMode mode);
// The calendar whose day the icon shows; none for the logo.
std::optional<CalendarSystem> windowsTrayModeCalendar(WindowsTrayMode mode);
// The mode whose key equals `key` exactly (case-sensitive); anything else,
// or no key, is the logo.
WindowsTrayMode windowsTrayModeFromKey(std::optional<std::string_view> key);

}  // namespace orvanta
