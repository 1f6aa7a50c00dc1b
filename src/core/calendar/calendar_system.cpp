/*
 * Maps calendars to fixed lowercase names and back; the reverse lookup compares against the
 * forward one, so a renamed calendar needs a change in one place.
 */
#include "core/calendar/calendar_system.h"

namespace orvanta {

std::string_view calendarSystemName(CalendarSystem system) {
  switch (system) {
    case CalendarSystem::persian: return "persian";
    case CalendarSystem::hijri: return "hijri";
    case CalendarSystem::gregorian: return "gregorian";
  }
  return "gregorian";
}

std::optional<CalendarSystem> calendarSystemFromName(std::string_view name) {
  for (CalendarSystem system : kCalendarSystems) {
    if (calendarSystemName(system) == name) return system;
  }
  return std::nullopt;
}

}  // namespace orvanta
