// Prayer-time ops: one day's times and the per-time minute rounding.
#include <chrono>
#include <cstdio>
#include <string>
#include <nlohmann/json.hpp>

#include "core/prayer/instant.h"
#include "core/prayer/prayer_times_engine.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// Computes one day's prayer times and rounds a single instant by the rule of a named time. Both
// ops use the application's time names and ISO-8601 instants, so a value returned by the first can
// be passed to the second. Bad names, dates and numbers are reported as ProbeError before the
// engine is called.
orvanta::PrayerTime timeField(const Json& request, const char* name) {
  const Json& value = requireField(request, name);
  if (!value.is_string()) throw ProbeError(std::string(name) + " must be a time name");
  const auto time = orvanta::prayerTimeFromName(value.get<std::string>());
  if (!time) throw ProbeError("unknown prayer time: " + value.get<std::string>());
  return *time;
}

double numberField(const Json& request, const char* name) {
  const Json& value = requireField(request, name);
  if (!value.is_number()) throw ProbeError(std::string(name) + " must be a number");
  return value.get<double>();
}

Json compute(const Json& request) {
  const Json& dateValue = requireField(request, "date");
  if (!dateValue.is_string()) throw ProbeError("date must be YYYY-MM-DD");
  const std::string text = dateValue.get<std::string>();
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The extra %c catches trailing text: 2024-03-05 converts three fields, 2024-03-05x four and
  // 2024-03 only two, so just the first passes. The calendar check then rejects days that do not
  // exist, such as 2023-02-29.
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 ||
      !std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))}.ok()) {
    throw ProbeError("date must be YYYY-MM-DD");
  }
  const double lat = numberField(request, "lat");
  const double lon = numberField(request, "lon");
  const orvanta::PrayerMethod& method =
      orvanta::PrayerMethod::byId(request.value("method", std::string("tehran")));
  // This rule applies when the request names none; an unknown name is an error, not a fallback to
  // it.
  auto asr = orvanta::AsrVirtueMethod::shadowTwoSevenths;
  if (request.contains("asr")) {
    const auto parsed = orvanta::asrVirtueMethodFromName(request.at("asr").get<std::string>());
    if (!parsed) throw ProbeError("unknown asr rule");
    asr = *parsed;
  }
  orvanta::PrayerAdjustments adjustments;
  if (request.contains("adjustments")) {
    for (const auto& [key, minutes] : request.at("adjustments").items()) {
      const auto time = orvanta::prayerTimeFromName(key);
      // Minutes must be whole: 2 is accepted and 2.5 refused. One bad entry rejects the request.
      if (!time || !minutes.is_number_integer()) throw ProbeError("bad adjustment: " + key);
      adjustments[*time] = minutes.get<int>();
    }
  }
  const int shift = request.value("shift", 0);
  const bool ramadan = request.value("ramadan", false);
  const auto day = orvanta::PrayerTimesEngine::compute(y, m, d, lat, lon, method, asr, adjustments, shift, ramadan);
  Json result = Json::object();
  // Every listed time gets a key, with null where the engine gave no instant, so callers can tell
  // that from a missing name.
  for (orvanta::PrayerTime time : orvanta::kAllPrayerTimes) {
    const auto& instant = day[time];
    result[std::string(orvanta::prayerTimeName(time))] =
        instant ? Json(orvanta::formatInstant(*instant)) : Json(nullptr);
  }
  return result;
}

Json round(const Json& request) {
  const orvanta::PrayerTime time = timeField(request, "time");
  const Json& value = requireField(request, "instant");
  // A value that is not a string and a string that does not parse both end as nullopt, so one
  // check covers them.
  const auto instant = value.is_string() ? orvanta::parseInstant(value.get<std::string>()) : std::nullopt;
  if (!instant) throw ProbeError("instant must be an ISO-8601 date-time");
  return orvanta::formatInstant(orvanta::PrayerTimesEngine::roundToMinute(*instant, time));
}

const orvanta::probe::ProbeRegistrar computeReg("prayer.compute", &compute);
const orvanta::probe::ProbeRegistrar roundReg("prayer.round", &round);

}  // namespace
