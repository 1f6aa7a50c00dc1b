/*
 * Converts between ISO text and instants in microseconds. parseUtcStamp settles the zone mark and
 * hands over to parseIsoInstant, which walks the text once with a Reader, checks each field and
 * subtracts the offset. rolledUtcMidnight shares the day count of daysFromCivil but carries fields
 * over instead of rejecting them. formatIsoInstant goes the other way, using the calendar types of
 * std::chrono.
 */
#include "features/weather/domain/iso_timestamp.h"

#include "core/calendar/civil_days.h"

#include <chrono>
#include <cstdio>

namespace orvanta::weather {

namespace {

using namespace std::chrono;

// The range of instants that a UTC day may name (the range of ECMAScript
// dates: ±100,000,000 days around the epoch).
constexpr long long kMaxEpochDays = 100'000'000;

// Days since 1970-01-01 of a proleptic Gregorian civil date (Howard
// Hinnant's days_from_civil), for any year that fits.
constexpr long long daysFromCivil(long long y, long long m, long long d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Rounds down for negative years too: -1 falls in era -1, which keeps yoe within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Days since 1 March: April is month 1 in this count, and (153 + 2) / 5 = 31 days precede it.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days; 719468 is the distance from 1 March of year 0 to 1
  // January 1970.
  return era * 146097 + doe - 719468;
}

// A cursor over the text that reads fixed-width digit groups.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at >= text.size(); }
  char peek() const { return done() ? '\0' : text[at]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at;
    return true;
  }
  // All or nothing: the cursor moves only when `count` digits are there, so a caller can try an
  // optional field and carry on from the same place.
  std::optional<int> digits(std::size_t count) {
    if (text.size() - at < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text[at + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    at += count;
    return value;
  }
};

}  // namespace

std::optional<Instant> parseIsoInstant(std::string_view text) {
  Reader r{text};
  const auto year = r.digits(4);
  if (!year) return std::nullopt;
  // Both date separators or neither: "20250101" passes, "2025-0101" does not.
  const bool extended = r.take('-');
  const auto month = r.digits(2);
  if (!month || (extended && !r.take('-'))) return std::nullopt;
  const auto day = r.digits(2);
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > civil::gregorianMonthLength(*year, *month)) return std::nullopt;

  int hour = 0, minute = 0, second = 0;
  long long micros = 0;
  if (r.peek() == 'T' || r.peek() == ' ') {
    ++r.at;
    const auto h = r.digits(2);
    if (!h) return std::nullopt;
    hour = *h;
    // A colon promises minutes, so "10:" fails, while "10+03:30" leaves the cursor at the sign for
    // the zone step below.
    const bool colon = r.take(':');
    if (auto m = r.digits(2)) {
      minute = *m;
      const bool colon2 = r.take(':');
      if (auto s = r.digits(2)) {
        second = *s;
        if (r.take('.') || r.take(',')) {
          int count = 0;
          long long scale = 100000;
          while (r.peek() >= '0' && r.peek() <= '9') {
            // Digits past the sixth are read but not added. ".25" gives 200000 + 50000
            // microseconds.
            if (count < 6) micros += (r.peek() - '0') * scale;
            scale /= 10;
            ++count;
            ++r.at;
          }
          if (count == 0) return std::nullopt;
        }
      } else if (colon2) {
        return std::nullopt;
      }
    } else if (colon) {
      return std::nullopt;
    }
    // Hour 24 and a leap second written as 60 are rejected.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  } else if (!r.done() && r.peek() != 'Z' && r.peek() != 'z') {
    // A bare date may be marked UTC; an offset needs a time.
    return std::nullopt;
  }

  // Stays 0 for "Z" and also for a text without any zone, which is thus read as UTC.
  long long offsetMinutes = 0;
  if (r.take('Z') || r.take('z')) {
  } else if (r.peek() == '+' || r.peek() == '-') {
    const int sign = r.peek() == '-' ? -1 : 1;
    ++r.at;
    const auto oh = r.digits(2);
    if (!oh) return std::nullopt;
    const bool colon = r.take(':');
    const auto om = r.digits(2);
    if (colon && !om) return std::nullopt;
    if (*oh > 23 || (om && *om > 59)) return std::nullopt;
    // The sign covers the minutes as well: "-03:30" is -210.
    offsetMinutes = sign * (*oh * 60LL + (om ? *om : 0));
  } else if (!r.done()) {
    return std::nullopt;
  }
  if (!r.done()) return std::nullopt;

  const long long days = daysFromCivil(*year, *month, *day);
  // Local time is ahead of UTC for a positive offset, hence the subtraction: 10:00+03:30 is 06:30
  // UTC.
  const long long seconds = days * 86400 + hour * 3600LL + minute * 60LL + second - offsetMinutes * 60;
  return Instant(microseconds(seconds * 1'000'000 + micros));
}

std::optional<Instant> parseUtcStamp(std::string_view text) {
  if (!text.empty() && text.back() == 'Z') return parseIsoInstant(text);
  // A bare date becomes "2025-01-01Z", which parses; an empty text becomes "Z" and fails at the
  // year.
  std::string withZone(text);
  withZone += 'Z';
  // An explicit offset followed by the added "Z" never parses.
  return parseIsoInstant(withZone);
}

std::string formatIsoInstant(Instant instant) {
  // floor, unlike truncation, keeps the time of day non-negative before 1970: one microsecond
  // before the epoch is 1969-12-31T23:59:59.999999Z.
  const auto day = floor<days>(instant);
  const year_month_day ymd{day};
  const hh_mm_ss<microseconds> time{instant - day};
  const long long micros = time.subseconds().count();
  char buffer[64];
  if (micros % 1000 == 0) {
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()), micros / 1000);
  } else {
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%06lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()), micros);
  }
  return buffer;
}

std::optional<Instant> rolledUtcMidnight(long long year, long long month, long long day) {
  // Bring the month into 1..12 first, carrying whole years; then the day is
  // an offset from the first of that month. Bounds keep every step far
  // from overflow: anything beyond them is far outside the day range.
  constexpr long long kMaxField = 1'000'000'000'000LL;
  if (year > kMaxField || year < -kMaxField || month > kMaxField || month < -kMaxField || day > kMaxField ||
      day < -kMaxField) {
    return std::nullopt;
  }
  long long m0 = month - 1;
  // Division rounded down: month 13 carries 1 and becomes January, month 0 carries -1 and becomes
  // December of the year before.
  long long carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
  year += carry;
  m0 -= carry * 12;
  if (year > 400'000 || year < -400'000) return std::nullopt;
  const long long days = daysFromCivil(year, m0 + 1, 1) + (day - 1);
  // Must precede the multiplication: 100,000,000 days are 8.64e18 microseconds, just inside a
  // signed 64-bit count.
  if (days > kMaxEpochDays || days < -kMaxEpochDays) return std::nullopt;
  return Instant(microseconds(days * 86'400'000'000LL));
}

}  // namespace orvanta::weather
