#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/prayer/instant.h"

namespace orvanta {

class TimeZone;

// A wall-clock reading of an instant in one zone.
struct ZonedDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
  int weekday = 0;  // ISO: Monday 1 .. Sunday 7
  std::chrono::seconds offset{0};
  Instant instant{};

  friend bool operator==(const ZonedDateTime&, const ZonedDateTime&) = default;
};

// Moves between instants, civil days and wall-clock times over the IANA
// database. Unknown zone ids read as UTC so a bad setting never stops a
// computation.
class ZonedTimes {
 public:
  // The trimmed id when the database knows it.
  static std::optional<std::string> knownId(std::optional<std::string_view> id);
  static const TimeZone* location(std::string_view id);
  // The civil day of the instant in the zone (a UTC-midnight day).
  static std::chrono::sys_days localDate(Instant instant, std::string_view zoneId);
  static ZonedDateTime localDateTime(Instant instant, std::string_view zoneId);
  // The instant at which the zone's wall clock shows `day` at hour:minute. A
  // wall time skipped by a forward change is read with the offset in force
  // before it; one repeated by a backward change resolves to its first
  // occurrence.
  static Instant toUtc(std::chrono::sys_days day, int hour, int minute, std::string_view zoneId);
};

}  // namespace orvanta
