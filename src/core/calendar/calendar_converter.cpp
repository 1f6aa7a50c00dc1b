/*
 * Converts by way of a day number counted from 1970-01-01. Gregorian and Persian days go through
 * fixed arithmetic, while a lunar date becomes a month index (0 for month 1 of year 1) whose start
 * is a base day plus a shift. lunarMonth combines these into a start, a length and estimate flags,
 * and both conversion directions and monthLength rely on it, so they agree on where a month
 * begins. The shifts are built once, on first need, in the State that copies share. Years are
 * checked before any lookup that depends on them.
 */
#include "core/calendar/calendar_converter.h"

#include <mutex>

#include "core/calendar/calendar_errors.h"
#include "core/calendar/civil_days.h"
#include "core/calendar/hijri_base_starts.h"
#include "core/calendar/solar_hijri.h"
#include "core/calendar/tabular_hijri.h"

namespace orvanta {

namespace {
constexpr std::string_view kRegion = "IR";

CalendarRangeError yearOutsideRange(CalendarSystem system, std::int64_t year) {
  return CalendarRangeError("year", year,
                            "Year is outside the supported range of " + std::string(calendarSystemName(system)));
}
}  // namespace

struct CalendarConverter::State {
  State(HijriMonthTable t, int dayOffset, HijriMonthOffsets offsets, std::optional<int> manual)
      : table(std::move(t)),
        hijriDayOffset(dayOffset),
        hijriMonthOffsets(std::move(offsets)),
        manualMonthIndex(manual),
        base(table, kRegion) {}

