/*
 * Works out how many days each month moves off its base start so that the corrected months still
 * follow one another in steps of 29 or 30 days. Candidate months are tried in priority order and
 * the accepted ones become fixed anchors. The gaps between anchors are filled forward, then the
 * run is extended down and up until preferred starts fit again or the index range ends. The three
 * runs are joined into one block without holes, which shiftAt() indexes from _first.
 */
#include "core/calendar/hijri_month_shifts.h"

#include <algorithm>
#include <functional>
#include <map>

namespace orvanta {

HijriMonthShifts HijriMonthShifts::build(const HijriBaseStarts& base, const HijriMonthOffsets& offsets,
                                         int dayOffset, std::optional<int> manualMonthIndex) {
  const auto wanted = [&](std::int64_t i) {
    // An offset given for the month wins even when it is 0; dayOffset only fills in for months
    // without one.
    return offsets.offsetForIndex(static_cast<int>(i)).value_or(dayOffset);
  };
  const auto baseDay = [&](std::int64_t i) { return base.at(i).dayNumber; };
  const auto preferred = [&](std::int64_t i) { return baseDay(i) - wanted(i); };

  std::vector<int> candidates;
  if (manualMonthIndex) candidates.push_back(*manualMonthIndex);
  auto offsetIndexes = offsets.indexes();
  std::sort(offsetIndexes.begin(), offsetIndexes.end(), std::greater<>());
  candidates.insert(candidates.end(), offsetIndexes.begin(), offsetIndexes.end());
  const auto tableIndexes = base.tableIndexes();
  candidates.insert(candidates.end(), tableIndexes.begin(), tableIndexes.end());
  std::erase_if(candidates, [](int i) { return i < 0 || i > kLastMonthIndex; });

  HijriMonthShifts result;
  if (candidates.empty()) return result;
  const auto [minIt, maxIt] = std::minmax_element(candidates.begin(), candidates.end());
  const std::int64_t minC = *minIt;
  const std::int64_t maxC = *maxIt;

  // Months of 29 or 30 days join two starts n months apart exactly when the
  // days between them lie in 29n..30n; the relation adds up along a sorted
  // chain, so checking the nearest anchor on each side checks them all.
  std::map<int, std::int64_t> anchors;
  const auto joinable = [](int fromIndex, std::int64_t fromDay, int toIndex, std::int64_t toDay) {
    const std::int64_t months = toIndex - fromIndex;
    const std::int64_t days = toDay - fromDay;
    return days >= 29 * months && days <= 30 * months;
  };
  // Order is priority: a month refused here gets a clamped start later instead of its preferred
  // one. Two months apart, 58 to 60 days are accepted and 62 are not.
  for (int index : candidates) {
    if (anchors.contains(index)) continue;
    const std::int64_t value = preferred(index);
    auto next = anchors.upper_bound(index);
    if (next != anchors.end() && !joinable(index, value, next->first, next->second)) continue;
    if (next != anchors.begin()) {
      auto previous = std::prev(next);
      if (!joinable(previous->first, previous->second, index, value)) continue;
    }
    anchors.emplace(index, value);
  }

  // The first candidate meets an empty map and is always accepted, so there is at least one anchor
  // to read.
  const int firstAnchor = anchors.begin()->first;
  const int lastAnchor = anchors.rbegin()->first;

  // Between consecutive anchors: as close to the preferred start as 29/30-day
  // months and the reach of the next anchor allow.
  std::vector<int> middle(static_cast<std::size_t>(lastAnchor - firstAnchor + 1));
  const auto setMiddle = [&](std::int64_t i, std::int64_t start) {
    // Stored relative to the base start, so an anchor with offset 1 gets shift -1.
    middle[static_cast<std::size_t>(i - firstAnchor)] = static_cast<int>(start - baseDay(i));
  };
  for (auto it = anchors.begin(); it != anchors.end(); ++it) {
    setMiddle(it->first, it->second);
    auto next = std::next(it);
    if (next == anchors.end()) break;
    std::int64_t previous = it->second;
    for (std::int64_t j = it->first + 1; j < next->first; ++j) {
      const std::int64_t remaining = next->first - j;
      // Both bounds keep the next anchor reachable. With the previous start at day 100 and an
      // anchor two months later at day 160, lo is max(129, 130) and hi is min(130, 131), which
      // forces 130. Joinable anchors guarantee lo <= hi, which std::clamp requires.
      const std::int64_t lo = std::max(previous + 29, next->second - 30 * remaining);
      const std::int64_t hi = std::min(previous + 30, next->second - 29 * remaining);
      previous = std::clamp(preferred(j), lo, hi);
      setMiddle(j, previous);
    }
  }

  // Before the first anchor, walking back until the preferred starts fit.
  std::vector<int> below;
  std::int64_t after = anchors.begin()->second;
  for (std::int64_t i = firstAnchor - 1; i >= 0; --i) {
    const std::int64_t p = preferred(i);
    const std::int64_t c = std::clamp(p, after - 30, after - 29);
    // Stopping waits until all candidates are passed, because a refused candidate may lie outside
    // the anchors and still need clamping. The month that fits is not stored.
    if (i < minC && c == p) break;
    after = c;
    below.push_back(static_cast<int>(c - baseDay(i)));
  }

  // After the last anchor, walking forward likewise.
  std::vector<int> above;
  std::int64_t before = anchors.rbegin()->second;
  for (std::int64_t j = lastAnchor + 1; j <= kLastMonthIndex; ++j) {
    const std::int64_t p = preferred(j);
    const std::int64_t x = std::clamp(p, before + 29, before + 30);
    if (j > maxC && x == p) break;
    before = x;
    above.push_back(static_cast<int>(x - baseDay(j)));
  }

  result._first = firstAnchor - static_cast<std::int64_t>(below.size());
  result._shifts.reserve(below.size() + middle.size() + above.size());
  // The lower run was collected from the anchor downwards, so it is reversed to put the earliest
  // month in slot 0.
  result._shifts.insert(result._shifts.end(), below.rbegin(), below.rend());
  result._shifts.insert(result._shifts.end(), middle.begin(), middle.end());
  result._shifts.insert(result._shifts.end(), above.begin(), above.end());
  for (const auto& [index, _] : anchors) result._anchors.push_back(index);
  return result;
}

}  // namespace orvanta
