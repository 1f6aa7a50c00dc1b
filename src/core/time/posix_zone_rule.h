#pragma once
// The rule a compiled zone file gives for the times after its last listed
// change: a POSIX TZ string such as "EST5EDT,M3.2.0,M11.1.0" or "<+0330>-3:30",
// with the extensions of RFC 8536 (hours from -167 to 167 in change times).
#include <optional>
#include <string_view>

#include "core/time/zone_info.h"

namespace orvanta {

class PosixZoneRule {
 public:
  // Nothing when the text is not a well-formed rule. An empty text is not a
  // rule either (the file then has none).
  static std::optional<PosixZoneRule> parse(std::string_view text);

  // The stretch containing `instant`; its ends are the neighbouring changes
  // of the rule.
  ZoneInfo infoAt(ZoneSeconds instant) const;

  bool hasDst() const { return hasDst_; }

  friend bool operator==(const PosixZoneRule&, const PosixZoneRule&) = default;

 private:
  // The day of a change within its year and the wall-clock time of it.
  struct Change {
    enum class Kind { julianNoLeap, zeroBased, monthWeekDay };
    Kind kind = Kind::monthWeekDay;
    int day = 0;    // Jn: 1..365; n: 0..365; M: weekday 0 (Sunday)..6
    int month = 0;  // M only: 1..12
    int week = 0;   // M only: 1..5, 5 meaning the last
    std::chrono::seconds time{7200};

    long long dayNumber(int year) const;  // days since 1970-01-01
    friend bool operator==(const Change&, const Change&) = default;
  };
  struct Offset {
    std::chrono::seconds offset{0};  // east of UTC
    std::string abbreviation;
    friend bool operator==(const Offset&, const Offset&) = default;
  };

  ZoneInfo stretch(const Offset& type, bool dst, ZoneSeconds begin, ZoneSeconds end) const;

  Offset standard_;
  Offset daylight_;
  bool hasDst_ = false;
  Change start_;  // into daylight time, read on the standard clock
  Change end_;    // back to standard time, read on the daylight clock
};

}  // namespace orvanta
