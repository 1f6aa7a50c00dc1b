#pragma once
// ISO days: the one form in which days travel between features. An ISO day is
// the UTC midnight whose fields are the Gregorian civil date of the day; it
// compares and subtracts like an instant and is written "yyyy-MM-dd".
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/calendar/civil_days.h"

namespace orvanta {

using IsoDay = std::chrono::sys_days;

struct IsoDates {
  // The ISO day of a Gregorian date. Numbers beyond a month or year roll over
  // as in the civil calendar: month 13 is January of the next year, day 0 the
  // last day of the previous month.
  static IsoDay of(std::int64_t year, std::int64_t month, std::int64_t day) {
    if (month >= 1 && month <= 12) {
      return fromDayNumber(civil::daysFromCivil(year, static_cast<int>(month), 1) + day - 1);
    }
    const std::int64_t normalizedYear = year + civil::floorDiv(month - 1, 12);
    const int normalizedMonth = static_cast<int>(civil::floorMod(month - 1, 12)) + 1;
    return fromDayNumber(civil::daysFromCivil(normalizedYear, normalizedMonth, 1) + day - 1);
  }

  // The ISO day of the date fields a time value holds, without any zone
  // conversion: a local time gives its local date, a UTC time its UTC date.
  template <class Duration>
  static IsoDay fromLocal(std::chrono::local_time<Duration> time) {
    return IsoDay(std::chrono::floor<std::chrono::days>(time).time_since_epoch());
  }
  template <class Duration>
  static IsoDay fromLocal(std::chrono::sys_time<Duration> time) {
    return std::chrono::floor<std::chrono::days>(time);
  }

  // "yyyy-MM-dd"; the year is padded to four digits.
  static std::string format(IsoDay day);

  // Splits at every "-" and reads each piece as a decimal integer; the first
  // three are the year, month and day, rolled over as in `of`. Throws
  // std::invalid_argument when a piece is not a decimal integer and
  // std::out_of_range when there are fewer than three pieces.
  static IsoDay parse(std::string_view text);
  // `parse` for stored or outside text: nothing instead of an error.
  static std::optional<IsoDay> tryParse(std::string_view text);

  static IsoDay addDays(IsoDay day, std::int64_t days) { return day + std::chrono::days(days); }
  // Whole days from `from` to `to`; negative when `to` is earlier.
  static std::int64_t daysBetween(IsoDay from, IsoDay to) { return (to - from).count(); }

  // Days since 1970-01-01 and back.
  static std::int64_t dayNumber(IsoDay day) { return day.time_since_epoch().count(); }
  static IsoDay fromDayNumber(std::int64_t dayNumber) { return IsoDay(std::chrono::days(dayNumber)); }

  static civil::CivilFields fields(IsoDay day) { return civil::civilFromDays(dayNumber(day)); }
  // ISO weekday: Monday 1 … Sunday 7.
  static constexpr int kFriday = 5;
  static int isoWeekday(IsoDay day) {
    return static_cast<int>(civil::floorMod(dayNumber(day) + 3, 7)) + 1;
  }
};

}  // namespace orvanta
