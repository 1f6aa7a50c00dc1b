#pragma once
// What each day cell of one month page shows, worked out before any drawing:
// the numbers in each calendar, today and the selected day, holidays, moods,
// the dots and the label read to screen readers. Colours that depend on the
// theme's roles are named as kinds; the view maps them to the theme.
//
//   const MonthPage page = MonthPage::build(inputs);
//   for (const DayCellFacts& cell : page.cells) …
//
// Pure: one call per visible page, on the UI thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/design_system/app_palette.h"
#include "core/design_system/app_theme.h"
#include "core/l10n/app_language.h"
#include "features/calendar/domain/month_grid.h"
#include "features/occasions/domain/occasion.h"
#include "features/occasions/domain/occasion_day_tone.h"
#include "features/reminders/domain/reminder.h"
#include "features/work_shift/domain/work_shift.h"

namespace orvanta {

// Background by precedence: today, else selected without a mood, else none.
enum class CellBackground { none, primary, primaryContainer };
enum class CellNumberColor { onSurface, onPrimary, holiday, onPrimaryContainer };
enum class OccasionDotColor { none, scorpio, onPrimary, mourning, joy, primary, holiday };

// A personal event on a day, as the day's menu lists it.
struct DayEvent {
  std::string id;
  std::string title;
  friend bool operator==(const DayEvent&, const DayEvent&) = default;
};

struct DayCellFacts {
  // A blank slot before the first or after the last day.
  bool blank = true;
  IsoDay day{};
  std::string dayText;
  // The day in the other calendars, in their own digits (0 to 2 entries).
  std::vector<std::string> otherDays;
  bool today = false;
  bool selected = false;
  bool holiday = false;
  bool bold = false;
  bool scorpio = false;
  std::optional<OccasionDayTone> tone;
  CellBackground background = CellBackground::none;
  CellNumberColor numberColor = CellNumberColor::onSurface;
  OccasionDotColor occasionDot = OccasionDotColor::none;
  // Mood colours resolved for the theme's brightness.
  std::uint32_t occasionDotArgb = 0;
  // The personal events of the day, in the order of the stored list.
  std::vector<DayEvent> events;
  bool eventDot = false;
  // The rota's shift of the day, with its one-letter mark; none while the
  // rota is off or not set up.
  std::optional<WorkShiftKind> shift;
  std::string shiftInitial;
  // The wash of a day with a mood that is not today.
  std::optional<LinearGradient> wash;
  // The colours of the day number and of the other calendars' numbers: the
  // ones the kinds above name, each lifted just enough to stay readable
  // (4.5:1) on the cell's face and every part of its wash.
  std::uint32_t numberArgb = 0;
  std::uint32_t otherArgb = 0;
  // Along the top edge, or the on-primary variant along the bottom on today.
  std::optional<LinearGradient> ribbon;
  bool ribbonAtBottom = false;
  std::string accessibleLabel;
};

struct MonthPageInputs {
  const CalendarConverter* converter = nullptr;
  CalendarSystem system = CalendarSystem::persian;
  int firstWeekday = 6;
  int year = 1;
  int month = 1;
  AppLanguage language = AppLanguage::persian;
  Brightness brightness = Brightness::light;
  AppPaletteId palette = kDefaultPaletteId;
  // Empty when the other calendars are hidden.
  std::vector<CalendarSystem> otherSystems;
  IsoDay today{};
  IsoDay selected{};
  // The occasions of the page's span (matched here day by day).
  OccasionList occasions;
  // All personal events (enabled or not); each is expanded over the page's
  // days here. None shows no events.
  const std::vector<Reminder>* events = nullptr;
  // The rota; none shows no shifts.
  const WorkShiftSettings* workShifts = nullptr;
};

// Works out a cell's background, number colour kind, wash and ribbon from
// its today, selected, holiday and tone facts, then its text colours for the
// theme (`theme`'s card is what the cell sits on).
void decideCellColors(DayCellFacts& cell, const AppTheme& theme);

// What a cell's texts are read against: its face (today's primary, a
// selected day's primary container, else the card) and, with a wash, the
// wash over the face at five points from end to end.
std::vector<std::uint32_t> cellBackdrops(const DayCellFacts& cell, const AppTheme& theme);

struct MonthPage {
  MonthGrid grid;
  std::vector<DayCellFacts> cells;
  int rows() const { return static_cast<int>(cells.size() / 7); }
  bool containsToday() const;

  // Raises the converter's range error for a month the calendar lacks.
  static MonthPage build(const MonthPageInputs& inputs);
};

// The first weekday of a month page: Saturday when the language is written
// right to left or the calendar is not the Gregorian one, else Monday.
int monthFirstWeekday(AppLanguage language, CalendarSystem system);
// The other calendars in the order Gregorian, solar hijri, lunar hijri,
// without `shown`.
std::vector<CalendarSystem> otherCalendarSystems(CalendarSystem shown);
// The title in the interface language: English or Arabic when that is the
// language and the title exists, else the Persian one.
const std::string& occasionTitleIn(const Occasion& occasion, AppLanguage language);

}  // namespace orvanta
