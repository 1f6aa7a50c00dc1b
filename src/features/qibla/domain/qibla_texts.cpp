/*
 * Formats angles as text, with the numbers written by LanguageNumbers and the signs and sector
 * letters fixed. Each function returns an empty string for a value that is not finite, before it
 * is cast to an integer. qiblaDms and qiblaHeading first bring the angle into [0, 360);
 * qiblaDegrees rounds its input as it is.
 */
#include "features/qibla/domain/qibla_texts.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/l10n/language_numbers.h"

namespace orvanta::qibla {

namespace {

// Into [0, 360): fmod keeps the sign of its first operand.
double normalized(double degrees) { return std::fmod(std::fmod(degrees, 360) + 360, 360); }

std::string number(AppLanguage language, std::int64_t n) { return LanguageNumbers::integer(language, n); }

}  // namespace

std::string qiblaDms(AppLanguage language, double bearing) {
  if (!std::isfinite(bearing)) return {};
  const double b = normalized(bearing);
  auto d = static_cast<std::int64_t>(std::floor(b));
  // The fraction of a degree in minutes: 218.4753 leaves 28.518, so 28 minutes, and 0.518 · 60
  // rounds to 31 seconds.
  const double m = (b - double(d)) * 60;
  auto mm = static_cast<std::int64_t>(std::floor(m));
  auto s = static_cast<std::int64_t>(std::round((m - double(mm)) * 60));  // halves away from zero
  // Only the seconds are rounded, so only they can reach 60 by themselves; the carry then runs
  // upwards.
  if (s == 60) {
    s = 0;
    if (++mm == 60) {
      mm = 0;
      d = (d + 1) % 360;
    }
  }
  return number(language, d) + "\u00B0 " + number(language, mm) + "\u2032 " + number(language, s) + "\u2033";
}

std::string qiblaHeading(AppLanguage language, double heading) {
  static constexpr std::array<const char*, 8> kSectors{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  if (!std::isfinite(heading)) return {};
  // The second modulo is needed because rounding can bring 359.5 or more up to 360.
  const auto d = static_cast<std::int64_t>(std::round(normalized(heading))) % 360;
  // Sectors are 45° wide and centred on their letters, hence the half-sector shift. 22 gives
  // sector 0 and 23 gives 1; 338 gives 8, which wraps to 0. Using the rounded degrees keeps the
  // letter in step with the number shown.
  const auto sector = static_cast<std::size_t>(std::floor((double(d) + 22.5) / 45)) % kSectors.size();
  return number(language, d) + "\u00B0 " + kSectors[sector];
}

std::string qiblaDegrees(AppLanguage language, double degrees) {
  if (!std::isfinite(degrees)) return {};
  return number(language, static_cast<std::int64_t>(std::round(degrees))) + "\u00B0";
}

}  // namespace orvanta::qibla
