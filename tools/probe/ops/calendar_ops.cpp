// Calendar conversion and recurrence expansion, for comparisons against
// independent references.
#include "probe_registry.h"

#include <string>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/calendar_errors.h"
#include "core/calendar/iso_dates.h"
#include "core/recurrence/recurrence_engine.h"

namespace {

using orvanta::CalendarConverter;
using orvanta::CalendarSystem;
using orvanta::IsoDates;
using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

CalendarSystem systemOf(const Json& request) {
  const Json& name = requireField(request, "system");
  if (!name.is_string()) throw ProbeError("\"system\" must be a calendar name");
  auto system = orvanta::calendarSystemFromName(name.get<std::string>());
  if (!system) throw ProbeError("unknown calendar: " + name.get<std::string>());
  return *system;
}

int intOf(const Json& request, const char* key) {
  const Json& value = requireField(request, key);
  if (!value.is_number_integer()) throw ProbeError(std::string("\"") + key + "\" must be an integer");
  const auto n = value.get<long long>();
  // The range is tested on the wide value, so 3000000000 is reported and not cut down by the cast;
  // the limits of a billion fit a 32-bit int.
  if (n < -1'000'000'000 || n > 1'000'000'000) throw ProbeError(std::string("\"") + key + "\" is out of range");
  return static_cast<int>(n);
}

orvanta::IsoDay isoOf(const Json& request, const char* key) {
  const Json& value = requireField(request, key);
  if (!value.is_string()) throw ProbeError(std::string("\"") + key + "\" must be a yyyy-MM-dd text");
  auto day = IsoDates::tryParse(value.get<std::string>());
  if (!day) throw ProbeError(std::string("\"") + key + "\" is not a day: " + value.get<std::string>());
  return *day;
}

// The official table; a request's "offsets" list corrects it the way the
// occasions feed does. Converters are kept per offsets text so that a run of
// requests reuses the built month shifts.
const CalendarConverter& converterOf(const Json& request) {
  static const CalendarConverter plain;
  auto offsets = request.find("offsets");
  if (offsets == request.end() || offsets->is_null()) return plain;
  // One corrected converter is kept, the latest. lastKey starts empty and a JSON dump never is, so
  // the first request with offsets builds one; requests that alternate between two offsets lists
  // rebuild it each time.
  static std::string lastKey;
  static CalendarConverter last;
  const std::string key = offsets->dump();
  if (key != lastKey) {
    last = CalendarConverter(orvanta::HijriMonthTable::iranOfficial(), 0,
                             orvanta::HijriMonthOffsets::fromJson(*offsets));
    // The key is stored only after the converter is built: if fromJson throws, the old key still
    // matches the old converter.
    lastKey = key;
  }
  // The reference is to the shared static, which a later call with other offsets overwrites, so
  // callers use it within one request.
  return last;
}

Json fromIso(const Json& request) {
  const auto converted = converterOf(request).fromIsoDate(isoOf(request, "iso"), systemOf(request));
  return Json{{"year", converted.date.year()},
              {"month", converted.date.month()},
              {"day", converted.date.day()},
              {"estimated", converted.estimated}};
}

// intOf checks only the type and a wide range; whether the fields make a real day is left to
// CalendarDate and the converter. A standard exception from them becomes an error answer in main's
// answer().
Json toIso(const Json& request) {
  const orvanta::CalendarDate date(systemOf(request), intOf(request, "year"), intOf(request, "month"),
                                   intOf(request, "day"));
  const auto result = converterOf(request).toIsoDate(date);
  return Json{{"iso", IsoDates::format(result.date)}, {"estimated", result.estimated}};
}

Json monthLength(const Json& request) {
  const auto length =
      converterOf(request).monthLength(systemOf(request), intOf(request, "year"), intOf(request, "month"));
  return Json{{"days", length.days}, {"estimated", length.estimated}};
}

// The rule's occurrences from "from" up to "to" (inclusive), at most "limit".
Json expand(const Json& request) {
  const auto rule = orvanta::RecurrenceRule::fromJson(requireField(request, "rule"));
  const auto from = isoOf(request, "from");
  const auto to = isoOf(request, "to");
  const int limit = intOf(request, "limit");
  Json days = Json::array();
  // Goes through converterOf like the calendar ops, so a request's offsets list applies to the
  // rule's days too.
  for (const auto& occurrence : orvanta::RecurrenceEngine::occurrences(rule, converterOf(request), from, limit)) {
    // The break relies on occurrences coming in date order. The limit is applied before "to" cuts
    // the list: with occurrences on five successive days from 2025-01-01, limit 5 and "to"
    // 2025-01-03, three days are returned.
    if (occurrence.isoDay > to) break;
    days.push_back(IsoDates::format(occurrence.isoDay));
  }
  return days;
}

const orvanta::probe::ProbeRegistrar fromIsoReg("calendar.fromIso", &fromIso);
const orvanta::probe::ProbeRegistrar toIsoReg("calendar.toIso", &toIso);
const orvanta::probe::ProbeRegistrar monthLengthReg("calendar.monthLength", &monthLength);
const orvanta::probe::ProbeRegistrar expandReg("recurrence.expand", &expand);

}  // namespace
