#pragma once
// What the details sheet of one occasion on one day shows: the title in the
// interface language, the description (none for Moon-in-Scorpio occasions),
// the day in the occasion's own calendar with its source, and the calendar
// file that shares the day.
//
//   const auto facts = OccasionDetailsFacts::of(*occasion, day, converter, AppLanguage::english);
//   share(facts.calendarFile.ics(now));
//
// Pure; raises the converter's range error for a day the calendar lacks.
#include <string>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_language.h"
#include "features/calendar/domain/calendar_export.h"
#include "features/occasions/domain/occasion.h"

namespace orvanta {

struct OccasionDetailsFacts {
  std::string title;
  // Empty when the occasion has none to show (or only blanks).
  std::string description;
  // The day in the occasion's calendar, then its source when it has one
  // that is not blank, joined by a line break.
  std::string dateLine;
  // Id 0 marks occasions that cannot be followed or reminded of.
  bool followable = false;
  CalendarExport calendarFile;

  static OccasionDetailsFacts of(const Occasion& occasion, IsoDay day, const CalendarConverter& converter,
                                 AppLanguage language);
  // "occasion-12-3-2025-03-21T00:00:00.000Z" for id 12, sort order 3 and 21 March 2025.
  static std::string uidOf(const Occasion& occasion, IsoDay day);
};

}  // namespace orvanta
