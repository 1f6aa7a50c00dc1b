#pragma once

// What the native host shows in the notification area: the day number drawn
// in the icon (none for the logo), the tooltip, the two menu texts and the
// menu's direction.

#include <optional>
#include <string>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "core/l10n/app_language.h"
#include "features/desktop/domain/windows_tray_mode.h"

namespace orvanta {

struct WindowsTrayContent {
  std::optional<std::string> number;
  // The product name, then in calendar modes " · " and today's full date.
  std::string tooltip;
  std::string open;
  std::string exit;
  bool rtl = false;

  friend bool operator==(const WindowsTrayContent&, const WindowsTrayContent&) = default;

  // The content for a mode and language on `today`; the converter is only
  // used in the calendar modes.
  static WindowsTrayContent compute(WindowsTrayMode mode, AppLanguage language, IsoDay today,
                                    const CalendarConverter& converter);
};

}  // namespace orvanta
