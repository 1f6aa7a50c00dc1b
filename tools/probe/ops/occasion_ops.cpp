// Astronomy, occasion matching, search normalisation and the months that can be shown, for
// comparisons against independent references.
#include "probe_registry.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/astronomy/march_equinox.h"
#include "core/astronomy/moon_in_scorpio.h"
#include "core/calendar/calendar_converter.h"
#include "core/prayer/instant.h"
#include "core/time/time_zones.h"
#include "features/calendar/domain/month_bounds.h"
#include "features/occasions/data/feed_json.h"
#include "features/occasions/application/occasion_details_facts.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/occasions/domain/search_normalization.h"

namespace {

using orvanta::CalendarConverter;
using orvanta::CalendarSystem;
using orvanta::Instant;
using orvanta::IsoDates;
using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// Answers requests about equinoxes, the Moon's periods in Scorpio, occasions on a day, search text
// and month limits. Each op checks its fields, throws ProbeError for malformed ones, calls the
// application's own code and turns the result into JSON. The ops that work with instants or match
// occasions load the time zones before anything else is computed. Ops that depend on Hijri month
// offsets get their converter from one shared helper, which keeps the last one built between
// requests.
Instant instantOf(const Json& request, const char* key) {
  const Json& value = requireField(request, key);
  if (!value.is_string()) throw ProbeError(std::string("\"") + key + "\" must be an ISO-8601 text");
  auto instant = orvanta::parseInstant(value.get<std::string>());
  if (!instant) throw ProbeError(std::string("\"") + key + "\" is not an instant: " + value.get<std::string>());
  return *instant;
}

// Pads with zeros, so 2024, 3, 5 becomes 2024-03-05. A four-digit year needs 11 bytes with the
// terminator; snprintf cuts longer text to fit the buffer.
std::string dateText(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

Json boundaryJson(const orvanta::astronomy::ScorpioBoundary& b) {
  // floor rounds towards the past, so a local time one hour before 1970 falls on 1969-12-31, where
  // truncation would give 1970-01-01. Rewrapping the day count as sys_days only splits it into
  // year, month and day; no zone shift is applied.
  const auto day = std::chrono::floor<std::chrono::days>(b.local);
  const std::chrono::year_month_day ymd{std::chrono::sys_days(day.time_since_epoch())};
  return Json{{"instant", orvanta::feed_json::formatInstant(b.instant)},
              {"local", dateText(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))) + "T" + b.clock()},
              {"date", dateText(b.date.year(), b.date.month(), b.date.day())}};
}

Json equinoxOp(const Json& request) {
  const Json& year = requireField(request, "year");
  if (!year.is_number_integer()) throw ProbeError("\"year\" must be an integer");
  const auto y = year.get<long long>();
  // The range is checked on the wide integer, before the casts to int below. A year outside it is
  // answered with null, not an error, just like a year for which no equinox is returned.
  if (y < -1'000'000 || y > 1'000'000) return nullptr;
  orvanta::TimeZones::load();
  const auto instant = orvanta::astronomy::MarchEquinox::approximateUtc(static_cast<int>(y));
  if (!instant) return nullptr;
  // The day number is dereferenced without a check, which relies on every year that has an
  // approximateUtc result also having a julianEphemerisDay.
  return Json{{"instant", orvanta::feed_json::formatInstant(Instant(*instant))},
              {"jde", *orvanta::astronomy::MarchEquinox::julianEphemerisDay(static_cast<int>(y))}};
}

Json scorpioOp(const Json& request) {
  orvanta::TimeZones::load();
  const Instant from = instantOf(request, "from");
  const Instant to = instantOf(request, "to");
  // Limits the work one request can ask for. Exactly 4000 days, nearly eleven years, is still
  // accepted.
  if (to - from > std::chrono::days(4000)) throw ProbeError("the window is longer than about ten years");
  Json periods = Json::array();
  for (const auto& p : orvanta::astronomy::MoonInScorpio::periods(from, to)) {
    periods.push_back(Json{{"enter", boundaryJson(p.enter)}, {"leave", boundaryJson(p.leave)}});
  }
  return periods;
}

// Returns a reference to a function-local static. A later call with different offsets overwrites
// the cached converter, so finish using the result before asking for another.
const CalendarConverter& converterOf(const Json& request) {
  static const CalendarConverter plain;
  auto offsets = request.find("offsets");
  // Missing and null offsets both select the default converter. An empty object is neither, so it
  // goes through the cache below.
  if (offsets == request.end() || offsets->is_null()) return plain;
  static std::string lastKey;
  static CalendarConverter last;
  const std::string key = offsets->dump();
  // The serialised offsets act as the cache key, so repeated requests with the same offsets reuse
  // the converter. The key is stored only after the converter is built: if fromJson throws, the
  // old pair stays consistent and the next request tries again.
  if (key != lastKey) {
    last = CalendarConverter(orvanta::HijriMonthTable::iranOfficial(), 0, orvanta::HijriMonthOffsets::fromJson(*offsets));
    lastKey = key;
  }
  return last;
}

