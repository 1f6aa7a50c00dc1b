#pragma once
// The rows of one page of the occasions screen: one per day of a month in
// the month's own calendar, with the day in the other calendars, its
// occasions, the holidays that continue into it, and the day's personal and
// device-calendar events. Colours are resolved for the theme given; the view
// only draws.
//
//   MonthOccasionsInputs in{&converter, month, OccasionFilter::all, AppLanguage::persian, …};
//   in.occasions = occasionsFor(MonthOccasionsRows::span(converter, month));
//   for (const OccasionDayRow& row : MonthOccasionsRows::build(in)) …
//
// Pure; raises the converter's range error for a month the calendars lack.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/design_system/color_scheme.h"
#include "core/l10n/app_language.h"
#include "features/calendar/data/device_calendar_platform.h"
#include "features/calendar/domain/displayed_month.h"
#include "features/occasions/domain/occasion.h"
#include "features/occasions/domain/occasion_day_tone.h"
#include "features/occasions/domain/occasion_filter.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

enum class OccasionEntryKind { occasion, continuingHoliday, personalEvent, deviceEvent };
// Filled circle, filled flag, outlined flag, outlined event, outlined calendar.
enum class OccasionEntryIcon { dot, flag, flagOutlined, event, calendar };

struct OccasionTableEntry {
  OccasionEntryKind kind = OccasionEntryKind::occasion;
  OccasionEntryIcon icon = OccasionEntryIcon::dot;
  int iconSize = 7;
  std::uint32_t argb = 0;
  std::string title;
  // Trimmed; empty when there is none.
  std::string description;
  // The holiday length of an occasion of two or more days.
  std::string badge;
  // A personal event's time or "All day"; a device event's start time.
  std::string trailing;
  // The occasion of an occasion or continuing-holiday entry.
  OccasionRef occasion;
  // The personal event's id (its entry opens the event's editor).
  std::string eventId;
  // Personal events sit on a surface of their colour.
  bool onSurface = false;
};

struct OccasionDayRow {
  IsoDay day{};
  std::string dayNumber;
  std::string weekday;
  // The day in the other calendars; empty when they are hidden.
  std::string otherCalendars;
  bool today = false;
  bool selected = false;
  // Fridays and the days of official holidays: the day number is red.
  bool holiday = false;
  std::optional<OccasionDayTone> tone;
  // The row's background: a plain wash (two equal stops) for today or the
  // selected day, the tone's gradient on a day with a mood, else none.
  std::optional<LinearGradient> wash;
  // The vertical mood ribbon at the row's start, only with a tone.
  std::optional<LinearGradient> ribbon;
  std::vector<OccasionTableEntry> entries;
  std::string accessibleLabel;
};

struct MonthOccasionsInputs {
  const CalendarConverter* converter = nullptr;
  DisplayedMonth month;
  OccasionFilter filter = OccasionFilter::all;
  AppLanguage language = AppLanguage::persian;
  Brightness brightness = Brightness::light;
  const ColorScheme* scheme = nullptr;
  bool showOtherCalendars = true;
  IsoDay today{};
  std::optional<IsoDay> selected;
  // The occasions shown over the month's span.
  OccasionList occasions;
  // Read only with the filter `followed`.
  OccasionPreferenceMap preferences;
  std::map<IsoDay, std::vector<Reminder>> personalEvents;
  std::map<IsoDay, std::vector<DeviceEvent>> deviceEvents;
  // The device's wall clock for a device event's start; UTC when unset.
  std::function<std::chrono::local_seconds(Instant)> toLocal;
};

struct MonthOccasionsRows {
  // The first and last day of the month.
  static std::pair<IsoDay, IsoDay> span(const CalendarConverter& converter, const DisplayedMonth& month);
  // Every day with the filter `all`; with another filter only the days with
  // a matching occasion, a matching continuing holiday or any event.
  static std::vector<OccasionDayRow> build(const MonthOccasionsInputs& inputs);
  // The enabled events among `events` on each day of the span; disabled
  // events are never shown on the occasions screen.
  static std::map<IsoDay, std::vector<Reminder>> personalEventsByDate(const std::vector<Reminder>& events,
                                                                      const CalendarConverter& converter, IsoDay first,
                                                                      IsoDay last);
  // #D32F2F in the light theme, #FF8A80 in the dark one.
  static std::uint32_t holidayColor(Brightness brightness);
};

}  // namespace orvanta
