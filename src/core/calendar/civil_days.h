#pragma once
// Proleptic Gregorian day arithmetic on plain integers. Day numbers count
// days from 1970-01-01 (day 0). Everything is constexpr so that tables built
// from it can be computed at compile time.
#include <cstdint>

namespace orvanta::civil {

// Integer division and remainder rounding toward negative infinity.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

struct CivilFields {
  std::int64_t year;
  int month;
  int day;
};

// Everyday dates take a 32-bit unsigned path: whole 400-year eras are added
// so that every intermediate value is non-negative, which lets the divisions
// by constants compile to short multiplications. Other values take the
// general 64-bit path; both give the same results.
inline constexpr std::int64_t kFastEraShift = 1000;
inline constexpr std::int64_t kFastDayLimit = 100'000'000;  // about 273 000 years either side
inline constexpr std::int64_t kFastYearLimit = 200'000;

// Day number of a valid Gregorian date (month 1..12, day 1..31).
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  if (year > -kFastYearLimit && year < kFastYearLimit && day >= 1 && day <= 31) {
    const auto y = static_cast<std::uint32_t>(year + 400 * kFastEraShift - (month <= 2 ? 1 : 0));
    const std::uint32_t era = y / 400;
    const std::uint32_t yearOfEra = y - era * 400;
    const std::uint32_t shiftedMonth = static_cast<std::uint32_t>(month > 2 ? month - 3 : month + 9);
    const std::uint32_t dayOfYear = (153 * shiftedMonth + 2) / 5 + static_cast<std::uint32_t>(day) - 1;
    const std::uint32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468 - 146097 * kFastEraShift;
  }
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr CivilFields civilFromDays(std::int64_t dayNumber) {
  if (dayNumber > -kFastDayLimit && dayNumber < kFastDayLimit) {
    const auto z = static_cast<std::uint32_t>(dayNumber + 719468 + 146097 * kFastEraShift);
    const std::uint32_t era = z / 146097;
    const std::uint32_t dayOfEra = z - era * 146097;
    const std::uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::uint32_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {static_cast<std::int64_t>(yearOfEra) + static_cast<std::int64_t>(era) * 400 - 400 * kFastEraShift +
                (month <= 2 ? 1 : 0),
            month, day};
  }
  const std::int64_t z = dayNumber + 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr bool isGregorianLeapYear(std::int64_t year) {
  return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

constexpr int gregorianMonthLength(std::int64_t year, int month) {
  constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isGregorianLeapYear(year) ? 29 : lengths[month - 1];
}

}  // namespace orvanta::civil
