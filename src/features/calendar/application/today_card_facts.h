#pragma once
// What the today card says about one day: how far it is from today, the day
// in the primary calendar and the others, and its occasion lines (a Friday
// line, the day's occasions, the holidays that began earlier and still run).
//
//   const TodayCard card = TodayCard::build(inputs);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_language.h"
#include "features/occasions/domain/occasion.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

struct TodayOccasionLine {
  std::string title;
  bool holiday = false;
  // The holiday tag's text ("Holiday", "3-day holiday"); empty for a line
  // that is not a holiday.
  std::string holidayTag;
  // The trimmed description; empty when there is none to show.
  std::string description;
  // Null for the Friday line and continuing holidays (no tap, no title style).
  OccasionRef occasion;
  // The title, then ", Official holiday" for a holiday.
  std::string accessibleLabel;
};

// One personal event on the shown day.
struct TodayEventRow {
  std::string id;
  std::string title;
  // The event's time, or "All day".
  std::string time;
  // The event's colour (index clamped to the six colours), fully opaque.
  std::uint32_t argb = 0;
  // 1 for an enabled event, 0.4 for a disabled one.
  double opacity = 1;
  friend bool operator==(const TodayEventRow&, const TodayEventRow&) = default;
};

struct TodayDate {
  CalendarSystem system = CalendarSystem::persian;
  ConvertedDate date{CalendarDate(CalendarSystem::persian, 1, 1, 1)};
  std::string dayNumber;  // in the calendar's digits
  std::string weekday;
  std::string monthTitle;
  std::string year;       // in the calendar's digits
  std::string calendarName;
  std::string dayMonthYearTitled;
};

struct TodayCardInputs {
  const CalendarConverter* converter = nullptr;
  AppLanguage language = AppLanguage::persian;
  CalendarSystem primaryCalendar = CalendarSystem::persian;
  bool showOtherCalendars = true;
  IsoDay shown{};
  IsoDay today{};
  // The occasions shown for the day (matched here).
  OccasionList occasions;
  // All personal events; those that fall on the shown day are listed.
  const std::vector<Reminder>* events = nullptr;
};

struct TodayCard {
  std::string dayLabel;
  TodayDate primary;
  std::string primaryAccessibleLabel;
  // Solar hijri, lunar hijri, Gregorian without the primary; empty when the
  // other calendars are hidden.
  std::vector<TodayDate> secondary;
  std::vector<TodayOccasionLine> lines;
  // The shown day's personal events, in the order of the stored list.
  std::vector<TodayEventRow> events;
  // True when no line at all: the card says "No occasions on this day.".
  bool noOccasions() const { return lines.empty(); }

  static TodayCard build(const TodayCardInputs& inputs);
  // "Today", "2 days from today", "1 day ago" in the language.
  static std::string dayLabelFor(AppLanguage language, IsoDay shown, IsoDay today);
};

}  // namespace orvanta
