/*
 * Lays a month out as a flat list of whole weeks. Blanks bring day 1 under its weekday, each day
 * is converted to the three calendars, and blanks fill the last row.
 */
#include "features/calendar/domain/month_grid.h"

namespace orvanta {

MonthGrid MonthGrid::build(const CalendarConverter& converter, CalendarSystem system, int firstWeekday, int month,
                           int year) {
  MonthGrid grid;
  grid.system_ = system;
  grid.firstWeekday_ = firstWeekday;
  const MonthLength length = converter.monthLength(system, year, month);
  const IsoDay first = converter.toIsoDate(CalendarDate(system, year, month, 1)).date;
  // Adding 7 keeps the value from going negative. A month starting on Monday (1) in weeks from
  // Saturday (6) gets (1 + 7 - 6) % 7 = 2 blanks.
  const int leading = (IsoDates::isoWeekday(first) + 7 - firstWeekday) % 7;
  grid.cells_.assign(static_cast<std::size_t>(leading), std::nullopt);
  for (int i = 0; i < length.days; ++i) {
    const IsoDay day = IsoDates::addDays(first, i);
    // The order must match the enum's values, which index this array.
    grid.cells_.push_back(MonthCell{day,
                                    {converter.fromIsoDate(day, CalendarSystem::persian),
                                     converter.fromIsoDate(day, CalendarSystem::hijri),
                                     converter.fromIsoDate(day, CalendarSystem::gregorian)}});
  }
  while (grid.cells_.size() % 7 != 0) grid.cells_.push_back(std::nullopt);
  grid.lengthEstimated_ = length.estimated;
  return grid;
}

std::vector<MonthCell> MonthGrid::days() const {
  std::vector<MonthCell> out;
  for (const auto& cell : cells_) {
    if (cell) out.push_back(*cell);
  }
  return out;
}

std::array<int, 7> MonthGrid::weekdayOrder() const {
  std::array<int, 7> order{};
  // From 6 this gives 6, 7, 1, 2, 3, 4, 5.
  for (int c = 0; c < 7; ++c) order[c] = (firstWeekday_ + c - 1) % 7 + 1;
  return order;
}

}  // namespace orvanta
