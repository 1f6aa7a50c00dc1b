/*
 * Finds the occasions of a day by converting that day into each calendar and comparing month, day
 * and, where given, year. The generated New Year entry joins the result before sorting. The day
 * view builds on the same search: it repeats it for earlier days to find holidays that still run.
 * New Year entries sit in a cache shared by all callers and guarded by a mutex.
 */
#include "features/occasions/domain/occasion_matcher.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include "core/astronomy/march_equinox.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/prayer/zoned_times.h"

namespace orvanta {

namespace {

constexpr long long kNewYearIdBase = 2000000;

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

OccasionRef buildNewYear(int year) {
  const auto equinox = astronomy::MarchEquinox::approximateUtc(year);
  if (!equinox) return nullptr;
  const ZonedDateTime local = ZonedTimes::localDateTime(Instant(*equinox), "Asia/Tehran");
  const std::string time = twoDigits(local.hour) + ":" + twoDigits(local.minute) + ":" + twoDigits(local.second);
  const std::string solarYear = std::to_string(year - kSolarYearOffset);
  Occasion o;
  // Generated ids are negative and differ by year: 2024 gives -2002024. The preference parser
  // accepts negative ids in its four-part form, so such an entry can be followed too.
  o.id = -(kNewYearIdBase + year);
  o.calendar = CalendarSystem::gregorian;
  // The date is taken from Tehran local time, not UTC, because an equinox late in the UTC day
  // already belongs to the next day in Tehran.
  o.year = local.year;
  o.month = local.month;
  o.day = local.day;
  o.isBold = true;
  o.titleFa = CalendarDigits::apply(CalendarSystem::persian,
                                    "لحظهٔ تحویل سال " + solarYear + "، حدود " + time + " به وقت تهران");
  o.titleAr = CalendarDigits::apply(CalendarSystem::hijri,
                                    "لحظة حلول السنة الشمسية " + solarYear + "، نحو " + time + " بتوقيت طهران");
  o.titleEn = "Persian New Year " + solarYear + " at approximately " + time + " Tehran time";
  return makeOccasion(std::move(o));
}

// One entry per Gregorian year asked for, an absent result included; the
// value depends only on the year, so it never goes stale.
OccasionRef cachedNewYear(int year) {
  static std::mutex mutex;
  static std::map<int, OccasionRef> cache;
  // The lock is held while a missing year is built, so threads asking for the same year compute it
  // once and share one object.
  std::lock_guard lock(mutex);
  const auto found = cache.find(year);
  if (found != cache.end()) return found->second;
  return cache.emplace(year, buildNewYear(year)).first->second;
}

bool lessByCompare(const OccasionRef& a, const OccasionRef& b) { return OccasionMatcher::compare(*a, *b) < 0; }

}  // namespace

int OccasionMatcher::compare(const Occasion& a, const Occasion& b) {
  if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder ? -1 : 1;
  if (a.isHoliday() != b.isHoliday()) return a.isHoliday() ? -1 : 1;
  // The id settles what is left, so 0 means equal ids as well; lists sorted with this order do not
  // depend on input order unless ids repeat.
  if (a.id != b.id) return a.id < b.id ? -1 : 1;
  return 0;
}

OccasionRef OccasionMatcher::newYearOn(IsoDay day) {
  const auto f = IsoDates::fields(day);
  // A cheap test that spares most days the cache lookup. The year bound keeps the solar year at 1
  // or more.
  if (f.month != 3 || f.day < 17 || f.day > 24 || f.year <= kSolarYearOffset) return nullptr;
  auto occasion = cachedNewYear(static_cast<int>(f.year));
  // Eight days pass the window above, but only the one on which the equinox falls in Tehran may
  // return the entry.
  if (!occasion || occasion->month != f.month || occasion->day != f.day) return nullptr;
  return occasion;
}

OccasionList OccasionMatcher::on(IsoDay day, const CalendarConverter& converter, const OccasionList& occasions) {
  OccasionList result;
  if (auto newYear = newYearOn(day)) result.push_back(std::move(newYear));
  if (occasions.empty()) return result;
  std::array<std::optional<CalendarDate>, 3> dates;
  for (CalendarSystem system : kCalendarSystems) {
    // A day outside a calendar's supported years matches nothing there.
    try {
      // The enumerator's value is the array index, so the calendar systems must stay numbered 0 to
      // 2.
      dates[static_cast<int>(system)] = converter.fromIsoDate(day, system).date;
    } catch (const std::exception&) {
    }
  }
  for (const auto& occasion : occasions) {
    const auto& d = dates[static_cast<int>(occasion->calendar)];
    if (!d || d->month() != occasion->month) continue;
    // An occasion without a year recurs every year.
    if (occasion->year && *occasion->year != d->year()) continue;
    bool matches = d->day() == occasion->day;
    // An occasion on day 30 falls on day 29 when the month has 29 days: 29 is the month's length
    // and 29 < 30. In a 30-day month day 29 fails the length test and day 30 matches directly. The
    // length is looked up only when this fallback could apply.
    if (!matches && occasion->useLastDayIfMissing && d->day() < occasion->day) {
      const int length = converter.monthLength(d->system(), d->year(), d->month()).days;
      matches = d->day() == length && length < occasion->day;
    }
    if (matches) result.push_back(occasion);
  }
  std::stable_sort(result.begin(), result.end(), lessByCompare);
  return result;
}

DayOccasions OccasionMatcher::day(IsoDay day, const CalendarConverter& converter, const OccasionList& occasions) {
  DayOccasions out;
  out.occasions = on(day, converter, occasions);
  int longest = 1;
  for (const auto& o : occasions) longest = std::max(longest, o->holidayDays);
  // With a longest holiday of 3 days, the two days before are searched. One that began two days
  // ago has i = 2, passes 3 > 2 and is listed as being on its day 3. When no holiday exceeds one
  // day, the loop does not run.
  for (int i = 1; i < longest; ++i) {
    for (auto& earlier : on(IsoDates::addDays(day, -i), converter, occasions)) {
      if (earlier->holidayDays > i) out.continuing.push_back({std::move(earlier), i + 1});
    }
  }
  std::stable_sort(out.continuing.begin(), out.continuing.end(),
                   [](const auto& a, const auto& b) { return compare(*a.occasion, *b.occasion) < 0; });
  return out;
}

}  // namespace orvanta
