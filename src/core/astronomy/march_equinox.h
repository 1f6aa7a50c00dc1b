#pragma once
// The instant of the March equinox of a Gregorian year, by the low-precision
// method of Meeus (Astronomical Algorithms, chapter 27) with ΔT removed, good
// to about a minute: enough for "the moment of the new year, about hh:mm:ss".
#include <chrono>
#include <optional>

namespace orvanta::astronomy {

class MarchEquinox {
 public:
  static constexpr int kFirstYear = 1;
  static constexpr int kLastYear = 3000;

  // Whole seconds in UTC; nothing outside kFirstYear..kLastYear.
  static std::optional<std::chrono::sys_seconds> approximateUtc(int year);
  // The Julian ephemeris day before ΔT is taken off (for comparisons).
  static std::optional<double> julianEphemerisDay(int year);
};

}  // namespace orvanta::astronomy
