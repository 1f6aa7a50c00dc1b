/*
 * Finds the shift of a date by counting days from the start date and wrapping that count into the
 * cycle.
 */
#include "features/work_shift/domain/work_shift_day.h"

#include "core/calendar/civil_days.h"

namespace orvanta {

std::optional<WorkShiftKind> workShiftForDate(const WorkShiftSettings& settings, IsoDay date, bool honorEnabled) {
  if (honorEnabled && !settings.enabled()) return std::nullopt;
  const auto start = settings.startDate();
  if (!start) return std::nullopt;
  const auto& pattern = settings.activePattern();
  if (pattern.empty()) return std::nullopt;
  const std::int64_t days = IsoDates::daysBetween(*start, date);
  // Dates before the start wrap too: in a cycle of three days, -1 becomes index 2.
  const auto index = civil::floorMod(days, static_cast<std::int64_t>(pattern.size()));
  return pattern[static_cast<std::size_t>(index)];
}

}  // namespace orvanta
