#pragma once
// The base start of every lunar month for one region: the official start
// where the table has one, otherwise the tabular start moved so that it
// agrees with the nearest table entry at or before the month (or the first
// entry, for months before the table).
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/calendar/hijri_month_table.h"

namespace orvanta {

class HijriBaseStarts {
 public:
  struct Start {
    std::int64_t dayNumber;  // days since 1970-01-01
    bool official;
  };

  HijriBaseStarts(const HijriMonthTable& table, std::string_view regionCode);

  Start at(std::int64_t monthIndex) const;
  // The month indexes of the region's table entries, in table order.
  std::vector<int> tableIndexes() const;

 private:
  struct Entry {
    std::int64_t index;
    std::int64_t dayNumber;
    std::int64_t tabularDayNumber;
  };
  std::vector<Entry> _entries;
  bool _contiguous = false;
};

}  // namespace orvanta
