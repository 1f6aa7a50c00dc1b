#pragma once
// What a time zone says about one instant or one wall-clock reading.
#include <chrono>
#include <string>

namespace orvanta {

using ZoneSeconds = std::chrono::sys_seconds;

// A stretch of time [begin, end) over which a zone keeps one offset. `begin`
// and `end` are the earliest and latest representable instants where the
// stretch has no known start or end.
struct ZoneInfo {
  ZoneSeconds begin = ZoneSeconds::min();
  ZoneSeconds end = ZoneSeconds::max();
  std::chrono::seconds offset{0};  // added to UTC to get the wall clock
  bool dst = false;
  std::string abbreviation;

  friend bool operator==(const ZoneInfo&, const ZoneInfo&) = default;
};

// How a wall-clock reading maps onto the zone's stretches: once, not at all
// (skipped by a change forward; `first` is the stretch before the gap and
// `second` the one after) or twice (repeated by a change back; `first` is the
// earlier reading).
struct LocalZoneInfo {
  enum class Kind { unique, nonexistent, ambiguous };
  Kind kind = Kind::unique;
  ZoneInfo first;
  ZoneInfo second;

  friend bool operator==(const LocalZoneInfo&, const LocalZoneInfo&) = default;
};

}  // namespace orvanta
