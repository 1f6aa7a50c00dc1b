// Qibla and compass ops:
// {"op": "qibla.direction", "latitude": n, "longitude": n}
//     → {"bearing", "fromNorthSouth", "fromEastWest"}, or null within 0.5 km of the Kaaba
// {"op": "qibla.path", "latitude": n, "longitude": n} → {"points": [[lat, lon], …], "unwrapped": [[lat, lon], …]}
// {"op": "qibla.screenAngles", "dx": n, "dy": n} → {"fromHorizontal", "fromVertical"}
// {"op": "qibla.dms", "bearing": n, "language": "fa"|"ar"|"en"} → "218° 28′ 31″" in the language's digits
// {"op": "qibla.heading", "heading": n, "language": "fa"|"ar"|"en"} → "23° NE" in the language's digits
// {"op": "compass.heading", "accelerometer": [x, y, z], "magnetometer": [x, y, z]} → degrees or null
#include <nlohmann/json.hpp>

#include "core/l10n/app_language.h"
#include "features/qibla/domain/compass_heading.h"
#include "features/qibla/domain/qibla.h"
#include "features/qibla/domain/qibla_texts.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
namespace q = orvanta::qibla;

double qiblaNumber(const Json& request, const char* name) {
  const Json& value = requireField(request, name);
  if (!value.is_number()) throw ProbeError(std::string("\"") + name + "\" must be a number");
  return value.get<double>();
}

orvanta::AppLanguage qiblaLanguage(const Json& request) {
  const std::string text = orvanta::probe::requireText(request, "language");
  const auto language = orvanta::tryParseAppLanguage(text);
  if (!language) throw ProbeError("unknown language: " + text);
  return *language;
}

q::SensorVector sensorVector(const Json& request, const char* name) {
  const Json& value = requireField(request, name);
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number()) {
    throw ProbeError(std::string("\"") + name + "\" must be [x, y, z]");
  }
  return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>()};
}

Json pointsJson(const std::vector<orvanta::GeoPoint>& points) {
  Json out = Json::array();
  for (const auto& p : points) out.push_back(Json::array({p.latitude, p.longitude}));
  return out;
}

Json directionOp(const Json& request) {
  const auto direction = q::directionFrom(qiblaNumber(request, "latitude"), qiblaNumber(request, "longitude"));
  if (!direction) return nullptr;
  return Json{{"bearing", direction->bearing},
              {"fromNorthSouth", direction->fromNorthSouth},
              {"fromEastWest", direction->fromEastWest}};
}

Json pathOp(const Json& request) {
  const auto path = q::pathToKaaba(qiblaNumber(request, "latitude"), qiblaNumber(request, "longitude"));
  return Json{{"points", pointsJson(path)}, {"unwrapped", pointsJson(q::unwrapLongitudes(path))}};
}

Json screenAnglesOp(const Json& request) {
  const auto angles = q::anglesFromScreenDelta(qiblaNumber(request, "dx"), qiblaNumber(request, "dy"));
  return Json{{"fromHorizontal", angles.fromHorizontal}, {"fromVertical", angles.fromVertical}};
}

Json dmsOp(const Json& request) { return q::qiblaDms(qiblaLanguage(request), qiblaNumber(request, "bearing")); }

Json headingTextOp(const Json& request) {
  return q::qiblaHeading(qiblaLanguage(request), qiblaNumber(request, "heading"));
}

Json compassOp(const Json& request) {
  const auto heading =
      q::tiltCompensatedHeading(sensorVector(request, "accelerometer"), sensorVector(request, "magnetometer"));
  return heading ? Json(*heading) : Json(nullptr);
}

const orvanta::probe::ProbeRegistrar kQiblaDirection("qibla.direction", &directionOp);
const orvanta::probe::ProbeRegistrar kQiblaPath("qibla.path", &pathOp);
const orvanta::probe::ProbeRegistrar kQiblaScreenAngles("qibla.screenAngles", &screenAnglesOp);
const orvanta::probe::ProbeRegistrar kQiblaDms("qibla.dms", &dmsOp);
const orvanta::probe::ProbeRegistrar kQiblaHeading("qibla.heading", &headingTextOp);
const orvanta::probe::ProbeRegistrar kCompassHeading("compass.heading", &compassOp);

}  // namespace
