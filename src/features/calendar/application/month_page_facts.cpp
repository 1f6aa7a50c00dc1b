/*
 * Turns a month grid and its inputs into one finished record per cell, holding texts, colours,
 * markers and an accessible label. Build first gathers the raw facts of a day (today, selection,
 * occasions, tone, events, shift), then decideCellColors and decideDot derive the appearance from
 * them, so the facts must be set before those calls. Colour choice goes in two stages: a kind by
 * precedence, then a concrete value adjusted to be readable on the backdrops the cell can have.
 */
#include "features/calendar/application/month_page_facts.h"

#include <algorithm>
#include <map>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/calendar/iso_dates.h"
#include "core/design_system/color_scheme.h"
#include "core/design_system/contrast_text_color.h"
#include "core/l10n/localized_text.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/reminders/domain/reminder_planner.h"
#include "features/work_shift/domain/work_shift_day.h"
#include "features/work_shift/presentation/work_shift_display.h"

namespace orvanta {
namespace {

// Today outranks everything. A selected day with a tone gets no container background, since its
// selection shows in the wash; for the number, holiday outranks selection.
void decideKinds(DayCellFacts& cell, Brightness brightness) {
  if (cell.today) {
    cell.background = CellBackground::primary;
  } else if (cell.selected && !cell.tone) {
    cell.background = CellBackground::primaryContainer;
  }
  if (cell.today) {
    cell.numberColor = CellNumberColor::onPrimary;
  } else if (cell.holiday) {
    cell.numberColor = CellNumberColor::holiday;
  } else if (cell.selected) {
    cell.numberColor = CellNumberColor::onPrimaryContainer;
  }
  if (cell.tone && !cell.today) cell.wash = cell.tone->cellWash(brightness, cell.selected);
  if (cell.tone) {
    // On today's cell the ribbon takes its on-primary form and moves to the bottom, because the
    // cell is filled with the primary colour and has no wash.
    cell.ribbon = cell.today ? cell.tone->ribbonOnPrimary() : cell.tone->ribbon(brightness);
    cell.ribbonAtBottom = cell.today;
  }
}

std::uint32_t intendedNumberArgb(const DayCellFacts& cell, const AppTheme& theme) {
  const ColorScheme& c = theme.colors;
  switch (cell.numberColor) {
    case CellNumberColor::onPrimary: return c.onPrimary();
    case CellNumberColor::holiday: return theme.holidayColor;
    case CellNumberColor::onPrimaryContainer: return c.onPrimaryContainer();
    case CellNumberColor::onSurface: break;
  }
  return c.onSurface();
}

// The opaque colour under any wash; a cell without a background of its own shows the card.
std::uint32_t faceArgb(const DayCellFacts& cell, const AppTheme& theme) {
  switch (cell.background) {
    case CellBackground::primary: return theme.colors.primary();
    case CellBackground::primaryContainer: return theme.colors.primaryContainer();
    case CellBackground::none: break;
  }
  return theme.card.color;
}

// Scorpio comes first, even on today's cell. Only the scorpio and mood dots get an explicit
// colour; the others carry just their kind.
void decideDot(DayCellFacts& cell, bool hasOccasions, Brightness brightness) {
  if (!hasOccasions) return;
  if (cell.scorpio) {
    cell.occasionDot = OccasionDotColor::scorpio;
    cell.occasionDotArgb = MoodColors::scorpio(brightness);
  } else if (cell.today) {
    cell.occasionDot = OccasionDotColor::onPrimary;
  } else if (cell.tone) {
    // A day with both moods counts as joy: mourning needs the absence of joy.
    const bool mourning = cell.tone->mourning() && !cell.tone->joy();
    cell.occasionDot = mourning ? OccasionDotColor::mourning : OccasionDotColor::joy;
    cell.occasionDotArgb = mourning ? MoodColors::mourning(brightness) : MoodColors::joy(brightness);
  } else {
    cell.occasionDot = cell.holiday ? OccasionDotColor::holiday : OccasionDotColor::primary;
  }
}

}  // namespace

// Lists the opaque colours that text may sit on. Without a wash that is the face alone; with one
// it is the face plus five samples from the first to the last stop, six entries in all.
std::vector<std::uint32_t> cellBackdrops(const DayCellFacts& cell, const AppTheme& theme) {
  const std::uint32_t face = faceArgb(cell, theme);
  if (!cell.wash || cell.wash->stops.empty()) return {face};
  const std::uint32_t first = cell.wash->stops.front().argb;
  const std::uint32_t last = cell.wash->stops.back().argb;
  std::vector<std::uint32_t> out{face};
  for (const double at : {0.0, 0.25, 0.5, 0.75, 1.0}) out.push_back(blendOver(lerpArgb(first, last, at), face));
  return out;
}

void decideCellColors(DayCellFacts& cell, const AppTheme& theme) {
  // Must run first: the backdrops depend on the background and wash it chooses.
  decideKinds(cell, theme.brightness);
  const std::vector<std::uint32_t> backdrops = cellBackdrops(cell, theme);
  // Aimed a little above 4.5:1, so that no point of the wash between the
  // samples falls below it.
  constexpr double kCellContrast = kReadableContrast + 0.05;
  const auto readable = [&backdrops](std::uint32_t argb) { return readableOn(argb, backdrops, kCellContrast); };
  // The kind stays as chosen; only the concrete colour may shift to reach the contrast.
  cell.numberArgb = readable(intendedNumberArgb(cell, theme));
  // The small numbers are drawn see-through over the face.
  const ColorScheme& c = theme.colors;
  const std::uint32_t face = faceArgb(cell, theme);
  // Blends the translucent colour onto the face before the contrast test, so the test sees the
  // opaque result. Today wins over selected here too.
  const std::uint32_t other = cell.today      ? blendOver(withAlpha(c.onPrimary(), 0.85), face)
                              : cell.selected ? blendOver(withAlpha(c.onPrimaryContainer(), 0.8), face)
                                              : c.onSurfaceVariant();
  cell.otherArgb = readable(other);
}

// An empty translation counts as missing and falls back to titleFa, as does each language other
// than English and Arabic. The reference points into the occasion and lives no longer than it.
const std::string& occasionTitleIn(const Occasion& occasion, AppLanguage language) {
  if (language == AppLanguage::english && occasion.titleEn && !occasion.titleEn->empty()) return *occasion.titleEn;
  if (language == AppLanguage::arabic && occasion.titleAr && !occasion.titleAr->empty()) return *occasion.titleAr;
  return occasion.titleFa;
}

// ISO weekdays: 6 is Saturday, 1 is Monday. Monday applies only to a left-to-right language
// showing the Gregorian calendar; English with the Persian calendar still starts on Saturday.
int monthFirstWeekday(AppLanguage language, CalendarSystem system) {
  return isRightToLeft(language) || system != CalendarSystem::gregorian ? 6 : 1;
}

// The order is fixed whichever calendar is shown: for Persian the result is Gregorian, then Hijri.
std::vector<CalendarSystem> otherCalendarSystems(CalendarSystem shown) {
  std::vector<CalendarSystem> out;
  for (const CalendarSystem s : {CalendarSystem::gregorian, CalendarSystem::persian, CalendarSystem::hijri}) {
    if (s != shown) out.push_back(s);
  }
  return out;
}

bool MonthPage::containsToday() const {
  return std::any_of(cells.begin(), cells.end(), [](const DayCellFacts& c) { return !c.blank && c.today; });
}

MonthPage MonthPage::build(const MonthPageInputs& in) {
  // The converter is required and dereferenced at once, while events and work shifts may be null.
  const CalendarConverter& converter = *in.converter;
  MonthPage page{MonthGrid::build(converter, in.system, in.firstWeekday, in.month, in.year), {}};
  const CalendarDateFormatter formatter(in.language);
  const AppTheme theme = AppTheme::build(AppPalette::of(in.palette), in.brightness);
  const AppLocalizations& texts = formatter.localizations();
  const auto text = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  page.cells.reserve(page.grid.cells().size());
  // Only the page's own span is expanded: from its first day to its last.
  std::map<IsoDay, std::vector<Reminder>> eventsByDay;
  if (in.events && !in.events->empty()) {
    const auto& gridCells = page.grid.cells();
    const auto first = std::find_if(gridCells.begin(), gridCells.end(), [](const auto& s) { return s.has_value(); });
    // Searches from the back, past the trailing blanks. If the forward search found a day, this
    // one does too, so checking the first is enough.
    const auto last = std::find_if(gridCells.rbegin(), gridCells.rend(), [](const auto& s) { return s.has_value(); });
    if (first != gridCells.end()) eventsByDay = ReminderPlanner::byDate(*in.events, converter, (*first)->day, (*last)->day);
  }
  for (const std::optional<MonthCell>& slot : page.grid.cells()) {
    DayCellFacts cell;
    if (!slot) {
      // Blank slots still add a cell, which keeps cells and grid slots aligned index by index.
      page.cells.push_back(std::move(cell));
      continue;
    }
    const MonthCell& day = *slot;
    const CalendarDate& date = day.in(in.system).date;
    cell.blank = false;
    cell.day = day.day;
    // Each number uses the digits of its own calendar, not those of the interface language.
    cell.dayText = CalendarDigits::format(in.system, date.day());
    for (const CalendarSystem other : in.otherSystems) {
      cell.otherDays.push_back(CalendarDigits::format(other, day.in(other).date.day()));
    }
    cell.today = day.day == in.today;
    cell.selected = day.day == in.selected;
    const int weekday = IsoDates::isoWeekday(day.day);
    const DayOccasions occasions = OccasionMatcher::day(day.day, converter, in.occasions);
    cell.scorpio = std::any_of(occasions.occasions.begin(), occasions.occasions.end(),
                               [](const OccasionRef& o) { return MoonInScorpioOccasions::isScorpioOccasion(*o); });
    cell.tone = OccasionDayTone::of(occasions);
    // Friday counts as a holiday even without occasions, so it also gets the holiday colour and
    // the holiday words in the label.
    cell.holiday = weekday == IsoDates::kFriday || occasions.isHoliday();
    cell.bold = cell.holiday || cell.today;
    if (const auto found = eventsByDay.find(day.day); found != eventsByDay.end()) {
      // Copies the id and title, since the reminder map ends with this function.
      for (const Reminder& event : found->second) cell.events.push_back({event.id, event.title});
    }
    cell.eventDot = !cell.events.empty();
    if (in.workShifts) cell.shift = workShiftForDate(*in.workShifts, day.day);
    if (cell.shift) cell.shiftInitial = workShiftInitial(in.language, *cell.shift);
    // Needs today, selected, holiday and tone from above; the dot that follows also needs scorpio.
    decideCellColors(cell, theme);
    decideDot(cell, !occasions.isEmpty(), in.brightness);

    // Spoken order: full date, holiday, moods, occasion titles, personal events, shift. Events are
    // announced by one general phrase, without their titles.
    std::string label = formatter.full(date, weekday);
    const auto add = [&label](const std::string& part) {
      label += kLabelSeparator;
      label += part;
    };
    if (cell.holiday) add(text("dayOfficialHoliday"));
    if (cell.tone && cell.tone->joy()) add(text("moodJoy"));
    if (cell.tone && cell.tone->mourning()) add(text("moodMourning"));
    for (const OccasionRef& o : occasions.occasions) add(occasionTitleIn(*o, in.language));
    if (cell.eventDot) add(text("dayPersonalEvents"));
    if (cell.shift) add(workShiftKindLabel(in.language, *cell.shift));
    cell.accessibleLabel = std::move(label);
    page.cells.push_back(std::move(cell));
  }
  return page;
}

}  // namespace orvanta
