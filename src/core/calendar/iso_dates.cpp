/*
 * Turns ISO days into text and back. format() takes the civil fields of a day; parse() cuts the
 * text at dashes, has readDecimal() check each piece and leaves rolling over to of(). tryParse()
 * runs the same path and swallows its exceptions.
 */
#include "core/calendar/iso_dates.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace orvanta {

std::string IsoDates::format(IsoDay day) {
  const auto f = fields(day);
  char buffer[48];
  // The sign is written apart because %04lld would count it in the width: year -5 becomes "-0005",
  // not "-005".
  if (f.year < 0) {
    std::snprintf(buffer, sizeof buffer, "-%04lld-%02d-%02d", static_cast<long long>(-f.year), f.month, f.day);
  } else {
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", static_cast<long long>(f.year), f.month, f.day);
  }
  return buffer;
}

namespace {
// A decimal integer with an optional "+"; at most nine digits so that the
// rolled-over date stays far inside the arithmetic's range.
std::int64_t readDecimal(std::string_view piece) {
  std::size_t i = 0;
  if (!piece.empty() && piece[0] == '+') i = 1;
  if (i == piece.size() || piece.size() - i > 9) {
    throw std::invalid_argument("not a decimal integer: \"" + std::string(piece) + "\"");
  }
  std::int64_t value = 0;
  for (; i < piece.size(); ++i) {
    const char c = piece[i];
    if (c < '0' || c > '9') throw std::invalid_argument("not a decimal integer: \"" + std::string(piece) + "\"");
    value = value * 10 + (c - '0');
  }
  return value;
}
}  // namespace

IsoDay IsoDates::parse(std::string_view text) {
  std::vector<std::int64_t> numbers;
  std::size_t start = 0;
  while (true) {
    const std::size_t dash = text.find('-', start);
    const auto piece = text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
    // Pieces after the third are ignored but must still be numbers. A leading minus leaves an
    // empty first piece, which is refused.
    numbers.push_back(readDecimal(piece));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (numbers.size() < 3) throw std::out_of_range("a day needs year, month and day: \"" + std::string(text) + "\"");
  return of(numbers[0], numbers[1], numbers[2]);
}

std::optional<IsoDay> IsoDates::tryParse(std::string_view text) {
  try {
    // Success does not mean the date exists as written: "2025-13-01" yields 2026-01-01.
    return parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace orvanta
