#pragma once
// The snapshot the widget previews draw: the real snapshot (dates, prayer
// times, occasions, events) with its weather replaced by fixed sample weather,
// a clear night of 14° with twelve hours and seven days of sample values.
// Previews never show the real forecast.
//
//   auto shown = WidgetDemoData::snapshot(&snapshot, AppLanguage::english, now, CalendarSystem::persian, converter);
#include <nlohmann/json_fwd.hpp>

#include "core/calendar/calendar_system.h"
#include "core/l10n/app_language.h"
#include "core/prayer/instant.h"

namespace orvanta {

class CalendarConverter;

struct WidgetDemoData {
  // A shallow copy of `snapshot` (nullptr while it loads) with "language",
  // "labels" and "weather" set. The sample days give their day numbers in
  // `primaryCalendar`, as the real snapshot does. Today and the hour labels
  // are those of the snapshot's "zone" ("Asia/Tehran" without one).
  static nlohmann::ordered_json snapshot(const nlohmann::ordered_json* snapshot, AppLanguage language, Instant now,
                                         CalendarSystem primaryCalendar, const CalendarConverter& converter);
};

}  // namespace orvanta
