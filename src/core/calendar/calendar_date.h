#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/calendar_system.h"

namespace orvanta {

// A day written in one calendar. The constructor checks only the plain field
// ranges (year 1..9999, month 1..12, day 1..31); whether the day exists in
// that month and year is the converter's `isValid`. There is deliberately no
// ordering: days are ordered through their ISO days.
class CalendarDate {
 public:
  // Throws CalendarRangeError naming "year", "month" or "day" (checked in
  // this order).
  CalendarDate(CalendarSystem system, int year, int month, int day)
      : _system(system), _year(year), _month(month), _day(day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) throwFieldOutOfRange();
  }

  CalendarSystem system() const { return _system; }
  int year() const { return _year; }
  int month() const { return _month; }
  int day() const { return _day; }

  CalendarDate withDay(int day) const { return {_system, _year, _month, day}; }

  // Diagnostics only, e.g. "hijri:1446-09-01".
  std::string toString() const;

  // {"calendar": name, "year": y, "month": m, "day": d}
  nlohmann::ordered_json toJson() const;
  // Throws CalendarArgumentError for a wrong shape and CalendarRangeError for
  // a field out of range.
  static CalendarDate fromJson(const nlohmann::ordered_json& json);
  static std::optional<CalendarDate> tryFromJson(const nlohmann::ordered_json& json);

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;

 private:
  [[noreturn]] void throwFieldOutOfRange() const;

  CalendarSystem _system;
  int _year;
  int _month;
  int _day;
};

}  // namespace orvanta

template <>
struct std::hash<orvanta::CalendarDate> {
  std::size_t operator()(const orvanta::CalendarDate& date) const noexcept {
    std::size_t h = static_cast<std::size_t>(date.system());
    h = h * 10007 + static_cast<std::size_t>(date.year());
    h = h * 13 + static_cast<std::size_t>(date.month());
    h = h * 32 + static_cast<std::size_t>(date.day());
    return h;
  }
};
