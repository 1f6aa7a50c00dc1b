/*
 * Gives a lunar month its start day before any correction. The constructor copies a region's table
 * rows and pairs each with the tabular start of the same month; at() then picks one row and
 * carries its distance from the tabular calendar over to the asked month. The lookups count on the
 * rows ascending by month, as the table delivers them.
 */
#include "core/calendar/hijri_base_starts.h"

#include <algorithm>

#include "core/calendar/civil_days.h"
#include "core/calendar/tabular_hijri.h"

namespace orvanta {

namespace {
std::int64_t tabularStart(std::int64_t monthIndex) {
  return TabularHijri::monthStartDayNumber(civil::floorDiv(monthIndex, 12) + 1,
                                           static_cast<int>(civil::floorMod(monthIndex, 12)) + 1);
}
}  // namespace

HijriBaseStarts::HijriBaseStarts(const HijriMonthTable& table, std::string_view regionCode) {
  for (const auto& entry : table.entriesFor(regionCode)) {
    _entries.push_back({entry.monthIndex(), IsoDates::dayNumber(entry.start()), tabularStart(entry.monthIndex())});
  }
  // Months are distinct and ascending, so the span equals the row count exactly when no month is
  // skipped; at() may then index instead of searching.
  _contiguous = !_entries.empty() &&
                _entries.back().index - _entries.front().index + 1 == static_cast<std::int64_t>(_entries.size());
}

HijriBaseStarts::Start HijriBaseStarts::at(std::int64_t monthIndex) const {
  const std::int64_t tabular = tabularStart(monthIndex);
  if (_entries.empty()) return {tabular, false};
  const Entry* nearest;
  if (monthIndex < _entries.front().index) {
    nearest = &_entries.front();
  } else if (_contiguous) {
    const std::int64_t slot = std::min<std::int64_t>(monthIndex - _entries.front().index,
                                                     static_cast<std::int64_t>(_entries.size()) - 1);
    nearest = &_entries[static_cast<std::size_t>(slot)];
  } else {
    auto it = std::upper_bound(_entries.begin(), _entries.end(), monthIndex,
                               [](std::int64_t i, const Entry& e) { return i < e.index; });
    nearest = &*std::prev(it);
  }
  if (nearest->index == monthIndex) return {nearest->dayNumber, true};
  // If the row starts one day after its tabular date, this month is moved one day later too.
  return {nearest->dayNumber + (tabular - nearest->tabularDayNumber), false};
}

std::vector<int> HijriBaseStarts::tableIndexes() const {
  std::vector<int> result;
  result.reserve(_entries.size());
  for (const auto& e : _entries) result.push_back(static_cast<int>(e.index));
  return result;
}

}  // namespace orvanta
