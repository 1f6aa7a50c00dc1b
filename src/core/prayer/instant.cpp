/*
 * Turns microsecond UTC instants into ISO 8601 text and back. Parsing moves one cursor left to
 * right through date, time, optional fraction and zone, and gives up at the first mismatch. Range
 * checks on date and time wait until the whole text is consumed, and the zone offset is then
 * subtracted to reach UTC.
 */
#include "core/prayer/instant.h"

#include <cctype>
#include <cstdio>

#include <date/date.h>

namespace orvanta {

std::string formatInstant(Instant instant) { return date::format("%FT%TZ", instant); }

namespace {

struct Cursor {
  std::string_view text;
  std::size_t pos = 0;

  // On failure neither pos nor out changes, so a short or non-digit field consumes nothing.
  bool digits(int count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
      char c = text[pos + i];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
  }
  bool literal(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
};

}  // namespace

std::optional<Instant> parseInstant(std::string_view text) {
  using namespace std::chrono;
  Cursor in{text};
  int y, mo, d, h, mi, s = 0;
  if (!in.digits(4, y) || !in.literal('-') || !in.digits(2, mo) || !in.literal('-') || !in.digits(2, d)) return std::nullopt;
  if (!in.literal('T') && !in.literal(' ')) return std::nullopt;
  if (!in.digits(2, h) || !in.literal(':') || !in.digits(2, mi)) return std::nullopt;
  long long micros = 0;
  if (in.literal(':')) {
    if (!in.digits(2, s)) return std::nullopt;
    if (in.literal('.')) {
      int count = 0;
      while (in.pos < text.size() && std::isdigit(static_cast<unsigned char>(text[in.pos]))) {
        // Digits past the sixth are dropped, not rounded, so .1234567 gives 123456.
        if (count < 6) micros = micros * 10 + (text[in.pos] - '0');
        ++count;
        ++in.pos;
      }
      if (count == 0) return std::nullopt;
      // Pads short fractions to microseconds: .5 leaves micros at 5 and count at 1, and five
      // multiplications give 500000.
      for (int i = count; i < 6; ++i) micros *= 10;
    }
  }
  int offsetMinutes = 0;
  if (in.literal('Z')) {
  } else if (in.pos < text.size() && (text[in.pos] == '+' || text[in.pos] == '-')) {
    int sign = text[in.pos] == '-' ? -1 : 1;
    ++in.pos;
    int oh, om;
    if (!in.digits(2, oh) || !in.literal(':') || !in.digits(2, om) || oh > 23 || om > 59) return std::nullopt;
    offsetMinutes = sign * (oh * 60 + om);
  } else {
    return std::nullopt;
  }
  if (in.pos != text.size()) return std::nullopt;
  year_month_day day{year{y}, month{static_cast<unsigned>(mo)}, std::chrono::day{static_cast<unsigned>(d)}};
  if (!day.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  // 02:00+03:30 gives 120 - 210 = -90 minutes, which the sum carries back to 22:30 the day before.
  return Instant{sys_days{day}} + hours{h} + minutes{mi - offsetMinutes} + seconds{s} + microseconds{micros};
}

}  // namespace orvanta