  // Must stay declared before base: members are initialised in declaration order, and base is
  // built from this member because the parameter t has already been moved from.
  HijriMonthTable table;
  int hijriDayOffset;
  HijriMonthOffsets hijriMonthOffsets;
  std::optional<int> manualMonthIndex;
  HijriBaseStarts base;
  // A once_flag can be neither copied nor moved, which is one reason State lives behind a shared
  // pointer.
  std::once_flag shiftsBuilt;
  HijriMonthShifts shifts;
};

CalendarConverter::CalendarConverter() : CalendarConverter(HijriMonthTable::iranOfficial()) {}

CalendarConverter::CalendarConverter(HijriMonthTable table, int hijriDayOffset, HijriMonthOffsets hijriMonthOffsets,
                                     std::optional<int> manualMonthIndex) {
  if (hijriDayOffset < -3 || hijriDayOffset > 3) throw outOfRange("hijriDayOffset", hijriDayOffset, -3, 3);
  _state = std::make_shared<State>(std::move(table), hijriDayOffset, std::move(hijriMonthOffsets), manualMonthIndex);
}

const HijriMonthTable& CalendarConverter::table() const { return _state->table; }
int CalendarConverter::hijriDayOffset() const { return _state->hijriDayOffset; }
const HijriMonthOffsets& CalendarConverter::hijriMonthOffsets() const { return _state->hijriMonthOffsets; }
std::optional<int> CalendarConverter::manualMonthIndex() const { return _state->manualMonthIndex; }

int CalendarConverter::lastSupportedYear(CalendarSystem system) {
  switch (system) {
    case CalendarSystem::persian: return SolarHijri::kLastYear;
    // fromIsoDate repeats this limit in its search and uses 9665 in its range error, so these
    // numbers have to change together.
    case CalendarSystem::hijri: return 9664;
    case CalendarSystem::gregorian: return 9999;
  }
  return 9999;
}

const HijriMonthShifts& CalendarConverter::shifts() const {
  State& state = *_state;
  // Threads that arrive during the build wait for it, so none reads half-built shifts. If the
  // build throws, the flag stays unset and the next call tries again.
  std::call_once(state.shiftsBuilt, [&state] {
    state.shifts =
        HijriMonthShifts::build(state.base, state.hijriMonthOffsets, state.hijriDayOffset, state.manualMonthIndex);
  });
  return state.shifts;
}

// A built shift wins. Where there is none, the month's own offset applies, or else the general day
// offset, with its sign reversed: an offset of 1 gives a shift of -1, so the month starts a day
// earlier and a day that was the 10th becomes the 11th.
int CalendarConverter::effectiveShift(std::int64_t monthIndex) const {
  if (auto shift = shifts().shiftAt(monthIndex)) return *shift;
  const auto offset = _state->hijriMonthOffsets.offsetForIndex(static_cast<int>(monthIndex));
  return -offset.value_or(_state->hijriDayOffset);
}

std::int64_t CalendarConverter::hijriMonthStartDayNumber(std::int64_t monthIndex) const {
  return _state->base.at(monthIndex).dayNumber + effectiveShift(monthIndex);
}

// The length is the gap between two effective starts, so moving one month's start also changes the
// length of the month before it. With base starts 100 and 129 and shifts 0 and 1, the month runs
// from 100 to 129 and has 30 days. The base must therefore answer for monthIndex + 1 too, even for
// the last supported month.
CalendarConverter::LunarMonth CalendarConverter::lunarMonth(std::int64_t monthIndex) const {
  const auto base = _state->base.at(monthIndex);
  const auto nextBase = _state->base.at(monthIndex + 1);
  const int shift = effectiveShift(monthIndex);
  const int nextShift = effectiveShift(monthIndex + 1);
  const std::int64_t start = base.dayNumber + shift;
  const std::int64_t next = nextBase.dayNumber + nextShift;
  // A shifted start counts as estimated even when the table lists it as official.
  const bool startEstimated = !base.official || shift != 0;
  return {start, static_cast<int>(next - start), startEstimated,
          startEstimated || !nextBase.official || nextShift != 0};
}

void CalendarConverter::checkYear(CalendarSystem system, int year) const {
  if (year < firstSupportedYear(system) || year > lastSupportedYear(system)) throw yearOutsideRange(system, year);
}

ConvertedDate CalendarConverter::fromIsoDate(IsoDay day, CalendarSystem system) const {
  const std::int64_t dayNumber = IsoDates::dayNumber(day);
  switch (system) {
    case CalendarSystem::gregorian: {
      const auto f = civil::civilFromDays(dayNumber);
      // Tested on the 64-bit year, before the narrowing cast and before the CalendarDate
      // constructor can raise its own, less specific error.
      if (f.year < 1 || f.year > 9999) throw yearOutsideRange(system, f.year);
      return {CalendarDate(system, static_cast<int>(f.year), f.month, f.day), false};
    }
    case CalendarSystem::persian: {
      // The year reported is just the nearest one outside the range, 0 here and kLastYear + 1
      // below, however far away the day is.
      if (dayNumber < solar_hijri_detail::kYearStarts[1 - SolarHijri::kFirstYear]) throw yearOutsideRange(system, 0);
      if (dayNumber > SolarHijri::lastDayNumber()) throw yearOutsideRange(system, SolarHijri::kLastYear + 1);
      const auto f = SolarHijri::fromDayNumber(dayNumber);
      return {CalendarDate(system, f.year, f.month, f.day), false};
    }
    case CalendarSystem::hijri: break;
  }

  // The tabular date is just a first guess, since official starts and shifts can put the day in a
  // neighbouring month.
  const auto tabular = TabularHijri::fromDayNumber(dayNumber);
  // Month 9 of 1446 gives 17352 + 9 - 13 = 17348. The way back is 17348 / 12 + 1 = 1446 and 17348
  // mod 12 + 1 = 9.
  const std::int64_t first = tabular.year * 12 + tabular.month - 13;
  for (int step = 0; step <= 12; ++step) {
    // Walks outwards from the guess: 0, -1, +1, -2, +2 and so on up to -6 and +6, so the likeliest
    // months are tried first.
    const std::int64_t index = first + (step % 2 == 1 ? -(step + 1) / 2 : step / 2);
    const std::int64_t year = civil::floorDiv(index, 12) + 1;
    // Near either end of the range the walk can leave the supported years; those indexes are
    // skipped before lunarMonth is asked for them.
    if (year < 1 || year > 9664) continue;
    const LunarMonth month = lunarMonth(index);
    const std::int64_t d = dayNumber - month.start + 1;
    if (d >= 1 && d <= month.days) {
      const int dayOfMonth = static_cast<int>(d);
      return {CalendarDate(system, static_cast<int>(year), static_cast<int>(civil::floorMod(index, 12)) + 1,
                           dayOfMonth),
              month.dayEstimated(dayOfMonth)};
    }
  }
  // The range is judged by effective starts, which may differ from the tabular ones. A day before
  // the first start can still have tabular year 1, so the reported year is capped at 0; likewise
  // the upper error reports at least 9665.
  if (dayNumber < hijriMonthStartDayNumber(0)) throw yearOutsideRange(system, std::min<std::int64_t>(tabular.year, 0));
  if (dayNumber >= hijriMonthStartDayNumber(kLastMonthIndex)) {
    throw yearOutsideRange(system, std::max<std::int64_t>(tabular.year, 9665));
  }
  // Reached when the day lies between the first and last effective starts but none of the months
  // tried contains it.
  throw CalendarStateError("No Hijri month found for " + IsoDates::format(day) +
                           "; the Hijri table may be inconsistent.");
}

// CalendarDate accepts years up to 9999 in any calendar, so a Persian year 3500 can be constructed
// and is refused here. Its constructor also guarantees a day of at least 1 and a month of 1..12,
// which is why just the upper day limit is tested below.
IsoDateResult CalendarConverter::toIsoDate(const CalendarDate& date) const {
  checkYear(date.system(), date.year());
  const auto invalid = [&date] { return CalendarArgumentError("date", "Invalid date " + date.toString()); };
  switch (date.system()) {
    case CalendarSystem::gregorian:
      if (date.day() > civil::gregorianMonthLength(date.year(), date.month())) throw invalid();
      return {IsoDates::of(date.year(), date.month(), date.day()), false};
    case CalendarSystem::persian:
      if (date.day() > SolarHijri::monthLength(date.year(), date.month())) throw invalid();
      return {IsoDates::fromDayNumber(SolarHijri::toDayNumber(date.year(), date.month(), date.day())), false};
    case CalendarSystem::hijri: break;
  }
  const LunarMonth month = lunarMonth(hijriMonthIndex(date.year(), date.month()));
  if (date.day() > month.days) throw invalid();
  // Day 1 is the start itself, hence the - 1.
  return {IsoDates::fromDayNumber(month.start + date.day() - 1), month.dayEstimated(date.day())};
}

ConvertedDate CalendarConverter::convert(const CalendarDate& date, CalendarSystem target) const {
  const auto iso = toIsoDate(date);
  auto converted = fromIsoDate(iso.date, target);
  // A Gregorian or Persian target comes back as not estimated, so without this a doubtful lunar
  // source date would look certain.
  converted.estimated = converted.estimated || iso.estimated;
  return converted;
}

MonthLength CalendarConverter::monthLength(CalendarSystem system, int year, int month) const {
  checkYear(system, year);
  // The month arrives as a plain int and the Gregorian length is read from an array at month - 1,
  // so it has to be checked first.
  if (month < 1 || month > 12) throw outOfRange("month", month, 1, 12);
  switch (system) {
    case CalendarSystem::gregorian: return {civil::gregorianMonthLength(year, month), false};
    case CalendarSystem::persian: return {SolarHijri::monthLength(year, month), false};
    case CalendarSystem::hijri: break;
  }
  const LunarMonth lunar = lunarMonth(hijriMonthIndex(year, month));
  return {lunar.days, lunar.lengthEstimated};
}

bool CalendarConverter::isValid(const CalendarDate& date) const {
  // Tested here because monthLength throws for such a year, while this method answers false.
  if (date.year() < firstSupportedYear(date.system()) || date.year() > lastSupportedYear(date.system())) return false;
  return date.day() <= monthLength(date.system(), date.year(), date.month()).days;
}

}  // namespace orvanta
