/*
 * Turns one month of a calendar into display rows, one per day that passes the filter. The month
 * grid supplies the days, and for each of them the occasion matcher and the two event maps supply
 * the content. The filter runs first, then the day's flags, tone and background are settled, then
 * the entries are added in a fixed order: occasions, continuing holidays, personal events, device
 * events. The accessible label comes last because it reads back the finished entries.
 */
#include "features/occasions/application/month_occasions_rows.h"

#include <algorithm>
#include <iterator>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/calendar/iso_dates.h"
#include "core/l10n/localized_text.h"
#include "core/l10n/text_template.h"
#include "features/calendar/application/month_page_facts.h"
#include "features/calendar/domain/month_grid.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/reminders/domain/reminder_planner.h"
#include "features/reminders/presentation/reminder_format.h"

namespace orvanta {
namespace {

constexpr std::string_view kCalendarsSeparator = "  \u00B7  ";  // "  ·  "
// Opacities for the plain washes, applied to the scheme's container colours; today's is a little
// stronger than the selected day's.
constexpr double kTodayWash = 0.55;
constexpr double kSelectedWash = 0.45;
constexpr int kDotSize = 7;
constexpr int kFlagSize = 14;
constexpr int kEventIconSize = 16;
constexpr int kDeviceIconSize = 14;

// Strips ASCII whitespace from both ends only; a text of nothing but blanks becomes empty, which
// the entry treats as no description.
std::string trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Two equal stops let a flat fill use the same gradient type as the washes of a tone.
LinearGradient plainWash(std::uint32_t argb) { return {GradientAxis::topToBottom, {{0.0, argb}, {1.0, argb}}}; }

// Solar hijri, lunar hijri, Gregorian, without the row's own calendar.
std::string otherCalendarsLine(const MonthCell& cell, CalendarSystem shown, const CalendarDateFormatter& formatter,
                               std::vector<std::string>& parts) {
  // The same texts leave in two forms: joined in the returned line for display, and one by one in
  // `parts` for the accessible label.
  std::string line;
  for (const CalendarSystem system : {CalendarSystem::persian, CalendarSystem::hijri, CalendarSystem::gregorian}) {
    if (system == shown) continue;
    const CalendarDate& date = cell.in(system).date;
    std::string part = CalendarDigits::format(system, date.day()) + " " + formatter.monthNameOf(system, date.month()) +
                       " " + CalendarDigits::format(system, date.year());
    if (!line.empty()) line += kCalendarsSeparator;
    // Copies the part before the next step moves it into `parts`; the order must stay.
    line += part;
    parts.push_back(std::move(part));
  }
  return line;
}

bool keeps(OccasionFilter filter, const Occasion& occasion, const OccasionPreferenceMap& preferences) {
  return filter == OccasionFilter::all || occasionFilterMatches(filter, occasion, preferences);
}

}  // namespace

std::uint32_t MonthOccasionsRows::holidayColor(Brightness brightness) {
  return brightness == Brightness::dark ? 0xFFFF8A80 : 0xFFD32F2F;
}

std::map<IsoDay, std::vector<Reminder>> MonthOccasionsRows::personalEventsByDate(const std::vector<Reminder>& events,
                                                                                const CalendarConverter& converter,
                                                                                IsoDay first, IsoDay last) {
  // Disabled events are dropped before the planner assigns days, so it is only given events that
  // may be shown.
  std::vector<Reminder> enabled;
  std::copy_if(events.begin(), events.end(), std::back_inserter(enabled), [](const Reminder& e) { return e.isEnabled; });
  return ReminderPlanner::byDate(enabled, converter, first, last);
}

std::pair<IsoDay, IsoDay> MonthOccasionsRows::span(const CalendarConverter& converter, const DisplayedMonth& month) {
  // The month's own last day, not the day before the next month: the last
  // month a calendar converts has no next month to ask for.
  const int days = converter.monthLength(month.system, month.year, month.month).days;
  return {converter.toIsoDate(CalendarDate(month.system, month.year, month.month, 1)).date,
          converter.toIsoDate(CalendarDate(month.system, month.year, month.month, days)).date};
}

// The converter must be set, as it is dereferenced at once, while the scheme may be null. The
// occasions and events are taken as given for the month; nothing is loaded here.
std::vector<OccasionDayRow> MonthOccasionsRows::build(const MonthOccasionsInputs& in) {
  const CalendarConverter& converter = *in.converter;
  const CalendarSystem system = in.month.system;
  // The first weekday does not change the days of the month.
  const MonthGrid grid = MonthGrid::build(converter, system, 6, in.month.month, in.month.year);
  const CalendarDateFormatter formatter(in.language);
  const AppLocalizations& texts = formatter.localizations();
  const std::string holidayWord(texts.text("dayOfficialHoliday"));
  const std::string joyWord(texts.text("moodJoy"));
  const std::string mourningWord(texts.text("moodMourning"));
  const std::uint32_t holidayArgb = holidayColor(in.brightness);
  // Without a scheme the accents fall back to opaque black.
  const std::uint32_t primary = in.scheme ? in.scheme->primary() : 0xFF000000;
  const std::uint32_t tertiary = in.scheme ? in.scheme->tertiary() : 0xFF000000;

  std::vector<OccasionDayRow> rows;
  for (const MonthCell& cell : grid.days()) {
    // This is the row's own copy, so the filter below can erase from it without touching the
    // inputs.
    DayOccasions day = OccasionMatcher::day(cell.day, converter, in.occasions);
    const auto personal = in.personalEvents.find(cell.day);
    const auto device = in.deviceEvents.find(cell.day);
    // Runs before the holiday flag and the tone are worked out, so both are asked of the filtered
    // day. Personal and device events are not filtered themselves.
    if (in.filter != OccasionFilter::all) {
      std::erase_if(day.occasions, [&](const OccasionRef& o) { return !keeps(in.filter, *o, in.preferences); });
      std::erase_if(day.continuing,
                    [&](const ContinuingHoliday& c) { return !keeps(in.filter, *c.occasion, in.preferences); });
      // A day left without occasions still stays when either event map has a key for it; the test
      // is on the key, not on the length of its list.
      if (day.isEmpty() && personal == in.personalEvents.end() && device == in.deviceEvents.end()) continue;
    }

    OccasionDayRow row;
    row.day = cell.day;
    const CalendarDate& date = cell.in(system).date;
    const int weekday = IsoDates::isoWeekday(cell.day);
    row.dayNumber = CalendarDigits::format(system, date.day());
    row.weekday = formatter.weekday(weekday);
    std::vector<std::string> otherParts;
    if (in.showOtherCalendars) row.otherCalendars = otherCalendarsLine(cell, system, formatter, otherParts);
    row.today = cell.day == in.today;
    row.selected = in.selected && *in.selected == cell.day;
    // Friday counts as a holiday whichever calendar the month belongs to, even when no occasion is
    // left on the day.
    row.holiday = weekday == IsoDates::kFriday || day.isHoliday();
    row.tone = OccasionDayTone::of(day);
    // The order sets the priority: a tone wins over today, and today over the selection. A day
    // that is both today and selected, without a tone, gets today's wash. With a tone both flags
    // go to rowWash instead, and without a scheme such a row has its ribbon but no wash.
    if (row.tone) {
      if (in.scheme) row.wash = row.tone->rowWash(in.brightness, *in.scheme, row.selected, row.today);
      row.ribbon = row.tone->ribbon(in.brightness);
    } else if (row.today) {
      row.wash = plainWash(withAlpha(in.scheme ? in.scheme->primaryContainer() : primary, kTodayWash));
    } else if (row.selected) {
      row.wash = plainWash(withAlpha(in.scheme ? in.scheme->secondaryContainer() : primary, kSelectedWash));
    }

    for (const OccasionRef& occasion : day.occasions) {
      OccasionTableEntry entry;
      entry.kind = OccasionEntryKind::occasion;
      entry.occasion = occasion;
      entry.title = occasionTitleIn(*occasion, in.language);
      // The holiday length picks the look: 0 gives a small dot in the primary colour, 1 a red flag
      // without a badge, and 3 a red flag with a badge that carries the number 3.
      if (occasion->holidayDays > 0) {
        entry.icon = OccasionEntryIcon::flag;
        entry.iconSize = kFlagSize;
        entry.argb = holidayArgb;
      } else {
        entry.icon = OccasionEntryIcon::dot;
        entry.iconSize = kDotSize;
        entry.argb = primary;
      }
      if (occasion->holidayDays >= 2) {
        entry.badge = fillTemplate(texts.text("occasionsHolidayDays"), {{"n", formatter.number(occasion->holidayDays)}});
      }
      // Moon-in-Scorpio occasions keep an empty description here even when they carry one.
      if (!MoonInScorpioOccasions::isScorpioOccasion(*occasion) && occasion->description) {
        entry.description = trimmed(*occasion->description);
      }
      row.entries.push_back(std::move(entry));
    }
    for (const ContinuingHoliday& continuing : day.continuing) {
      OccasionTableEntry entry;
      entry.kind = OccasionEntryKind::continuingHoliday;
      entry.icon = OccasionEntryIcon::flagOutlined;
      entry.iconSize = kFlagSize;
      entry.argb = holidayArgb;
      entry.occasion = continuing.occasion;
      // With a day number of 2 and a length of 3, the template gets d = 2 and n = 3 beside the
      // title.
      const std::string d = formatter.number(continuing.dayNumber);
      const std::string n = formatter.number(continuing.occasion->holidayDays);
      entry.title = fillTemplate(texts.text("occasionsHolidayContinues"),
                                 {{"title", occasionTitleIn(*continuing.occasion, in.language)}, {"d", d}, {"n", n}});
      row.entries.push_back(std::move(entry));
    }
    if (personal != in.personalEvents.end()) {
      for (const Reminder& event : personal->second) {
        OccasionTableEntry entry;
        entry.kind = OccasionEntryKind::personalEvent;
        entry.icon = OccasionEntryIcon::event;
        entry.iconSize = kEventIconSize;
        entry.argb = ReminderColors::of(event.colorIndex);
        entry.title = event.title;
        entry.trailing = ReminderText::time(event, texts, formatter);
        entry.eventId = event.id;
        entry.onSurface = true;
        row.entries.push_back(std::move(entry));
      }
    }
    if (device != in.deviceEvents.end()) {
      for (const DeviceEvent& event : device->second) {
        OccasionTableEntry entry;
        entry.kind = OccasionEntryKind::deviceEvent;
        entry.icon = OccasionEntryIcon::calendar;
        entry.iconSize = kDeviceIconSize;
        entry.argb = tertiary;
        // An untitled device event borrows the general device-calendars title, so neither its
        // entry nor the accessible label has a blank name.
        entry.title = event.title.empty() ? std::string(texts.text("deviceCalendarsTitle")) : event.title;
        entry.description = event.calendar;
        // An all-day event keeps an empty trailing text.
        if (!event.allDay) {
          // Without a toLocal function the instant's own count of seconds is reused as local time,
          // which makes the clock UTC.
          const auto local = in.toLocal ? in.toLocal(event.start)
                                        : std::chrono::local_seconds(std::chrono::floor<std::chrono::seconds>(
                                              event.start.time_since_epoch()));
          // The start time is shown only on the day the event starts by the local clock. An event
          // that starts at 22:00 and is also listed under the next day has no time there.
          if (IsoDates::fromLocal(local) == cell.day) {
            // Subtracting the start of the local day leaves the time since midnight: 14:35 is 875
            // minutes, and 875 / 60 = 14 with 35 left over.
            const auto minutes = std::chrono::floor<std::chrono::minutes>(local - std::chrono::floor<std::chrono::days>(local));
            entry.trailing = formatter.time(static_cast<int>(minutes.count() / 60), static_cast<int>(minutes.count() % 60));
          }
        }
        row.entries.push_back(std::move(entry));
      }
    }

    std::string label = formatter.full(date, weekday);
    // Appends to `label` by reference, so every call has to come before the label is moved into
    // the row.
    const auto add = [&label](const std::string& part) {
      label += kLabelSeparator;
      label += part;
    };
    // Reads the separate parts instead of the joined line, so the label uses its own separator
    // between calendars.
    for (const std::string& part : otherParts) add(part);
    if (row.holiday) add(holidayWord);
    if (row.tone && row.tone->joy()) add(joyWord);
    if (row.tone && row.tone->mourning()) add(mourningWord);
    for (const OccasionRef& occasion : day.occasions) add(occasionTitleIn(*occasion, in.language));
    // Events are read from the finished entries, so a device event is announced with its fallback
    // title. Occasions were added just above and are skipped here, and continuing holidays are not
    // named.
    for (const OccasionTableEntry& entry : row.entries) {
      if (entry.kind == OccasionEntryKind::personalEvent || entry.kind == OccasionEntryKind::deviceEvent) {
        add(entry.title);
      }
    }
    row.accessibleLabel = std::move(label);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace orvanta
