#pragma once
// Converts ISO days to and from the three calendars and answers month lengths
// and validity. Gregorian is the identity on ISO days; solar hijri uses our
// own 33-year-cycle arithmetic; lunar hijri follows the official month table,
// corrected by the month shifts, and the tabular calendar outside the table.
//
// A converter is immutable; copies share its state, including the month
// shifts that the first lunar conversion builds.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/calendar/calendar_date.h"
#include "core/calendar/converted_date.h"
#include "core/calendar/hijri_month_offsets.h"
#include "core/calendar/hijri_month_shifts.h"
#include "core/calendar/hijri_month_table.h"
#include "core/calendar/iso_date_result.h"
#include "core/calendar/iso_dates.h"
#include "core/calendar/month_length.h"

namespace orvanta {

class CalendarConverter {
 public:
  // Month index of 1/9665, the month after the last supported lunar year.
  static constexpr int kLastMonthIndex = HijriMonthShifts::kLastMonthIndex;

  // The official table without corrections.
  CalendarConverter();
  // Throws CalendarRangeError naming "hijriDayOffset" outside -3..3.
  explicit CalendarConverter(HijriMonthTable table, int hijriDayOffset = 0,
                             HijriMonthOffsets hijriMonthOffsets = {},
                             std::optional<int> manualMonthIndex = std::nullopt);

  const HijriMonthTable& table() const;
  int hijriDayOffset() const;
  const HijriMonthOffsets& hijriMonthOffsets() const;
  std::optional<int> manualMonthIndex() const;

  // Supported years: solar hijri 1..3177, lunar hijri 1..9664, Gregorian
  // 1..9999.
  static int firstSupportedYear(CalendarSystem) { return 1; }
  static int lastSupportedYear(CalendarSystem system);

  // The day in the given calendar. A day whose year in that calendar lies
  // outside the supported years raises the range error of `monthLength`.
  ConvertedDate fromIsoDate(IsoDay day, CalendarSystem system) const;
  // The ISO day of a date. A year outside the calendar's supported years
  // raises the range error of `monthLength`; a day beyond the month's length
  // raises CalendarArgumentError naming "date" ("Invalid date").
  IsoDateResult toIsoDate(const CalendarDate& date) const;
  ConvertedDate convert(const CalendarDate& date, CalendarSystem target) const;
  // Throws CalendarRangeError naming "year" ("Year is outside the supported
  // range of <calendar>") and then "month" (1..12).
  MonthLength monthLength(CalendarSystem system, int year, int month) const;
  // The year lies in the supported years and the day within the month.
  bool isValid(const CalendarDate& date) const;

  // The month shifts in force (built on first use).
  const HijriMonthShifts& shifts() const;

  // The effective start (days since 1970-01-01) of a lunar month.
  std::int64_t hijriMonthStartDayNumber(std::int64_t monthIndex) const;

 private:
  struct State;
  struct LunarMonth {
    std::int64_t start;
    int days;
    bool startEstimated;
    bool lengthEstimated;
    bool dayEstimated(int day) const { return startEstimated || (day >= 30 && lengthEstimated); }
  };

  LunarMonth lunarMonth(std::int64_t monthIndex) const;
  int effectiveShift(std::int64_t monthIndex) const;
  void checkYear(CalendarSystem system, int year) const;

  std::shared_ptr<State> _state;
};

}  // namespace orvanta
