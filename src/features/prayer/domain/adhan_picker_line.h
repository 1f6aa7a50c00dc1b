#pragma once
// The second line of a reciter in the picker: its length and download size.
#include <optional>
#include <string>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "features/prayer/domain/muezzin.h"

namespace orvanta {

// "m:ss" of the whole seconds (rounded) in the language's digits; none below 1 s.
std::optional<std::string> adhanClock(const CalendarDateFormatter& formatter, double durationSeconds);

// Duration and size ("1:00 · 3.2 MB"), either alone, or none.
std::optional<std::string> adhanPickerLine(const CalendarDateFormatter& formatter, const Muezzin& muezzin);

}  // namespace orvanta
