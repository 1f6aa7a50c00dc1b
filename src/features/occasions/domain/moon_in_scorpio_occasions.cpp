/*
 * Turns the computed Scorpio boundaries into occasions, one list per solar year, built on first
 * request and then kept. byId undoes the id arithmetic to find the year and searches its list,
 * while inVisibleYears maps a range of days to solar years and walks theirs. The title prefixes
 * have two uses: they begin the computed titles, and the checks at the end recognise Scorpio
 * occasions by them, so an edit to one affects both.
 */
#include "features/occasions/domain/moon_in_scorpio_occasions.h"

#include <array>
#include <mutex>

#include "core/astronomy/moon_in_scorpio.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/calendar/solar_hijri.h"

namespace orvanta {

namespace {

constexpr std::string_view kEntersEn = "Moon enters Scorpio";
constexpr std::string_view kLeavesEn = "Moon leaves Scorpio";
constexpr std::string_view kEntersFa = "ورود قمر به برج عقرب";
constexpr std::string_view kLeavesFa = "خروج قمر از برج عقرب";
constexpr long long kScorpioSortOrder = 900;

bool startsWith(const std::optional<std::string>& text, std::string_view prefix) {
  return text && text->starts_with(prefix);
}

// The year is set, so the occasion belongs to that one solar year and does not recur. The clock
// time is written in each language's own digits; the English title keeps it as it came.
OccasionRef boundaryOccasion(const astronomy::ScorpioBoundary& boundary, long long id) {
  const std::string clock = boundary.clock();
  Occasion o;
  o.id = id;
  o.calendar = CalendarSystem::persian;
  o.year = boundary.date.year();
  o.month = boundary.date.month();
  o.day = boundary.date.day();
  o.sortOrder = kScorpioSortOrder;
  const std::string clockFa = CalendarDigits::apply(CalendarSystem::persian, clock);
  const std::string clockAr = CalendarDigits::apply(CalendarSystem::hijri, clock);
  if (boundary.entering) {
    o.titleFa = std::string(kEntersFa) + " ساعت " + clockFa;
    o.titleAr = "دخول القمر برج العقرب الساعة " + clockAr;
    o.titleEn = std::string(kEntersEn) + " at " + clock;
  } else {
    o.titleFa = std::string(kLeavesFa) + " ساعت " + clockFa;
    o.titleAr = "خروج القمر من برج العقرب الساعة " + clockAr;
    o.titleEn = std::string(kLeavesEn) + " at " + clock;
  }
  return makeOccasion(std::move(o));
}

// The window is wider than the solar year on both sides: for 1380 it runs from 15 March 2001 to 25
// March 2002. Enter and leave are tested separately because a period can straddle the New Year and
// belong to two lists.
OccasionList buildYear(int year) {
  using namespace std::chrono;
  const auto from = Instant(sys_days(IsoDates::of(year + kSolarYearOffset, 3, 15)));
  const auto to = Instant(sys_days(IsoDates::of(year + kSolarYearOffset + 1, 3, 25)));
  // For 1380 this is 1380 × 64 + 911680 = 1000000, for 1381 it is 1000064. The list's size is the
  // offset, so the third boundary kept in 1380 gets 1000002. Keeping other boundaries would shift
  // the ids after them, and reminders are looked up by id.
  const long long base = year * MoonInScorpioOccasions::kIdsPerYear + 911680;
  OccasionList out;
  for (const auto& period : astronomy::MoonInScorpio::periods(from, to)) {
    if (period.enter.date.year() == year) out.push_back(boundaryOccasion(period.enter, base + static_cast<long long>(out.size())));
    if (period.leave.date.year() == year) out.push_back(boundaryOccasion(period.leave, base + static_cast<long long>(out.size())));
  }
  return out;
}

int solarYearOf(IsoDay day) { return SolarHijri::fromDayNumber(IsoDates::dayNumber(day)).year; }

}  // namespace

const OccasionList& MoonInScorpioOccasions::forYear(int year) {
  static const OccasionList empty;
  if (year < kFirstYear || year > kLastYear) return empty;
  // One slot per year, each computed once; the lists are never changed or
  // freed, so references stay valid for the whole run.
  static std::array<std::once_flag, kLastYear - kFirstYear + 1> once;
  static std::array<OccasionList, kLastYear - kFirstYear + 1> years;
  const int slot = year - kFirstYear;
  // Concurrent callers for the same year wait for one computation. If it throws, the flag stays
  // unset and the next call tries again.
  std::call_once(once[slot], [&] { years[slot] = buildYear(year); });
  return years[slot];
}

OccasionRef MoonInScorpioOccasions::byId(long long id) {
  if (id < kFirstId) return nullptr;
  // Id 1000130 gives 130 / 64 = 2, hence 1382. The upper bound is checked before the cast to int,
  // so a huge id cannot narrow into a valid year. An id in a year's unused remainder ends as null.
  const long long year = (id - kFirstId) / kIdsPerYear + kFirstYear;
  if (year > kLastYear) return nullptr;
  for (const auto& o : forYear(static_cast<int>(year))) {
    if (o->id == id) return o;
  }
  return nullptr;
}

std::optional<std::pair<int, int>> MoonInScorpioOccasions::visibleYears(IsoDay from, IsoDay to) {
  const auto fromYear = IsoDates::fields(from).year;
  const auto toYear = IsoDates::fields(to).year;
  // These are Gregorian years, so the result can reach one year past the table: January 2001 lies
  // in 1379, for which forYear gives an empty list. A range ending in that month but starting
  // earlier than 2001 gives first 1380 and last 1379, and the visiting loop does not run.
  if (!(toYear > 2000 && fromYear < 2073)) return std::nullopt;
  const int first = fromYear > 2000 ? solarYearOf(from) : kFirstYear;
  const int last = toYear < 2073 ? solarYearOf(to) : kLastYear;
  return std::make_pair(first, last);
}

void MoonInScorpioOccasions::inVisibleYears(IsoDay from, IsoDay to,
                                            const std::function<void(const OccasionRef&)>& visit) {
  const auto years = visibleYears(from, to);
  if (!years) return;
  for (int y = years->first; y <= years->second; ++y) {
    for (const auto& o : forYear(y)) visit(o);
  }
}

bool MoonInScorpioOccasions::isServerCopy(const Occasion& o) {
  return startsWith(o.titleEn, kEntersEn) || startsWith(o.titleEn, kLeavesEn);
}

// The Arabic title is not looked at.
bool MoonInScorpioOccasions::isScorpioOccasion(const Occasion& o) {
  return o.titleFa.starts_with(kEntersFa) || o.titleFa.starts_with(kLeavesFa) || isServerCopy(o);
}

std::optional<std::string> MoonInScorpioOccasions::visibleDescription(const Occasion& o) {
  if (isScorpioOccasion(o)) return std::nullopt;
  return o.description;
}

}  // namespace orvanta
