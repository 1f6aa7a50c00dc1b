#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/calendar/calendar_system.h"

namespace orvanta {

// Writes numbers in the digits of a calendar, whatever the interface
// language: solar hijri in Extended Arabic-Indic (U+06F0..), lunar hijri in
// Arabic-Indic (U+0660..), Gregorian in ASCII digits.
struct CalendarDigits {
  // Every ASCII digit becomes the calendar's digit of the same value;
  // everything else (signs, separators, other digits) stays.
  static std::string apply(CalendarSystem system, std::string_view text);
  // Plain decimal text ("-" for a negative number) in the calendar's digits.
  static std::string format(CalendarSystem system, std::int64_t n);
};

}  // namespace orvanta
