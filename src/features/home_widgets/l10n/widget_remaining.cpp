/*
 * Formats a countdown as hours and minutes or as a minute count with its unit word.
 */
#include "features/home_widgets/l10n/widget_remaining.h"

#include <algorithm>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "features/home_widgets/l10n/widget_labels.h"

namespace orvanta {

std::string widgetRemaining(std::int64_t minutes, const CalendarDateFormatter& formatter,
                            const WidgetLabels& labels) {
  minutes = std::max<std::int64_t>(minutes, 1);
  if (minutes >= 60) {
    const std::int64_t rest = minutes % 60;
    // A rest below ten gets a zero in the formatter's own digits: 125 minutes give 2 and 5, so
    // "2:05".
    return formatter.number(minutes / 60) + ":" + (rest < 10 ? formatter.number(0) : std::string()) +
           formatter.number(rest);
  }
  return formatter.number(minutes) + " " + labels(minutes == 1 ? "minuteUnit" : "minutesUnit");
}

}  // namespace orvanta
