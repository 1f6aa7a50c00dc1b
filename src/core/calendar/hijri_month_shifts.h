#pragma once
// Turns base month starts, per-month offsets, a default offset and one
// manually corrected month into a day shift per month such that every month
// that the corrections reach keeps 29 or 30 days.
//
// Anchors are months whose preferred start (base start minus wanted offset)
// is kept exactly: the manual month first, then offset months from the
// latest, then table months, each accepted only if 29/30-day months can join
// it to every earlier anchor. Months between anchors, and a few beyond them,
// are clamped as close to their preferred start as the neighbours allow.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/calendar/hijri_base_starts.h"
#include "core/calendar/hijri_month_offsets.h"

namespace orvanta {

class HijriMonthShifts {
 public:
  // Month index of 1/9665, the month after the last supported year.
  static constexpr int kLastMonthIndex = 115968;

  HijriMonthShifts() = default;

  static HijriMonthShifts build(const HijriBaseStarts& base, const HijriMonthOffsets& offsets, int dayOffset,
                                std::optional<int> manualMonthIndex);

  // The computed shift of a month, or nothing where the month keeps its
  // preferred start.
  std::optional<int> shiftAt(std::int64_t monthIndex) const {
    const std::int64_t slot = monthIndex - _first;
    if (slot < 0 || slot >= static_cast<std::int64_t>(_shifts.size())) return std::nullopt;
    return _shifts[static_cast<std::size_t>(slot)];
  }

  // Accepted anchors in ascending month order.
  const std::vector<int>& anchors() const { return _anchors; }
  // The computed range (empty when there are no anchors).
  std::int64_t firstIndex() const { return _first; }
  std::int64_t size() const { return static_cast<std::int64_t>(_shifts.size()); }

 private:
  std::int64_t _first = 0;
  std::vector<int> _shifts;
  std::vector<int> _anchors;
};

}  // namespace orvanta
