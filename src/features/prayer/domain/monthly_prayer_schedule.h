#pragma once
// One lunar hijri month of prayer times: a row per day with the day in the
// three calendars, whether it is a holiday (every Friday, and the days of the
// feed's holidays) and each time's local hour and minute in the prayer zone;
// the month's clipboard text; and the paging over every hijri month from 1/1
// up to the month of 31 December 3798.
//
//   const auto rows = buildMonthlyPrayerSchedule(converter, 1446, 9, dayOf, "Asia/Tehran", feedOccasions);
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/prayer/prayer_method.h"
#include "core/prayer/prayer_times_day.h"
#include "features/calendar/domain/month_grid.h"
#include "features/occasions/domain/occasion.h"
#include "features/reminders/domain/local_time_of_day.h"

namespace orvanta {

struct PrayerScheduleRow {
  MonthCell cell;
  bool isHoliday = false;
  // By PrayerTime; none where the time does not occur that day.
  std::array<std::optional<LocalTimeOfDay>, kPrayerTimeCount> times;

  const std::optional<LocalTimeOfDay>& timeOf(PrayerTime time) const { return times[static_cast<int>(time)]; }
  friend bool operator==(const PrayerScheduleRow&, const PrayerScheduleRow&) = default;
};

using PrayerDayFunction = std::function<PrayerTimesDay(IsoDay)>;

// Each time brought to its shown minute, then read in `zoneId` (an unknown
// zone reads as UTC). Holidays are those of `occasions` with holiday days.
std::vector<PrayerScheduleRow> buildMonthlyPrayerSchedule(const CalendarConverter& converter, int hijriYear,
                                                          int hijriMonth, const PrayerDayFunction& dayOf,
                                                          std::string_view zoneId, const OccasionList& occasions);

// The clipboard form of a month: the heading lines, then per day an empty
// line, the hijri date, the solar hijri and Gregorian dates, and one line per
// visible time ("Undefined" for a missing one); no trailing blanks.
std::string monthlyPrayerShareText(std::string_view placeName, const std::vector<PrayerScheduleRow>& rows,
                                   const CalendarDateFormatter& formatter, const PrayerMethod& method,
                                   std::string_view monthTitle, const std::vector<PrayerTime>& visibleTimes);

// Pages of the monthly screen, one per lunar hijri month.
struct HijriMonthPages {
  static int indexOf(int year, int month) { return year * 12 + month - 13; }
  static int yearOf(int index) { return index / 12 + 1; }
  static int monthOf(int index) { return index % 12 + 1; }
  // Months from 1/1 up to and including the one of 31 December 3798 (the
  // converter's last day).
  static int count(const CalendarConverter& converter);
};

}  // namespace orvanta
