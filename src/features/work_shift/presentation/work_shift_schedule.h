#pragma once
// What the work-shift table shows of one month: a row per day with its date
// in the table's calendar and a second one, its weekday, holiday and today
// marks and its shift; and the month as plain text for the clipboard.
//
//   const auto rows = WorkShiftSchedule::month(inputs);
//   const std::string text = WorkShiftSchedule::shareText(inputs);
//
// Pages number the months of years 1..9999 (page = year × 12 + month − 13);
// only the months every calendar can convert (MonthBounds) are ever built.
// Pure.
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_language.h"
#include "features/occasions/domain/occasion.h"
#include "features/work_shift/domain/work_shift.h"

namespace orvanta {

struct WorkShiftScheduleRow {
  IsoDay day{};
  // "work-shift-row-yyyy-MM-dd".
  std::string key;
  // The day of the month in the table calendar's digits.
  std::string dayText;
  // Month name, two blanks, weekday.
  std::string title;
  // The day in the second calendar (Gregorian for a solar hijri table, else
  // solar hijri).
  std::string subtitle;
  std::optional<WorkShiftKind> kind;
  bool holiday = false;
  bool today = false;
};

struct WorkShiftMonthInputs {
  const CalendarConverter* converter = nullptr;
  CalendarSystem system = CalendarSystem::persian;
  int year = 1;
  int month = 1;
  AppLanguage language = AppLanguage::persian;
  const WorkShiftSettings* settings = nullptr;
  // The occasions of the month (only holidays matter here).
  OccasionList occasions;
  IsoDay today{};
};

struct WorkShiftSchedule {
  static constexpr int kPageCount = 119988;
  static int pageFor(int year, int month) { return year * 12 + month - 13; }
  static int yearAt(int page) { return page / 12 + 1; }
  static int monthAt(int page) { return page % 12 + 1; }

  // Fridays and the days an occasion makes a holiday are holidays; the shift
  // ignores the calendar switch (the table always shows the rota).
  static std::vector<WorkShiftScheduleRow> month(const WorkShiftMonthInputs& inputs);
  // Title, month title, the cycle (when there is one), then one line per day
  // with its shift; no final line feed.
  static std::string shareText(const WorkShiftMonthInputs& inputs);
};

}  // namespace orvanta
