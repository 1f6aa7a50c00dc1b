/*
 * Lays out a hijri month as rows of local prayer times and turns such rows into text to share. The
 * month grid supplies the days, the caller's function supplies each day's instants, and the zone
 * turns them into hours and minutes. Names and dates in the text come from the formatter and its
 * localizations, so the rows themselves hold no language. Page numbers are plain arithmetic on the
 * hijri year and month.
 */
#include "features/prayer/domain/monthly_prayer_schedule.h"

#include "core/calendar/iso_dates.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/text_template.h"
#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {
namespace {

// Weekdays use ISO numbers, with Monday as 1, so Friday is 5 and Saturday below is 6.
constexpr int kFriday = 5;
// Weeks of the monthly table start on Saturday.
constexpr int kFirstWeekday = 6;

}  // namespace

std::vector<PrayerScheduleRow> buildMonthlyPrayerSchedule(const CalendarConverter& converter, int hijriYear,
                                                          int hijriMonth, const PrayerDayFunction& dayOf,
                                                          std::string_view zoneId, const OccasionList& occasions) {
  // Filtered once for the month, so the daily match sees only holidays; null references are
  // dropped here too.
  OccasionList holidays;
  for (const OccasionRef& occasion : occasions) {
    if (occasion && occasion->isHoliday()) holidays.push_back(occasion);
  }
  // The grid takes the month before the year, the reverse of this function's own parameters.
  const MonthGrid grid = MonthGrid::build(converter, CalendarSystem::hijri, kFirstWeekday, hijriMonth, hijriYear);
  std::vector<PrayerScheduleRow> rows;
  rows.reserve(31);
  for (const auto& slot : grid.cells()) {
    // Cells without a day pad the grid's weeks and give no row.
    if (!slot) continue;
    PrayerScheduleRow row{*slot, false, {}};
    const PrayerTimesDay day = dayOf(slot->day);
    for (PrayerTime time : kAllPrayerTimes) {
      const auto& instant = day[time];
      if (!instant) continue;
      const ZonedDateTime local =
          ZonedTimes::localDateTime(PrayerTimesEngine::roundToMinute(*instant, time), zoneId);
      // The enum's value is the index that timeOf reads back; a time skipped above leaves its slot
      // empty.
      row.times[static_cast<int>(time)] = LocalTimeOfDay(local.hour, local.minute);
    }
    // Friday is tested first, so the matcher runs only for other days, and only when the month has
    // holidays to look for.
    row.isHoliday = IsoDates::isoWeekday(slot->day) == kFriday ||
                    (!holidays.empty() && OccasionMatcher::day(slot->day, converter, holidays).isHoliday());
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string monthlyPrayerShareText(std::string_view placeName, const std::vector<PrayerScheduleRow>& rows,
                                   const CalendarDateFormatter& formatter, const PrayerMethod& method,
                                   std::string_view monthTitle, const std::vector<PrayerTime>& visibleTimes) {
  const AppLocalizations& l10n = formatter.localizations();
  std::string out;
  out += l10n.text("monthlyPrayerShareHeading");
  out += '\n';
  out += monthTitle;
  out += '\n';
  out += fillTemplate(l10n.text("monthlyPrayerSharePlace"), {{"place", placeName}});
  const std::string_view missing = l10n.text("prayerTimeUndefined");
  for (const PrayerScheduleRow& row : rows) {
    const CalendarDate& hijri = row.cell.in(CalendarSystem::hijri).date;
    out += "\n\n";
    out += formatter.full(hijri, IsoDates::isoWeekday(row.cell.day));
    out += '\n';
    out += formatter.dayMonthYear(row.cell.in(CalendarSystem::persian).date);
    out += " · ";
    out += formatter.dayMonthYear(row.cell.in(CalendarSystem::gregorian).date);
    // The caller's list sets both which times appear and their order, unlike the rows, which hold
    // a slot for each time.
    for (PrayerTime time : visibleTimes) {
      out += '\n';
      out += l10n.prayerTimeName(prayerTimeKey(time, method));
      out += ": ";
      const auto& at = row.timeOf(time);
      out += at ? formatter.time(at->hour(), at->minute()) : std::string(missing);
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

int HijriMonthPages::count(const CalendarConverter& converter) {
  const IsoDay last = IsoDates::of(3798, 12, 31);
  const CalendarDate hijri = converter.fromIsoDate(last, CalendarSystem::hijri).date;
  // Indexes start at zero: 1/1 gives 12 + 1 - 13 = 0, and month 9 of 1446 gives 17352 + 9 - 13 =
  // 17348.
  const int index = indexOf(hijri.year(), hijri.month());
  const bool lastDayOfMonth = converter.monthLength(CalendarSystem::hijri, hijri.year(), hijri.month()).days == hijri.day();
  return index + (lastDayOfMonth ? 1 : 0);
}

}  // namespace orvanta
