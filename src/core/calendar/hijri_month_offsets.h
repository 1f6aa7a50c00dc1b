#pragma once
// Per-month corrections of the lunar calendar, as the occasions feed and the
// user set them. An offset o means the month begins o days earlier than its
// base start, so its days get numbers o higher.
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace orvanta {

class HijriMonthOffset {
 public:
  // Throws CalendarRangeError naming "year" (1..9999), "month" (1..12) or
  // "offset" (-3..3), checked in this order.
  HijriMonthOffset(int year, int month, int offset);

  int year() const { return _year; }
  int month() const { return _month; }
  int offset() const { return _offset; }
  int monthIndex() const { return _year * 12 + _month - 13; }

  nlohmann::ordered_json toJson() const;

  friend bool operator==(const HijriMonthOffset&, const HijriMonthOffset&) = default;

 private:
  int _year;
  int _month;
  int _offset;
};

// A map from month index to offset. Keeps the order in which months were
// first given (the JSON order); equality ignores that order.
class HijriMonthOffsets {
 public:
  HijriMonthOffsets() = default;
  // One entry per month; a later item for the same month replaces the value
  // and keeps the month's first position.
  explicit HijriMonthOffsets(const std::vector<HijriMonthOffset>& items);

  static const HijriMonthOffsets& none();

  std::optional<int> offsetFor(int year, int month) const { return offsetForIndex(year * 12 + month - 13); }
  std::optional<int> offsetForIndex(int monthIndex) const;
  // Month indexes in map order.
  std::vector<int> indexes() const;
  bool empty() const { return _entries.empty(); }
  std::size_t size() const { return _entries.size(); }

  // A copy with that month set; throws the HijriMonthOffset range errors.
  HijriMonthOffsets withOffset(int year, int month, int offset) const;

  // [{"year", "month", "offset"}, …] in map order.
  nlohmann::ordered_json toJson() const;
  // Reads the list form; anything that is not a list gives no offsets, and an
  // item is skipped unless it is an object whose "year", "month" and "offset"
  // (or, when "offset" is missing or null, "value") are integers in range.
  static HijriMonthOffsets fromJson(const nlohmann::ordered_json& json);

  friend bool operator==(const HijriMonthOffsets& a, const HijriMonthOffsets& b) { return a._sorted == b._sorted; }

 private:
  // Builds both views from items in order; a repeated month keeps its first
  // position and takes the later value. Linear in the number of items apart
  // from one sort, so a long feed list cannot stall the reader.
  void assign(const std::vector<std::pair<int, int>>& items);

  std::vector<std::pair<int, int>> _entries;  // map order
  std::vector<std::pair<int, int>> _sorted;   // by month index, for lookups
};

}  // namespace orvanta