Json occasionsDayOp(const Json& request) {
  orvanta::TimeZones::load();
  const Json& dayText = requireField(request, "day");
  if (!dayText.is_string()) throw ProbeError("\"day\" must be a yyyy-MM-dd text");
  const auto day = IsoDates::tryParse(dayText.get<std::string>());
  if (!day) throw ProbeError("\"day\" is not a day");
  const Json& items = requireField(request, "occasions");
  if (!items.is_array()) throw ProbeError("\"occasions\" must be an array of feed items");
  orvanta::OccasionList occasions;
  // One invalid item rejects the whole request, so a result never silently leaves out part of the
  // input.
  for (const auto& item : items) {
    auto occasion = orvanta::Occasion::tryFromJson(item);
    if (!occasion) throw ProbeError("an occasion item is invalid: " + item.dump());
    occasions.push_back(orvanta::makeOccasion(std::move(*occasion)));
  }
  const auto result = orvanta::OccasionMatcher::day(*day, converterOf(request), occasions);
  Json ids = Json::array();
  for (const auto& o : result.occasions) ids.push_back(o->id);
  Json continuing = Json::array();
  // Continuing occasions are listed apart from the day's own, as pairs of id and day number.
  for (const auto& c : result.continuing) continuing.push_back(Json::array({c.occasion->id, c.dayNumber}));
  return Json{{"occasions", ids}, {"continuing", continuing}, {"holiday", result.isHoliday()}};
}

Json monthBoundsOp(const Json& request) {
  const Json& name = requireField(request, "system");
  if (!name.is_string()) throw ProbeError("\"system\" must be a calendar name");
  const auto system = orvanta::calendarSystemFromName(name.get<std::string>());
  if (!system) throw ProbeError("unknown calendar: " + name.get<std::string>());
  // The bounds are computed with the request's converter, so the optional offsets are taken into
  // account here too.
  const auto bounds = orvanta::MonthBounds::of(converterOf(request), *system);
  return Json{{"first", {{"year", bounds.first.year}, {"month", bounds.first.month}}},
              {"last", {{"year", bounds.last.year}, {"month", bounds.last.month}}}};
}

Json normalizeOp(const Json& request) {
  const Json& text = requireField(request, "text");
  if (!text.is_string()) throw ProbeError("\"text\" must be a text");
  return Json{{"text", orvanta::normalizeSearch(text.get<std::string>())}};
}

// The details sheet of every occasion on a day (the feed's, the computed New
// Year and, with "scorpio", the Moon-in-Scorpio ones) and the calendar file
// it shares, stamped with "now".
Json occasionDetailsOp(const Json& request) {
  orvanta::TimeZones::load();
  const Json& dayText = requireField(request, "day");
  if (!dayText.is_string()) throw ProbeError("\"day\" must be a yyyy-MM-dd text");
  const auto day = IsoDates::tryParse(dayText.get<std::string>());
  if (!day) throw ProbeError("\"day\" is not a day");
  const auto language = orvanta::tryParseAppLanguage(request.value("language", std::string("fa")));
  if (!language) throw ProbeError("\"language\" must be fa, ar or en");
  orvanta::OccasionList occasions;
  // Unlike in occasionsDayOp, the list may be absent, which lets a request ask for computed
  // occasions alone.
  if (auto items = request.find("occasions"); items != request.end()) {
    if (!items->is_array()) throw ProbeError("\"occasions\" must be an array of feed items");
    for (const auto& item : *items) {
      auto occasion = orvanta::Occasion::tryFromJson(item);
      if (!occasion) throw ProbeError("an occasion item is invalid: " + item.dump());
      occasions.push_back(orvanta::makeOccasion(std::move(*occasion)));
    }
  }
  if (request.value("scorpio", false)) {
    // Passing the same day as both ends asks for the years visible from that day alone. The
    // results are appended after the feed's items and go through the same matching.
    orvanta::MoonInScorpioOccasions::inVisibleYears(*day, *day,
                                                    [&](const orvanta::OccasionRef& o) { occasions.push_back(o); });
  }
  // The caller supplies the time stamped into the calendar files, so the output does not depend on
  // when the probe runs.
  const Instant now = instantOf(request, "now");
  const CalendarConverter& converter = converterOf(request);
  Json out = Json::array();
  // Matching and the facts share one converter, so both apply the same month offsets.
  for (const auto& occasion : orvanta::OccasionMatcher::on(*day, converter, occasions)) {
    const auto facts = orvanta::OccasionDetailsFacts::of(*occasion, *day, converter, *language);
    out.push_back(Json{{"id", occasion->id},
                       {"title", facts.title},
                       {"description", facts.description},
                       {"dateLine", facts.dateLine},
                       {"followable", facts.followable},
                       {"uid", facts.calendarFile.uid},
                       {"ics", facts.calendarFile.ics(now)}});
  }
  return out;
}

const orvanta::probe::ProbeRegistrar equinox("astro.equinox", &equinoxOp);
const orvanta::probe::ProbeRegistrar scorpio("astro.scorpio", &scorpioOp);
const orvanta::probe::ProbeRegistrar occasionsDay("occasions.day", &occasionsDayOp);
const orvanta::probe::ProbeRegistrar details("occasions.details", &occasionDetailsOp);
const orvanta::probe::ProbeRegistrar normalize("occasions.normalize", &normalizeOp);
const orvanta::probe::ProbeRegistrar monthBounds("calendar.monthBounds", &monthBoundsOp);

}  // namespace
