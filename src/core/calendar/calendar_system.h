#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace orvanta {

// The three calendars. The order is significant: screens and the month grid
// walk the values in this order.
enum class CalendarSystem { persian, hijri, gregorian };

inline constexpr std::array<CalendarSystem, 3> kCalendarSystems = {
    CalendarSystem::persian, CalendarSystem::hijri, CalendarSystem::gregorian};

// "persian", "hijri" or "gregorian": the name used in messages, stored
// settings and the text form of dates.
std::string_view calendarSystemName(CalendarSystem system);

// The system whose name equals the text exactly, or nothing.
std::optional<CalendarSystem> calendarSystemFromName(std::string_view name);

}  // namespace orvanta
