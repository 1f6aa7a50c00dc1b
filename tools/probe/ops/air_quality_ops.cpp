// {"op": "aqi.band", "index": n} → the band's name ("good" … "hazardous").
// {"op": "aqi.weeks", "days": [{"period": "2024-03-16", "average": 40, "samples": 10}, …]}
//   → [{"period": "2024-03-16", "average": …, "samples": …, "start": [y, m, d], "end": [y, m, d]}, …]
//   with the week's first and last day in the solar hijri calendar.
// {"op": "forecast.color", "celsius": t} → "0xFF3D8BD9".
// {"op": "airmap.camera", "points": [[lat, lon], …], "width": w, "height": h}
//   → {"center": [lat, lon], "zoom": z, "markers": [[x, y], …]}: the stand-in
//   station map's camera for the distinct points and where each point shows.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/calendar/iso_dates.h"
#include "core/calendar/solar_hijri.h"
#include "features/weather/domain/air_quality_history.h"
#include "features/weather/domain/air_station_rules.h"
#include "features/weather/domain/aqi_band.h"
#include "features/weather/domain/forecast_colors.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
namespace w = orvanta::weather;

// Gives [year, month, day], or JSON null for a day number outside the first and last that
// SolarHijri covers; those two days themselves still convert.
Json solarHijri(orvanta::IsoDay day) {
  const std::int64_t number = orvanta::IsoDates::dayNumber(day);
  if (number < orvanta::SolarHijri::firstDayNumber() || number > orvanta::SolarHijri::lastDayNumber()) return nullptr;
  const auto fields = orvanta::SolarHijri::fromDayNumber(number);
  return Json::array({fields.year, fields.month, fields.day});
}

Json aqiBand(const Json& request) {
  const Json& index = requireField(request, "index");
  // A number written as 40.0 is a float to the JSON library and is refused here, while 40 passes.
  if (!index.is_number_integer()) throw ProbeError("\"index\" must be an integer");
  return std::string(w::aqiBandName(w::aqiBandForIndex(index.get<std::int64_t>())));
}

Json aqiWeeks(const Json& request) {
  const Json& days = requireField(request, "days");
  if (!days.is_array()) throw ProbeError("\"days\" must be a list");
  std::vector<w::StatisticsBucket> buckets;
  for (const Json& day : days) {
    // value() falls back to null for an absent field, so absent and wrongly typed fields fail the
    // same test. The is_object check has to come first because value() throws its own type error
    // on anything that is not an object.
    if (!day.is_object() || !day.value("period", Json()).is_string() || !day.value("average", Json()).is_number() ||
        !day.value("samples", Json()).is_number_integer()) {
      throw ProbeError("every day needs \"period\" (text), \"average\" (number) and \"samples\" (integer)");
    }
    buckets.push_back({day["average"].get<double>(), day["period"].get<std::string>(),
                       day["samples"].get<std::int64_t>()});
  }
  Json weeks = Json::array();
  for (const w::StatisticsBucket& week : w::weeksFromDays(buckets)) {
    // A week's period is read back as its first day, and six days on is its last: 2024-03-16 gives
    // 2024-03-22.
    const orvanta::IsoDay start = *w::isoDayOfPeriod(week.period);
    weeks.push_back({{"period", week.period},
                     {"average", week.average},
                     {"samples", week.samples},
                     {"start", solarHijri(start)},
                     {"end", solarHijri(orvanta::IsoDates::addDays(start, 6))}});
  }
  return weeks;
}

Json forecastColor(const Json& request) {
  const Json& celsius = requireField(request, "celsius");
  if (!celsius.is_number()) throw ProbeError("\"celsius\" must be a number");
  // Ten characters and the terminator fit in 16; %08X below pads to eight digits so that leading
  // zeros are kept.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(w::forecastColorForTemperature(celsius.get<double>())));
  return std::string(text);
}

// Fits the camera to the points, then projects every point through it, both for the same width and
// height.
Json airMapCamera(const Json& request) {
  const Json& points = requireField(request, "points");
  const Json& width = requireField(request, "width");
  const Json& height = requireField(request, "height");
  if (!points.is_array() || !width.is_number() || !height.is_number()) {
    throw ProbeError("\"points\" must be a list and the size numbers");
  }
  std::vector<orvanta::GeoPoint> all;
  for (const Json& p : points) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      throw ProbeError("every point is [latitude, longitude]");
    }
    all.push_back({p[0].get<double>(), p[1].get<double>()});
  }
  // These locals share a name with the namespace alias w, yet w:: below still means the namespace,
  // since lookup before :: ignores variables.
  const double w = width.get<double>();
  const double h = height.get<double>();
  // The camera is fitted to the distinct positions, but the markers come from the full list, so
  // two equal points give two markers and marker i belongs to point i.
  const auto camera = w::stationMapCamera(w::distinctPositions(all), w, h);
  Json markers = Json::array();
  for (const auto& p : all) {
    const auto at = w::stationMapScreenPoint(camera, p, w, h);
    markers.push_back(Json::array({at.x, at.y}));
  }
  // A braced list whose items are all pairs starting with a text becomes a JSON object, not an
  // array.
  return {{"center", Json::array({camera.center.latitude, camera.center.longitude})},
          {"zoom", camera.zoom},
          {"markers", std::move(markers)}};
}

// main finds a handler by its op name, so a new function here also needs a registrar object like
// these.
const orvanta::probe::ProbeRegistrar cameraReg("airmap.camera", &airMapCamera);
const orvanta::probe::ProbeRegistrar bandReg("aqi.band", &aqiBand);
const orvanta::probe::ProbeRegistrar weeksReg("aqi.weeks", &aqiWeeks);
const orvanta::probe::ProbeRegistrar colorReg("forecast.color", &forecastColor);

}  // namespace
