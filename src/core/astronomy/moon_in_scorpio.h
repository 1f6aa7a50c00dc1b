#pragma once
// When the Moon is in the sign of Scorpio: the instants at which its
// geocentric ecliptic longitude passes 210° (it enters) and 240° (it leaves,
// entering Sagittarius), found by stepping two hours at a time and bisecting
// each crossing to the millisecond. The longitude comes from a low-precision
// lunar theory (a few hundredths of a degree), so times are meant to the
// minute. Every boundary is also given in Tehran time, whatever the user's
// zone, because that is how the occasion is published.
#include <chrono>
#include <string>
#include <vector>

#include "core/calendar/calendar_date.h"
#include "core/time/clock.h"

namespace orvanta::astronomy {

struct ScorpioBoundary {
  // Whole milliseconds.
  Instant instant;
  // Tehran wall time rounded to the nearest minute.
  std::chrono::local_time<std::chrono::minutes> local;
  bool entering = false;
  // Solar hijri date of `local`.
  CalendarDate date{CalendarSystem::persian, 1, 1, 1};

  // "HH:MM" of `local`, 24-hour clock, Latin digits.
  std::string clock() const;
  friend bool operator==(const ScorpioBoundary&, const ScorpioBoundary&) = default;
};

struct MoonInScorpioPeriod {
  ScorpioBoundary enter;
  ScorpioBoundary leave;
  friend bool operator==(const MoonInScorpioPeriod&, const MoonInScorpioPeriod&) = default;
};

class MoonInScorpio {
 public:
  static constexpr double kEnterDegrees = 210;
  static constexpr double kLeaveDegrees = 240;

  // The periods overlapping the open interval (from, to), in time order: an
  // entry before `to` paired with the next leave after `from`.
  static std::vector<MoonInScorpioPeriod> periods(Instant from, Instant to);
  // Every crossing of 210° and 240° within [from, to), in time order.
  static std::vector<ScorpioBoundary> crossings(Instant from, Instant to);
  // In [0, 360).
  static double geocentricEclipticLongitudeDegrees(Instant instant);
};

}  // namespace orvanta::astronomy
