#pragma once
// The application's calendar converter with every lunar hijri correction in
// force: the server's offsets, replaced for one month by the user's manual
// correction while the automatic official calendar is off.
//
//   const CalendarConverter converter = ref.watch(calendarConverterProvider);
#include "core/state/providers.h"
#include "features/calendar/application/calendar_base_providers.h"

namespace orvanta {

extern const state::Provider<HijriMonthOffsets> effectiveHijriMonthOffsetsProvider;
extern const state::Provider<CalendarConverter> calendarConverterProvider;

}  // namespace orvanta
