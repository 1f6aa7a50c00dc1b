#pragma once
// Which shift falls on a day. The start date is day 0 of the cycle; the rota
// runs forwards and backwards from it without limit. Days are civil days
// (ISO days), so the answer never depends on the device's time zone.
#include <optional>

#include "core/calendar/iso_dates.h"
#include "features/work_shift/domain/work_shift.h"

namespace orvanta {

// Nothing when the rota has no start date or no cycle, and, while
// `honorEnabled` (the calendar views), when it is switched off. The schedule
// table passes false: it shows the rota either way.
std::optional<WorkShiftKind> workShiftForDate(const WorkShiftSettings& settings, IsoDay date, bool honorEnabled = true);

}  // namespace orvanta
