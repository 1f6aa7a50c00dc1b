// Map feature ops:
// {"op": "mapFingerprint", "text": "…"} → lowercase hex SHA-256 of the text's UTF-8 bytes
// {"op": "mapCacheFileName", "key": "…"} → the disk cache file name of a key
// {"op": "mapProject", "lat": …, "lng": …, "zoom": …} → [x, y] world pixels (256-pixel tiles)
// {"op": "mapVisibleTiles", "lat": …, "lng": …, "zoom": …, "width": …, "height": …, "tileZoom": …}
//     → [[z, x, y], …] sorted by z, x, y
#include <algorithm>
#include <nlohmann/json.hpp>

#include "features/map/data/map_disk_store.h"
#include "features/map/domain/map_token.h"
#include "features/map/domain/web_mercator.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;

std::string text(const Json& request, const char* name) {
  const Json& value = orvanta::probe::requireField(request, name);
  if (!value.is_string()) throw orvanta::probe::ProbeError(std::string("\"") + name + "\" must be a string");
  return value.get<std::string>();
}

double number(const Json& request, const char* name) {
  const Json& value = orvanta::probe::requireField(request, name);
  if (!value.is_number()) throw orvanta::probe::ProbeError(std::string("\"") + name + "\" must be a number");
  return value.get<double>();
}

Json fingerprint(const Json& request) { return orvanta::mapTokenFingerprint(text(request, "text")); }

Json cacheFileName(const Json& request) {
  return orvanta::MapDiskStore::fileName(text(request, "key")).toStdString();
}

Json project(const Json& request) {
  const auto point = orvanta::projectToWorld({number(request, "lat"), number(request, "lng")}, number(request, "zoom"));
  return Json::array({point.x, point.y});
}

Json visible(const Json& request) {
  const auto camera = orvanta::MapCameraState::make(number(request, "lat"), number(request, "lng"),
                                                    number(request, "zoom"), 0, 30);
  if (!camera) throw orvanta::probe::ProbeError("camera values must be finite");
  auto tiles = orvanta::visibleTiles(*camera, number(request, "width"), number(request, "height"),
                                     int(number(request, "tileZoom")));
  std::sort(tiles.begin(), tiles.end());
  Json out = Json::array();
  for (const auto& t : tiles) out.push_back(Json::array({t.z, t.x, t.y}));
  return out;
}

const orvanta::probe::ProbeRegistrar reg1("mapFingerprint", &fingerprint);
const orvanta::probe::ProbeRegistrar reg2("mapCacheFileName", &cacheFileName);
const orvanta::probe::ProbeRegistrar reg3("mapProject", &project);
const orvanta::probe::ProbeRegistrar reg4("mapVisibleTiles", &visible);

}  // namespace
