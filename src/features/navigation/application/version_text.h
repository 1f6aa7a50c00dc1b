#pragma once

#include <optional>

#include <QString>

#include "core/app/version/app_version.h"
#include "core/calendar/calendar_system.h"

namespace orvanta {

// The drawer's version value: "…" without a version, the name alone for a
// code below 1, else "1.4.0 (93)"; its digits follow the user's primary
// calendar.
QString drawerVersionText(const std::optional<AppVersion>& version, CalendarSystem primaryCalendar);

}  // namespace orvanta
