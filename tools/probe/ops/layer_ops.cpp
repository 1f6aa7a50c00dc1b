// Probe ops of the vector map layer.
//
// layer.tileRects: where the layer puts the display tiles of a camera's grid.
//   {"op": "layer.tileRects", "zoom": z, "latitude": .., "longitude": ..,
//    "width": px, "height": px}
//   -> null for a camera that is not finite, else {"origin": [x, y] (the
//      centre in world pixels at the zoom), "tiles": [{"key": [z, x, y],
//      "rect": [left, top, right, bottom]} (unturned view pixels), ...]}
#include <nlohmann/json.hpp>

#include "probe_registry.h"
#include "tilevane/grid/grid_layout.h"
#include "tilevane/layer/layer_camera.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::requireField;

Json layerTileRects(const Json& request) {
  const tilevane::LayerCamera camera{requireField(request, "latitude").get<double>(),
                                     requireField(request, "longitude").get<double>(),
                                     requireField(request, "zoom").get<double>(),
                                     0,
                                     requireField(request, "width").get<double>(),
                                     requireField(request, "height").get<double>()};
  if (!camera.isFinite()) return nullptr;
  const auto grid = tilevane::GridLayout::forCamera(tilevane::GridCamera::rotated(
      camera.zoom, camera.latitude, camera.longitude, camera.width, camera.height, 0));
  if (!grid) return nullptr;
  Json tiles = Json::array();
  for (const auto& key : grid->keysByDistance()) {
    const tilevane::TileRect r = camera.viewRectOf(key);
    tiles.push_back(Json{{"key", {key.z(), key.x(), key.y()}}, {"rect", {r.left, r.top, r.right, r.bottom}}});
  }
  const auto [x, y] = camera.origin();
  return Json{{"origin", {x, y}}, {"tiles", std::move(tiles)}};
}

const orvanta::probe::ProbeRegistrar kLayerTileRects("layer.tileRects", &layerTileRects);

}  // namespace
