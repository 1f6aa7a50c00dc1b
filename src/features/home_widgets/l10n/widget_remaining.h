#pragma once
// The remaining-time text of the widget countdowns: "45 minutes" below an
// hour, "2:05" from an hour on, in the language's digits.
#include <cstdint>
#include <string>

namespace orvanta {

class CalendarDateFormatter;
class WidgetLabels;

// Whole minutes; values below 1 count as 1.
std::string widgetRemaining(std::int64_t minutes, const CalendarDateFormatter& formatter, const WidgetLabels& labels);

// Whole minutes from `nowMs` to a later `nextMs`, rounded up.
inline std::int64_t minutesUntil(std::int64_t nowMs, std::int64_t nextMs) {
  return (nextMs - nowMs + 59'999) / 60'000;
}

}  // namespace orvanta
