// Probe ops of the tile rasterizer: geometry clipping.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "probe_registry.h"
#include "tilevane/render/tile/geometry_clipper.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// [left, top, right, bottom]
tilevane::ClipRect rectOf(const Json& request) {
  // The conversion throws when the value is not an array of numbers; only the count is left to
  // check before the four are indexed.
  const auto values = requireField(request, "rect").get<std::vector<double>>();
  if (values.size() != 4) throw ProbeError("rect must be [left, top, right, bottom]");
  return {values[0], values[1], values[2], values[3]};
}

// Reads doubles and narrows each to float, the type handed to the clipper, so results carry float
// precision: 0.1 goes in as the nearest float.
std::vector<float> pointsOf(const Json& request, const char* name) {
  const auto values = requireField(request, name).get<std::vector<double>>();
  return std::vector<float>(values.begin(), values.end());
}

// Clips the points as an open line unless "closed" is true, and returns the clipper's runs, start
// distances and closed flags as three separate lists.
Json clipPolylineOp(const Json& request) {
  const auto points = pointsOf(request, "points");
  const bool closed = request.value("closed", false);
  const auto runs = tilevane::clipPolyline(points, rectOf(request), closed);
  Json out = Json::array();
  for (const auto& run : runs.runs) out.push_back(run);
  // Copying the flags through a vector of bool makes them true and false in the JSON, whatever
  // element type the clipper uses.
  return Json{{"runs", std::move(out)},
              {"startDistances", runs.startDistances},
              {"closed", std::vector<bool>(runs.closed.begin(), runs.closed.end())}};
}

// When the clipper returns no ring, "ring" is null, which a caller can tell apart from an empty
// list.
Json clipRingOp(const Json& request) {
  const auto ring = tilevane::clipRing(pointsOf(request, "ring"), rectOf(request));
  return Json{{"ring", ring ? Json(*ring) : Json(nullptr)}};
}

const orvanta::probe::ProbeRegistrar kClipPolyline("clip.polyline", &clipPolylineOp);
const orvanta::probe::ProbeRegistrar kClipRing("clip.ring", &clipRingOp);

}  // namespace

// ---------------------------------------------------------------------------
// render.tile: one display tile drawn as the map draws it.
//   {"op": "render.tile", "style": <style document or path>,
//    "sources": {"<id>": {"path": "...mvt", "z": .., "x": .., "y": ..}},
//    "descendants": {"<id>": [{...}, ...]}, "rasters": {"<id>": {"path": "...png", "z", "x", "y"}},
//    "sprite": {"json": path, "png": path, "ratio": 1|2},
//    "display": [z, x, y], "ratio": 2, "zoom": <style zoom, default display z - 1>,
//    "out": "tile.png"}
//   -> {"drew": bool, "size": pixels a side, "png": out}
#include <fstream>

#include <QByteArray>
#include <QFile>

#include "tilevane/core/gunzip.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/rasterizer/pattern_resolver.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/sprite_packer.h"
#include "tilevane/style/theme_reader.h"

namespace {

std::vector<std::uint8_t> readBytes(const std::string& path) { return orvanta::probe::readProbeFile(path); }

tilevane::TileKey keyOf(const Json& tile) {
  return tilevane::TileKey(requireField(tile, "z").get<std::int64_t>(), requireField(tile, "x").get<std::int64_t>(),
                           requireField(tile, "y").get<std::int64_t>());
}

// Turns one tile entry into a prepared tile: read the file, unpack it if needed, decode the vector
// tile, then prepare its layers under the key of the same entry.
tilevane::PreparedTilePtr preparedTile(const Json& tile) {
  auto bytes = readBytes(requireField(tile, "path").get<std::string>());
  // The bytes 1f 8b open every gzip stream, so packed and plain files are both accepted. The size
  // test comes first so that a file under two bytes is not indexed past its end.
  if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) bytes = tilevane::gunzip(bytes);
  return tilevane::prepareEveryLayer(tilevane::decodeMvt(bytes), keyOf(tile));
}

// A string is taken as a path and anything else as the style itself; the two cannot be confused,
// because a style document is a JSON object.
Json styleDocument(const Json& style) {
  if (!style.is_string()) return style;
  const auto bytes = readBytes(style.get<std::string>());
  return Json::parse(bytes.begin(), bytes.end());
}

