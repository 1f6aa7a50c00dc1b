#pragma once

#include <cstddef>
#include <string_view>

namespace date {
class time_zone;
}

namespace orvanta {

// The IANA time-zone database of the system (tzdata), loaded once at
// start-up, and lookup of zones by id.
class TimeZones {
 public:
  static constexpr std::string_view kDefaultZoneId = "Asia/Tehran";

  // Reads every zone of the database into memory; returns how many there
  // are. Throws std::runtime_error with a clear message when the database is
  // missing or unreadable. Cheap after the first call.
  static std::size_t load();

  // The zone of an IANA id or link name (exact spelling); null when unknown.
  static const date::time_zone* find(std::string_view id);

  // The zone of kDefaultZoneId.
  static const date::time_zone& defaultZone();
};

}  // namespace orvanta
