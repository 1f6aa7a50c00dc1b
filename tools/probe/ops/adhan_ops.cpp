// Adhan ops: the native schedule of a place and settings, and the reading of
// a catalogue document.
//   {"op": "adhan.plan", "now": "2025-03-10T12:00:00Z",
//    "place": {"name": "Tehran", "latitude": 35.69, "longitude": 51.42, "timeZone": "Asia/Tehran"},
//    "prayer": {"prayer.enabledTimes": ["maghrib"], …}, "language": "en"}  → {"events": […], "clock": … | null}
//   {"op": "adhan.catalog", "text": "[…]"}  → the merged reciters
//   {"op": "adhan.pathData", "data": "M10 20 30 40"}
//     → {"commands": [["M", 10, 20], ["L", 30, 40]]} in absolute points (C: two
//       control points, then the end; Z: none), or the error "invalid path
//       data" (the path is dropped) or the format error of short data.
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/prayer/instant.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/adhan_catalog.h"
#include "features/prayer/domain/adhan_planner.h"
#include "features/prayer/domain/vector_path.h"
#include "prayer_settings_keys.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

Json plan(const Json& request) {
  const Json& nowValue = requireField(request, "now");
  const auto now = nowValue.is_string() ? orvanta::parseInstant(nowValue.get<std::string>()) : std::nullopt;
  if (!now) throw ProbeError("now must be an ISO-8601 date-time");
  const Json& placeValue = requireField(request, "place");
  if (!placeValue.is_object()) throw ProbeError("place must be an object");
  const orvanta::WeatherLocation place{placeValue.value("name", std::string()), placeValue.value("latitude", 0.0),
                                       placeValue.value("longitude", 0.0),
                                       placeValue.value("timeZone", std::string("Asia/Tehran"))};
  orvanta::PrayerSettings settings = orvanta::probe::prayerSettingsFromKeys(request.value("prayer", Json::object()));
  if (!settings.timeZoneId) settings = settings.withTimeZoneId(place.timeZone);
  const auto language = orvanta::tryParseAppLanguage(request.value("language", std::string("fa")));
  if (!language) throw ProbeError("language must be fa, ar or en");

  // Without a download store every reciter sounds as built in or as the default.
  orvanta::AdhanPlanner::AdhanSounds sounds;
  for (orvanta::PrayerTime time : orvanta::kAllPrayerTimes) {
    if (!orvanta::isObligatory(time)) continue;
    const std::string& id = settings.alertOf(time).muezzinId;
    orvanta::Muezzin reciter;
    reciter.id = orvanta::AdhanCatalog::isBuiltIn(id) ? id : orvanta::AdhanCatalog::kDefaultReciterId;
    sounds[time] = {orvanta::sound_ref::kRaw + reciter.rawResource()};
  }
  const orvanta::CalendarConverter converter(orvanta::HijriMonthTable::iranOfficial());
  const auto dayOf = [&](orvanta::IsoDay day) { return orvanta::computePrayerDay(day, place, settings, &converter); };
  const orvanta::CalendarDateFormatter formatter(*language);
  Json events = Json::array();
  for (const auto& e : orvanta::AdhanPlanner::plan(sounds, dayOf, formatter, {place.name, place.timeZone}, *now,
                                                   settings)) {
    events.push_back(e.toJson());
  }
  const auto clock = orvanta::AdhanPlanner::clock(settings, *language);
  return Json{{"events", events}, {"clock", clock ? clock->toJson() : Json(nullptr)}};
}

Json catalog(const Json& request) {
  const Json& text = requireField(request, "text");
  if (!text.is_string()) throw ProbeError("text must be a string");
  Json out = Json::array();
  for (const auto& m : orvanta::AdhanCatalog::merge(orvanta::AdhanCatalog::parse(text.get<std::string>()))) {
    out.push_back(m.toJson());
  }
  return out;
}

Json pathData(const Json& request) {
  const Json& data = requireField(request, "data");
  if (!data.is_string()) throw ProbeError("data must be a string");
  std::optional<orvanta::VectorPath> path;
  try {
    path = orvanta::parseVectorPathData(data.get<std::string>());
  } catch (const orvanta::VectorPathFormatError& e) {
    throw ProbeError(e.what());
  }
  if (!path) throw ProbeError("invalid path data");
  using Kind = orvanta::VectorPathCommand::Kind;
  Json commands = Json::array();
  for (const auto& c : path->commands) {
    const auto& p = c.points;
    switch (c.kind) {
      case Kind::moveTo: commands.push_back(Json{"M", p[0].x, p[0].y}); break;
      case Kind::lineTo: commands.push_back(Json{"L", p[0].x, p[0].y}); break;
      case Kind::cubicTo: commands.push_back(Json{"C", p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y}); break;
      case Kind::close: commands.push_back(Json::array({"Z"})); break;
    }
  }
  return Json{{"commands", commands}};
}

const orvanta::probe::ProbeRegistrar planReg("adhan.plan", &plan);
const orvanta::probe::ProbeRegistrar catalogReg("adhan.catalog", &catalog);
const orvanta::probe::ProbeRegistrar pathDataReg("adhan.pathData", &pathData);

}  // namespace
