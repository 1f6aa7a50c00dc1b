/*
 * Gathers what the details sheet of one occasion shows and the calendar file that shares it. Both
 * use the same title, while the description is dropped from the sheet when blank but kept as it is
 * for the file.
 */
#include "features/occasions/application/occasion_details_facts.h"

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "features/calendar/application/month_page_facts.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {
namespace {

bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

}  // namespace

// Built only from the id, the sort order and the day, so the same occasion on the same day gets
// the same text each time, and another day gives another one.
std::string OccasionDetailsFacts::uidOf(const Occasion& occasion, IsoDay day) {
  return "occasion-" + std::to_string(occasion.id) + "-" + std::to_string(occasion.sortOrder) + "-" +
         formatReminderInstant(Instant{day});
}

OccasionDetailsFacts OccasionDetailsFacts::of(const Occasion& occasion, IsoDay day, const CalendarConverter& converter,
                                              AppLanguage language) {
  const CalendarDateFormatter formatter(language);
  OccasionDetailsFacts facts;
  facts.title = occasionTitleIn(occasion, language);
  const std::optional<std::string> description = MoonInScorpioOccasions::visibleDescription(occasion);
  if (description && !blank(*description)) facts.description = *description;
  facts.dateLine = formatter.dayMonthYear(converter.fromIsoDate(day, occasion.calendar).date);
  // The blank test only decides whether the source appears; its text is added untrimmed.
  if (occasion.source && !blank(*occasion.source)) facts.dateLine += "\n" + *occasion.source;
  facts.followable = occasion.id != 0;
  // The file carries the description as the sheet has it, blanks included.
  facts.calendarFile = {uidOf(occasion, day), facts.title, description.value_or(""), Instant{day}, true};
  return facts;
}

}  // namespace orvanta
