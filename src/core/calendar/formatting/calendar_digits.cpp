#include "core/calendar/formatting/calendar_digits.h"

namespace orvanta {

std::string CalendarDigits::apply(CalendarSystem system, std::string_view text) {
  if (system == CalendarSystem::gregorian) return std::string(text);
  // U+06F0 is DB B0 in UTF-8, U+0660 is D9 A0; the ten digits of each block
  // share the lead byte and differ in the second.
  const char lead = system == CalendarSystem::persian ? '\xDB' : '\xD9';
  const unsigned char zeroTrail = system == CalendarSystem::persian ? 0xB0 : 0xA0;
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      out += lead;
      out += static_cast<char>(zeroTrail + (c - '0'));
    } else {
      out += c;
    }
  }
  return out;
}

std::string CalendarDigits::format(CalendarSystem system, std::int64_t n) { return apply(system, std::to_string(n)); }

}  // namespace orvanta
