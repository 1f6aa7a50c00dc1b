/*
 * Builds the picker's text from a recording's length and byte size, leaving out a part that has no
 * usable value.
 */
#include "features/prayer/domain/adhan_picker_line.h"

#include <cmath>

namespace orvanta {

std::optional<std::string> adhanClock(const CalendarDateFormatter& formatter, double durationSeconds) {
  if (!std::isfinite(durationSeconds)) return std::nullopt;
  // Rounding comes before the split into minutes and seconds, so 59.6 becomes 60 and reads 1:00,
  // while 0.4 becomes 0 and gives none.
  const auto seconds = static_cast<std::int64_t>(std::llround(durationSeconds));
  if (seconds < 1) return std::nullopt;
  const std::int64_t rest = seconds % 60;
  return formatter.number(seconds / 60) + ":" + (rest < 10 ? formatter.number(0) : std::string()) +
         formatter.number(rest);
}

std::optional<std::string> adhanPickerLine(const CalendarDateFormatter& formatter, const Muezzin& muezzin) {
  const auto clock = adhanClock(formatter, muezzin.durationSeconds);
  std::optional<std::string> size;
  if (muezzin.sizeBytes > 0) {
    // Megabytes are decimal and keep one place: 3,240,000 bytes is 3.24, times 10 rounds to 32,
    // giving 3.2.
    const double megabytes = std::round(static_cast<double>(muezzin.sizeBytes) / 1'000'000.0 * 10) / 10;
    size = formatter.decimal(megabytes) + " " + std::string(formatter.localizations().text("adhanPickerSizeUnit"));
  }
  if (clock && size) return *clock + " · " + *size;
  if (clock) return clock;
  return size;
}

}  // namespace orvanta
