#pragma once
// One time zone read from a compiled zone file (TZif, RFC 8536): its list of
// changes and the rule for the times after them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/time/posix_zone_rule.h"
#include "core/time/zone_info.h"

namespace orvanta {

// A zone file that is not a well-formed TZif file.
class ZoneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TimeZone {
 public:
  // Reads a TZif file of version 1 to 4. Throws ZoneFileError naming what is
  // wrong; files with leap-second records are refused (they count time
  // differently).
  static TimeZone fromTzif(std::string name, std::span<const unsigned char> bytes);

  // Coordinated Universal Time, built in.
  static TimeZone utc();

  const std::string& name() const { return name_; }

  ZoneInfo infoAt(ZoneSeconds instant) const;
  LocalZoneInfo infoAt(std::chrono::local_seconds wallClock) const;

  // The wall clock at an instant.
  template <class Duration>
  std::chrono::local_time<Duration> toLocal(std::chrono::sys_time<Duration> instant) const {
    const auto info = infoAt(std::chrono::floor<std::chrono::seconds>(instant));
    return std::chrono::local_time<Duration>{instant.time_since_epoch() + info.offset};
  }

 private:
  struct Type {
    std::chrono::seconds offset{0};
    bool dst = false;
    std::string abbreviation;
  };
  ZoneInfo stretch(std::size_t type, ZoneSeconds begin, ZoneSeconds end) const;

  std::string name_;
  std::vector<ZoneSeconds> changes_;          // ascending
  std::vector<std::uint8_t> changeTypes_;     // type in force from each change on
  std::vector<Type> types_;                   // types_[0] holds before the first change
  std::optional<PosixZoneRule> rule_;         // after the last change
};

}  // namespace orvanta
