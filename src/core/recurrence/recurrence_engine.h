#pragma once
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/recurrence/occurrence.h"
#include "core/recurrence/recurrence_rule.h"

namespace orvanta {

struct RecurrenceEngine {
  // The rule's occurrences on or after `from`, in chronological order, at
  // most `maxResults`. `count` counts from the start, so occurrences before
  // `from` still use it up. Candidates are produced lazily, at most 100 000
  // generator steps, and never beyond the last supported year of the rule's
  // calendar.
  //
  // Throws CalendarRangeError naming "maxResults" when it is below 1, and
  // CalendarArgumentError naming "rule" (the validation messages joined by
  // spaces) for an invalid rule.
  static std::vector<Occurrence> occurrences(const RecurrenceRule& rule, const CalendarConverter& converter,
                                             IsoDay from, int maxResults);

  static constexpr int kMaxSteps = 100000;
};

}  // namespace orvanta
