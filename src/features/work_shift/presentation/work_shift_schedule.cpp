/*
 * Builds one month of the rota, as table rows or as plain text. Both forms walk the same list of
 * month days and ask workShiftForDate for each day's shift. The inputs must carry a converter,
 * while null settings simply give days without a shift. Nothing is kept between calls.
 */
#include "features/work_shift/presentation/work_shift_schedule.h"

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "features/calendar/domain/month_grid.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/work_shift/domain/work_shift_day.h"
#include "features/work_shift/presentation/work_shift_display.h"

namespace orvanta {

namespace {

// ISO weekday numbers, where Monday is 1 and Sunday 7.
constexpr int kFriday = 5;
constexpr int kSaturday = 6;

std::vector<MonthCell> daysOf(const WorkShiftMonthInputs& in) {
  return MonthGrid::build(*in.converter, in.system, kSaturday, in.month, in.year).days();
}

CalendarSystem secondSystem(CalendarSystem system) {
  return system == CalendarSystem::persian ? CalendarSystem::gregorian : CalendarSystem::persian;
}

}  // namespace

std::vector<WorkShiftScheduleRow> WorkShiftSchedule::month(const WorkShiftMonthInputs& in) {
  const CalendarDateFormatter formatter(in.language);
  std::vector<WorkShiftScheduleRow> rows;
  const auto days = daysOf(in);
  rows.reserve(days.size());
  for (const MonthCell& cell : days) {
    const CalendarDate& date = cell.in(in.system).date;
    const int weekday = IsoDates::isoWeekday(cell.day);
    WorkShiftScheduleRow row;
    row.day = cell.day;
    row.key = "work-shift-row-" + IsoDates::format(cell.day);
    row.dayText = CalendarDigits::format(in.system, date.day());
    row.title = formatter.monthNameOf(in.system, date.month()) + "  " + formatter.weekday(weekday);
    row.subtitle = formatter.dayMonthYear(cell.in(secondSystem(in.system)).date);
    // The false ignores the enabled switch, so the table still shows a rota that is switched off.
    row.kind = in.settings ? workShiftForDate(*in.settings, cell.day, false) : std::nullopt;
    // On a Friday the occasions are not consulted, as the day is a holiday already.
    row.holiday = weekday == kFriday || OccasionMatcher::day(cell.day, *in.converter, in.occasions).isHoliday();
    row.today = cell.day == in.today;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string WorkShiftSchedule::shareText(const WorkShiftMonthInputs& in) {
  const CalendarDateFormatter formatter(in.language);
  std::string text(formatter.localizations().text("workShiftTableTitle"));
  text += '\n';
  text += formatter.monthYear(in.system, in.year, in.month);
  // A named empty cycle lets both branches below yield a reference, so the settings' vector is not
  // copied.
  const WorkShiftPattern empty;
  const WorkShiftPattern& cycle = in.settings ? in.settings->activePattern() : empty;
  if (!cycle.empty()) {
    text += '\n';
    text += std::string(formatter.localizations().text("workShiftPattern")) + ": " +
            workShiftPatternText(in.language, cycle);
  }
  for (const MonthCell& cell : daysOf(in)) {
    text += '\n';
    text += formatter.dayMonthYear(cell.in(in.system).date) + ' ' + formatter.weekday(IsoDates::isoWeekday(cell.day));
    if (in.settings) {
      // A day without a shift keeps its line and lacks only the dash and label.
      if (const auto kind = workShiftForDate(*in.settings, cell.day, false)) {
        text += " — " + workShiftKindLabel(in.language, *kind);
      }
    }
  }
  const auto end = text.find_last_not_of(" \t\n\r");
  // Erases from just after the last visible character; when there is none, from 0, which empties
  // the text.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace orvanta
