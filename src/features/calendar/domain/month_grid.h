#pragma once
// One month laid out in weeks: leading empty slots up to the month's first
// weekday, one cell per day with the day in all three calendars, trailing
// empty slots to a whole week. Pure; the month card, the occasions screen,
// the prayer table and the work-shift table draw from it.
#include <array>
#include <optional>
#include <vector>

#include "core/calendar/calendar_converter.h"

namespace orvanta {

struct MonthCell {
  IsoDay day;
  // Indexed by CalendarSystem (persian, hijri, gregorian).
  std::array<ConvertedDate, 3> dates;

  const ConvertedDate& in(CalendarSystem system) const { return dates[static_cast<int>(system)]; }
  friend bool operator==(const MonthCell&, const MonthCell&) = default;
};

class MonthGrid {
 public:
  // Raises the converter's range error for a year the calendar lacks.
  // `firstWeekday` is an ISO weekday (1 = Monday .. 7 = Sunday).
  static MonthGrid build(const CalendarConverter& converter, CalendarSystem system, int firstWeekday, int month,
                         int year);

  CalendarSystem system() const { return system_; }
  int firstWeekday() const { return firstWeekday_; }
  // Empty slots are nothing; the size is a multiple of 7.
  const std::vector<std::optional<MonthCell>>& cells() const { return cells_; }
  std::vector<MonthCell> days() const;
  bool lengthEstimated() const { return lengthEstimated_; }
  // The ISO weekday of each column.
  std::array<int, 7> weekdayOrder() const;

  friend bool operator==(const MonthGrid&, const MonthGrid&) = default;

 private:
  CalendarSystem system_ = CalendarSystem::persian;
  int firstWeekday_ = 6;
  std::vector<std::optional<MonthCell>> cells_;
  bool lengthEstimated_ = false;
};

}  // namespace orvanta
