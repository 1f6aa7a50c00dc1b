#pragma once

#include <array>
#include <optional>

#include "core/prayer/instant.h"
#include "core/prayer/prayer_time.h"

namespace orvanta {

// The eight times of one civil day; a time that does not occur at the place
// (polar day or night) is absent. Values are exact; consumers round.
struct PrayerTimesDay {
  int year = 0;
  int month = 0;
  int day = 0;
  std::array<std::optional<Instant>, kPrayerTimeCount> times{};

  const std::optional<Instant>& operator[](PrayerTime time) const { return times[indexOf(time)]; }

  friend bool operator==(const PrayerTimesDay&, const PrayerTimesDay&) = default;
};

}  // namespace orvanta
