/*
 * Maps each tray mode to its stored key and to its calendar, and a key back to its mode. The
 * reverse lookup compares against the forward mapping, so the key texts exist in one place only.
 */
#include "features/desktop/domain/windows_tray_mode.h"

namespace orvanta {

std::string_view windowsTrayModeKey(WindowsTrayMode mode) {
  switch (mode) {
    case WindowsTrayMode::persian: return "persian";
    case WindowsTrayMode::hijri: return "hijri";
    case WindowsTrayMode::gregorian: return "gregorian";
    case WindowsTrayMode::logo: break;
  }
  return "logo";
}

std::optional<CalendarSystem> windowsTrayModeCalendar(WindowsTrayMode mode) {
  switch (mode) {
    case WindowsTrayMode::persian: return CalendarSystem::persian;
    case WindowsTrayMode::hijri: return CalendarSystem::hijri;
    case WindowsTrayMode::gregorian: return CalendarSystem::gregorian;
    case WindowsTrayMode::logo: break;
  }
  return std::nullopt;
}

WindowsTrayMode windowsTrayModeFromKey(std::optional<std::string_view> key) {
  if (!key) return WindowsTrayMode::logo;
  // A mode left out of kWindowsTrayModes would have a key but could not be found here, and would
  // read back as the logo.
  for (WindowsTrayMode mode : kWindowsTrayModes) {
    if (windowsTrayModeKey(mode) == *key) return mode;
  }
  return WindowsTrayMode::logo;
}

}  // namespace orvanta