Json renderTile(const Json& request) {
  const auto display = requireField(request, "display").get<std::vector<std::int64_t>>();
  // Only the zoom level is limited here; x and y go to the tile key as given.
  if (display.size() != 3 || display[0] < 0 || display[0] > 30) throw ProbeError("display must be [z, x, y], z 0..30");
  const double ratio = request.value("ratio", 1.0);
  // Written as a negated range so that NaN, for which every comparison is false, is refused as
  // well.
  if (!(ratio > 0 && ratio <= 8)) throw ProbeError("ratio must be above 0 and at most 8");
  // The default is one below the display level: 14 gives 13, and 0 is held at 0 instead of -1. An
  // explicit null counts as present and makes the conversion throw.
  const double zoom = request.contains("zoom") ? request["zoom"].get<double>()
                                               : std::max<double>(0, static_cast<double>(display[0] - 1));
  const auto theme = tilevane::ThemeReader().read(styleDocument(requireField(request, "style")));

  tilevane::DisplayTileData data;
  data.key = tilevane::TileKey(display[0], display[1], display[2]);
  // These three are kept in named locals because items() only refers to its object; before C++23,
  // looping directly over the result of value() would walk a destroyed temporary.
  const Json sources = request.value("sources", Json::object());
  const Json descendants = request.value("descendants", Json::object());
  const Json rasters = request.value("rasters", Json::object());
  for (const auto& [id, tile] : sources.items()) data.sources[id] = preparedTile(tile);
  // One source id can have several descendant tiles, which are added in the order of the request.
  for (const auto& [id, tiles] : descendants.items()) {
    for (const auto& tile : tiles) data.descendantSources[id].push_back(preparedTile(tile));
  }
  for (const auto& [id, tile] : rasters.items()) {
    const auto bytes = readBytes(requireField(tile, "path").get<std::string>());
    auto raster = std::make_shared<tilevane::RasterTile>();
    raster->key = keyOf(tile);
    // The image is decoded here, so it does not depend on the file bytes, which go away at the end
    // of this pass. The conversion gives the rasters one pixel format, whatever the file used.
    raster->image = QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<qsizetype>(bytes.size())))
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data.rasters[id] = raster;
  }
  // Stays empty without "sprite", and recordSlice then receives a null pointer. It is declared
  // outside the block because the loop below still needs it.
  std::optional<tilevane::PatternResolver> resolver;
  if (request.contains("sprite")) {
    const auto& sprite = request["sprite"];
    const auto index = readBytes(requireField(sprite, "json").get<std::string>());
    const auto png = readBytes(requireField(sprite, "png").get<std::string>());
    auto atlas = std::make_shared<tilevane::SpriteAtlas>(
        tilevane::decodeSpriteSheet(
            QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()))),
        tilevane::SpriteAtlas::parseIndex(Json::parse(index.begin(), index.end())), sprite.value("ratio", 1.0),
        std::string());
    resolver.emplace(atlas);
  }

  const int layerCount = static_cast<int>(theme->layers().size());
  std::vector<tilevane::PicturePtr> slices;
  int next = 0;
  // Records the layers in slices, each pass starting where the last one stopped. With 10 layers
  // and a first slice that reports 4 as its next layer, the second pass starts at 4, and the loop
  // ends once 10 is reached. It relies on recordSlice moving forward each time.
  while (next < layerCount) {
    auto slice = tilevane::TileRasterizer::recordSlice(data, layerCount, true, next, [] { return false; },
                                                       resolver ? &*resolver : nullptr, ratio, zoom, *theme);
    // A slice may come back without a picture; it is left out, but the position still advances.
    if (slice.picture) slices.push_back(slice.picture);
    next = slice.nextLayer;
  }
  // Must be taken before the next line, which moves the slices away.
  const bool drew = !slices.empty();
  const QImage image = tilevane::TileRasterizer::toImage(tilevane::TileRasterizer::compose(std::move(slices)), ratio);
  const std::string out = requireField(request, "out").get<std::string>();
  // The image is written even when nothing was drawn, so "drew" is what tells an empty tile from a
  // drawn one.
  if (!image.save(QString::fromStdString(out), "PNG")) throw ProbeError("cannot write " + out);
  return Json{{"drew", drew}, {"size", image.width()}, {"png", out}};
}

const orvanta::probe::ProbeRegistrar kRenderTile("render.tile", &renderTile);

}  // namespace
