// Probe ops of the tile pipeline: tile preparation and the display-tile grid.
//
// tile.prepare: one vector tile prepared as a preparation worker prepares it.
//   {"op": "tile.prepare", "path": "...mvt" (gzip or not), "tile": [z, x, y],
//    "wanted": {"<layer>": null | ["key", ...]} (absent: every layer, every key),
//    "promoteIds": {"<layer>": "key"}, "filters": {"<id>": <filter>},
//    "filterIds": {"<layer>": [id, ...]}, "extrusionLayers": ["<layer>"],
//    "features": false (leave the features out)}
//   -> {"size": n, "layers": {"<layer>": {"extent": n, "features": [{"id", "type",
//       "geometry": [[x, y, ...]], "properties": {...}, "bbox": [minX, minY, maxX, maxY]}],
//       "filterResults": {"<id>": null | [index, ...]}, "mesh": {arrays} | null}}}
//
// grid.layout: the grid of display tiles over a camera.
//   {"op": "grid.layout", "zoom": z, "latitude": .., "longitude": .., "width": px,
//    "height": px, "rotation": radians (default 0)}
//   -> null for a camera that is not finite, else {"z", "bounds": [minX, maxX, minY, maxY],
//      "centre": [x, y] (world pixels at z), "keys": [[z, x, y], ...] (nearest first),
//      "priorities": [...] (of those keys)}
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "probe_registry.h"
#include "tilevane/grid/grid_layout.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/utf16.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// A probe request names its own files; a tile larger than this is refused.
constexpr std::size_t kMaxPreparedFileBytes = 64u << 20;

std::shared_ptr<const std::vector<std::uint8_t>> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProbeError("cannot open " + path);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                           std::istreambuf_iterator<char>());
  if (bytes->size() > kMaxPreparedFileBytes) throw ProbeError("file too large: " + path);
  return bytes;
}

Json valueJson(const tilevane::ExprValue& value) { return tilevane::valueToJson(value); }

const char* typeName(tilevane::PreparedGeomType type) {
  switch (type) {
    case tilevane::PreparedGeomType::point:
      return "point";
    case tilevane::PreparedGeomType::line:
      return "line";
    case tilevane::PreparedGeomType::polygon:
      return "polygon";
  }
  return "";
}

Json meshJson(const tilevane::ExtrusionMesh& mesh) {
  return Json{{"features", mesh.features},       {"boundingBoxes", mesh.boundingBoxes},
              {"vertexOffsets", mesh.vertexOffsets}, {"vertices", mesh.vertices},
              {"roofOffsets", mesh.roofOffsets}, {"roofIndices", mesh.roofIndices},
              {"wallOffsets", mesh.wallOffsets}, {"wallEdges", mesh.wallEdges},
              {"wallNormals", mesh.wallNormals}, {"coverOffsets", mesh.coverOffsets},
              {"covers", mesh.covers},           {"byteSize", mesh.byteSize()}};
}

Json tilePrepare(const Json& request) {
  const auto key = requireField(request, "tile").get<std::vector<std::int64_t>>();
  if (key.size() != 3) throw ProbeError("tile must be [z, x, y]");
  tilevane::PrepareInput input;
  input.z = key[0];
  input.x = key[1];
  input.y = key[2];
  input.bytes = fileBytes(requireField(request, "path").get<std::string>());
  if (const auto wanted = request.find("wanted"); wanted != request.end()) {
    for (const auto& [layer, keys] : wanted->items()) {
      if (keys.is_null()) {
        input.wanted[layer] = std::nullopt;
      } else {
        const auto list = keys.get<std::vector<std::string>>();
        input.wanted[layer] = std::set<std::string>(list.begin(), list.end());
      }
    }
  } else {
    // Every layer: the names come from the tile itself.
    const auto bytes = tilevane::maybeGunzip(input.bytes);
    for (const auto& layer : tilevane::decodeMvt(*bytes).layers) input.wanted[layer.name] = std::nullopt;
  }
  input.promoteIds = request.value("promoteIds", Json::object()).get<std::map<std::string, std::string>>();
  if (const auto ids = request.find("filterIds"); ids != request.end()) {
    input.filterIds = ids->get<std::map<std::string, std::vector<std::int32_t>>>();
  }
  const auto extrusions = request.value("extrusionLayers", std::vector<std::string>{});
  input.extrusionLayers = std::set<std::string>(extrusions.begin(), extrusions.end());
  tilevane::CompiledFilters filters;
  std::map<std::int32_t, std::string> texts;
  const Json filterValues = request.value("filters", Json::object());
  for (const auto& [id, filter] : filterValues.items()) {
    texts[std::stoi(id)] = filter.dump();
  }
  filters.addAll(texts);

  const auto tile = tilevane::prepareTileSync(input, &filters);
  const bool withFeatures = request.value("features", true);
  Json layers = Json::object();
  for (const auto& [name, layer] : tile->layers) {
    Json out{{"extent", layer->extent()}};
    if (withFeatures) {
      Json features = Json::array();
      for (const auto& f : layer->features()) {
        features.push_back(Json{{"id", valueJson(f.id)},
                                {"type", typeName(f.type)},
                                {"geometry", *f.parts},
                                {"properties", valueJson(f.properties)},
                                {"bbox", {f.minX, f.minY, f.maxX, f.maxY}}});
      }
      out["features"] = std::move(features);
    }
    out["featureCount"] = layer->features().size();
    Json results = Json::object();
    for (const auto& [id, matching] : layer->filterResults()) {
      results[std::to_string(id)] = matching ? Json(*matching) : Json(nullptr);
    }
    out["filterResults"] = std::move(results);
    out["mesh"] = layer->mesh() ? meshJson(*layer->mesh()) : Json(nullptr);
    layers[name] = std::move(out);
  }
  return Json{{"size", tile->byteSize}, {"layers", std::move(layers)}};
}

Json gridLayout(const Json& request) {
  const auto camera = tilevane::GridCamera::rotated(
      requireField(request, "zoom").get<double>(), requireField(request, "latitude").get<double>(),
      requireField(request, "longitude").get<double>(), requireField(request, "width").get<double>(),
      requireField(request, "height").get<double>(), request.value("rotation", 0.0));
  const auto grid = tilevane::GridLayout::forCamera(camera);
  if (!grid) return nullptr;
  Json keys = Json::array();
  Json priorities = Json::array();
  for (const auto& k : grid->keysByDistance()) {
    keys.push_back({k.z(), k.x(), k.y()});
    priorities.push_back(grid->priorityOf(k));
  }
  const auto centre = tilevane::GridLayout::worldPixel(camera.latitude, camera.longitude, grid->z());
  return Json{{"z", grid->z()},
              {"bounds", {grid->minX(), grid->maxX(), grid->minY(), grid->maxY()}},
              {"centre", {centre.first, centre.second}},
              {"keys", std::move(keys)},
              {"priorities", std::move(priorities)}};
}

const orvanta::probe::ProbeRegistrar kTilePrepare("tile.prepare", &tilePrepare);
const orvanta::probe::ProbeRegistrar kGridLayout("grid.layout", &gridLayout);

}  // namespace
