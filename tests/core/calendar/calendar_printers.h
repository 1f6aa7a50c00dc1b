/*
 * Lets GoogleTest print calendar values as text in failures; it finds these overloads by
 * argument-dependent lookup, so they must stay in the namespace of their types.
 */
#pragma once
// Readable failure messages for the calendar value types.
#include <ostream>

#include "core/calendar/calendar_converter.h"

namespace orvanta {

inline void PrintTo(const CalendarDate& date, std::ostream* os) { *os << date.toString(); }
inline void PrintTo(const ConvertedDate& date, std::ostream* os) { *os << date.toString(); }
inline void PrintTo(const MonthLength& length, std::ostream* os) { *os << length.toString(); }
// Shows the flag too, since results may differ in nothing else.
inline void PrintTo(const IsoDateResult& result, std::ostream* os) {
  *os << IsoDates::format(result.date) << (result.estimated ? " (estimated)" : "");
}

}  // namespace orvanta
