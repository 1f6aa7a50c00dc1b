/*
 * Turns one shown day into finished card texts, so that drawing has nothing left to work out. The
 * build step makes one formatter for the language, writes the day in the primary calendar and, if
 * wanted, in the others, then adds the lines in a fixed order: Friday, the day's occasions,
 * holidays still running. Personal events go to a list of their own, so a day that has just events
 * still counts as one without occasions. The converter must be set, while a null event list is
 * accepted.
 */
#include "features/calendar/application/today_card_facts.h"

#include <cstdlib>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/calendar/iso_dates.h"
#include "core/l10n/localized_text.h"
#include "core/l10n/text_template.h"
#include "features/calendar/application/month_page_facts.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/reminders/domain/reminder_planner.h"
#include "features/reminders/presentation/reminder_format.h"

namespace orvanta {
namespace {


// Cuts these four ASCII characters at both ends and nothing else; text made up of them alone comes
// back empty, like a missing description.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Converts once and derives the texts from that result. The numbers use the calendar's digits, the
// words the formatter's language, and the weekday comes from the day itself, so it is the same in
// every calendar.
TodayDate dateIn(const CalendarConverter& converter, const CalendarDateFormatter& formatter, IsoDay day,
                 CalendarSystem system) {
  TodayDate out;
  out.system = system;
  out.date = converter.fromIsoDate(day, system);
  const CalendarDate& date = out.date.date;
  out.dayNumber = CalendarDigits::format(system, date.day());
  out.weekday = formatter.weekday(IsoDates::isoWeekday(day));
  out.monthTitle = formatter.monthTitle(date);
  out.year = CalendarDigits::format(system, date.year());
  out.calendarName = formatter.calendarName(system);
  out.dayMonthYearTitled = formatter.dayMonthYearTitled(date);
  return out;
}

}  // namespace

std::string TodayCard::dayLabelFor(AppLanguage language, IsoDay shown, IsoDay today) {
  const AppLocalizations texts(language);
  // Positive when the shown day lies ahead. Two days before today gives -2, so n is 2 and the key
  // is "todayDaysAgo"; -1 takes the singular "todayDayAgo".
  const std::int64_t difference = IsoDates::daysBetween(today, shown);
  if (difference == 0) return std::string(texts.text("todayLabel"));
  const std::int64_t n = std::llabs(difference);
  const char* key = difference < 0 ? (n == 1 ? "todayDayAgo" : "todayDaysAgo")
                                   : (n == 1 ? "todayDayAhead" : "todayDaysAhead");
  return fillTemplate(texts.text(key), {{"n", CalendarDateFormatter(language).number(n)}});
}

TodayCard TodayCard::build(const TodayCardInputs& in) {
  const CalendarConverter& converter = *in.converter;
  const CalendarDateFormatter formatter(in.language);
  const AppLocalizations& texts = formatter.localizations();
  const auto text = [&texts](std::string_view key) { return std::string(texts.text(key)); };

  TodayCard card;
  card.dayLabel = dayLabelFor(in.language, in.shown, in.today);
  card.primary = dateIn(converter, formatter, in.shown, in.primaryCalendar);
  card.primaryAccessibleLabel = card.primary.weekday + " " + card.primary.dayNumber + " " + card.primary.monthTitle +
                                " " + card.primary.year;
  if (in.showOtherCalendars) {
    for (const CalendarSystem s : {CalendarSystem::persian, CalendarSystem::hijri, CalendarSystem::gregorian}) {
      if (s != in.primaryCalendar) card.secondary.push_back(dateIn(converter, formatter, in.shown, s));
    }
  }

  const DayOccasions day = OccasionMatcher::day(in.shown, converter, in.occasions);
  // The label is put together before the title is moved into the line; the other way round it
  // would read a moved-from string.
  const auto holidayLine = [&](std::string title, std::string tag) {
    TodayOccasionLine line;
    line.accessibleLabel = title + std::string(kLabelSeparator) + text("dayOfficialHoliday");
    line.title = std::move(title);
    line.holiday = true;
    line.holidayTag = std::move(tag);
    return line;
  };
  // A Friday that is already a holiday gets no line here, so the day is not announced twice.
  if (IsoDates::isoWeekday(in.shown) == IsoDates::kFriday && !day.isHoliday()) {
    card.lines.push_back(holidayLine(formatter.weekday(IsoDates::kFriday), text("todayHoliday")));
  }
  for (const OccasionRef& o : day.occasions) {
    const std::string& title = occasionTitleIn(*o, in.language);
    TodayOccasionLine line;
    // The helper's result replaces the whole line, so the description and occasion can be set only
    // after this choice. A holiday of 3 days gets the multi-day tag with n = 3, one of 1 day the
    // plain tag.
    if (o->isHoliday()) {
      line = holidayLine(title, o->holidayDays >= 2 ? fillTemplate(texts.text("todayMultiDayHoliday"),
                                                                   {{"n", formatter.number(o->holidayDays)}})
                                                    : text("todayHoliday"));
    } else {
      line.title = title;
      line.accessibleLabel = title;
    }
    if (const auto description = MoonInScorpioOccasions::visibleDescription(*o)) line.description = trimmed(*description);
    line.occasion = o;
    card.lines.push_back(std::move(line));
  }
  // Day 2 of a 3-day holiday fills m with 2 and o with 3.
  for (const ContinuingHoliday& c : day.continuing) {
    const std::string title =
        fillTemplate(texts.text("todayHolidayContinues"), {{"title", occasionTitleIn(*c.occasion, in.language)},
                                                           {"m", formatter.number(c.dayNumber)},
                                                           {"o", formatter.number(c.occasion->holidayDays)}});
    card.lines.push_back(holidayLine(title, text("todayHoliday")));
  }

  if (in.events && !in.events->empty()) {
    // Both ends of the range are the shown day, so repeats are worked out for that day alone. The
    // lookup uses find because a day without events may have no entry.
    const auto byDay = ReminderPlanner::byDate(*in.events, converter, in.shown, in.shown);
    if (const auto found = byDay.find(in.shown); found != byDay.end()) {
      for (const Reminder& event : found->second) {
        card.events.push_back({event.id, event.title, ReminderText::time(event, texts, formatter),
                               ReminderColors::of(event.colorIndex), event.isEnabled ? 1.0 : 0.4});
      }
    }
  }
  return card;
}

}  // namespace orvanta
