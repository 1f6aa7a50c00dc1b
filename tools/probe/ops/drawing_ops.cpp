// Probe ops of the viewport drawing: heatmap density, hillshade, the
// extrusion lighting and perspective frames.
//
// heatmap.render: one density job.
//   {"op": "heatmap.render", "left", "top", "width", "height", "pixelRatio", "intensity",
//    "ramp": [256 packed entries] | "colors": [[r, g, b, a] × 256 (0..1)],
//    "tiles": [{"offsetX", "offsetY", "scale", "positions": [...], "weights": [...] | "weight",
//               "radii": [...] | "radius", "skip": [...]}],
//    "densities": bool, "out": "heatmap.png"}
//   -> null (nothing drawn) or {"size": [w, h], "origin": [x, y], "world": [w, h], "sha256": hex of the
//      pixel bytes, "grid": {"columns", "rows", "cell", "factor", "values"} with "densities"}
//
// hillshade.render: one display tile's hillshade from DEM PNGs.
//   {"op": "hillshade.render", "dem": {"path", "z", "x", "y"} | "dems": [...], "neighbours": [...],
//    "encoding": "mapbox" | "terrarium" | {"redFactor", "greenFactor", "blueFactor", "baseShift"},
//    "paint": {hillshade paint properties}, "display": [z, x, y], "ratio": 1, "zoom": <style zoom>,
//    "out": "hillshade.png"}
//   -> {"drew": bool, "size": pixels a side, "png": out}
//
// extrusion.shade: the shading of one fill colour under a style light.
//   {"op": "extrusion.shade", "light": {style light} | null, "zoom": 15, "color": css colour,
//    "lowerKey": 255, "upperKey": 255, "rotation": 0}
//   -> {"light": {"x", "y", "z", "viewport", "intensity", "color": [r, g, b]},
//       "table": [129 ARGB integers], "levels": [256 integers]}
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QString>

#include "probe_registry.h"
#include "core/time/clock.h"
#include "tests/tilevane/render/extrusion/perspective_scene.h"
#include "tilevane/core/gunzip.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/render/extrusion/extrusion_shading.h"
#include "tilevane/render/heatmap/heatmap_density.h"
#include "tilevane/render/hillshade/hillshade_programs.h"
#include "tilevane/render/hillshade/hillshade_renderer.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/style/css_color.h"
#include "tilevane/style/theme_reader.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// Reads an optional number array of a tile. A missing or null field gives a null pointer, which
// stays distinct from an empty array, so the job can tell "no per-point values" from "a list with
// none"; heatmapJobOf sets the single weight and radius beside it either way.
std::shared_ptr<const std::vector<float>> floatsOf(const Json& tile, const char* name) {
  if (!tile.contains(name) || tile[name].is_null()) return nullptr;
  // The numbers are read as doubles and narrowed to float one by one while the shared vector is
  // built, so 0.1 reaches the job as the nearest float.
  const auto values = tile[name].get<std::vector<double>>();
  return std::make_shared<const std::vector<float>>(values.begin(), values.end());
}

// Builds the one job that heatmapRender hands to both renderHeatmap and heatmapDensity, so pixels
// and grid values come from the same input. Only width and height are required; a missing offset
// counts as 0 and a missing ratio or intensity as 1.
tilevane::HeatmapJob heatmapJobOf(const Json& request) {
  tilevane::HeatmapJob job;
  job.left = request.value("left", 0.0);
  job.top = request.value("top", 0.0);
  job.width = requireField(request, "width").get<double>();
  job.height = requireField(request, "height").get<double>();
  job.pixelRatio = request.value("pixelRatio", 1.0);
  job.intensity = request.value("intensity", 1.0);
  // A packed ramp wins over "colors" when both are given. With neither, the ramp the job was
  // constructed with stays and has to pass the size check below as well.
  if (request.contains("ramp")) {
    job.ramp = request["ramp"].get<std::vector<std::uint32_t>>();
  } else if (request.contains("colors")) {
    // The colours are appended, so entries the job started with must go first or they would count
    // towards the 256.
    job.ramp.clear();
    for (const auto& c : request["colors"]) {
      const auto v = c.get<std::vector<double>>();
      // The length is checked before v[3] is read; a colour without alpha is an error, not an
      // opaque colour.
      if (v.size() != 4) throw ProbeError("each colour must be [r, g, b, a]");
      job.ramp.push_back(tilevane::HeatmapGrid::packRgba(v[0], v[1], v[2], v[3]));
    }
  }
  // Placed after both branches so that it covers packed entries, colours and the default alike:
  // 255 or 257 entries are refused.
  if (job.ramp.size() != 256) throw ProbeError("the ramp must have 256 entries");
  for (const auto& t : request.value("tiles", Json::array())) {
    tilevane::HeatmapTileInput input;
    input.offsetX = t.value("offsetX", 0.0);
    input.offsetY = t.value("offsetY", 0.0);
    input.scale = t.value("scale", 1.0);
    input.positions = floatsOf(t, "positions");
    input.weights = floatsOf(t, "weights");
    // The single value is filled in even when the tile also has an array; the job carries both and
    // the choice between them is not made here.
    input.weight = t.value("weight", 1.0);
    input.radii = floatsOf(t, "radii");
    input.radius = t.value("radius", 30.0);
    if (t.contains("skip") && !t["skip"].is_null()) {
      input.skip = std::make_shared<const std::vector<std::uint8_t>>(t["skip"].get<std::vector<std::uint8_t>>());
    }
    job.tiles.push_back(std::move(input));
  }
  return job;
}

// Renders first and adds the optional parts afterwards, so the density grid and the PNG are
// produced only for a job that gave pixels.
Json heatmapRender(const Json& request) {
  const tilevane::HeatmapJob job = heatmapJobOf(request);
  const auto result = tilevane::renderHeatmap(job);
  if (!result) return nullptr;
  // The digest is taken over the raw pixel bytes, not over the PNG, so it does not change with the
  // PNG encoder or its compression.
  const QByteArray digest = QCryptographicHash::hash(result->pixels, QCryptographicHash::Sha256);
  Json out{{"size", {result->width, result->height}},
           {"origin", {result->originX, result->originY}},
           {"world", {result->worldWidth, result->worldHeight}},
           {"sha256", digest.toHex().toStdString()}};
  if (request.value("densities", false)) {
    // A second density pass over the same job, run only on request. It is reached only after the
    // render gave a result.
    const auto density = tilevane::heatmapDensity(job);
    out["grid"] = Json{{"columns", density->grid.columns()},
                       {"rows", density->grid.rows()},
                       {"cell", density->grid.cellSize()},
                       {"factor", density->factor},
                       {"values", density->grid.values()}};
  }
  if (request.contains("out")) {
    // The image wraps the result's bytes without copying them, so result has to stay alive until
    // the save is done. Rows are packed at four bytes a pixel with no padding: a width of 100
    // gives a stride of 400.
    const QImage image(reinterpret_cast<const uchar*>(result->pixels.constData()), result->width, result->height,
                       result->width * 4, QImage::Format_RGBA8888_Premultiplied);
    const std::string path = request["out"].get<std::string>();
    if (!image.save(QString::fromStdString(path), "PNG")) throw ProbeError("cannot write " + path);
  }
  return out;
}

// The image format is detected from the bytes, not from the file name. A null image means that Qt
// could not decode them, which becomes a probe error here, so callers never get an empty picture.
QImage readPng(const std::string& path) {
  const auto bytes = orvanta::probe::readProbeFile(path);
  QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
  if (image.isNull()) throw ProbeError("not an image: " + path);
  return image;
}

// Reads one DEM tile, its key and its picture. hillshadeRender uses it for the tile itself, for
// descendants and for neighbours, so all three take the same fields and the same zoom check.
tilevane::RasterTilePtr demOf(const Json& tile) {
  auto raster = std::make_shared<tilevane::RasterTile>();
  raster->key = tilevane::TileKey(requireField(tile, "z").get<std::int64_t>(),
                                  requireField(tile, "x").get<std::int64_t>(),
                                  requireField(tile, "y").get<std::int64_t>());
  if (raster->key.z() < 0 || raster->key.z() > 30) throw ProbeError("DEM zoom must be 0..30");
  raster->image = readPng(requireField(tile, "path").get<std::string>());
  return raster;
}

// Picks the height decoding by testing for "terrarium", then for an object. Whatever is left ends
// as mapbox, and that includes an unknown string as well as a missing field.
tilevane::DemEncoding encodingOf(const Json& request) {
  const Json encoding = request.value("encoding", Json("mapbox"));
  if (encoding == "terrarium") return tilevane::DemEncoding::terrarium();
  if (encoding.is_object()) {
    // Factors left out of the object take the values of Mapbox's terrain formula, red * 6553.6 +
    // green * 25.6 + blue * 0.1 - 10000. With them the pixel (1, 134, 160) is 6553.6 + 3430.4 + 16
    // - 10000 = 0 metres.
    return tilevane::DemEncoding{encoding.value("redFactor", 6553.6), encoding.value("greenFactor", 25.6),
                                 encoding.value("blueFactor", 0.1), encoding.value("baseShift", 10000.0)};
  }
  return tilevane::DemEncoding::mapbox();
}

// Wraps the paint in a one-layer style, puts the DEM tiles into a display tile's data, records
// that tile as a picture and turns the picture into the PNG.
Json hillshadeRender(const Json& request) {
  const auto display = requireField(request, "display").get<std::vector<std::int64_t>>();
  if (display.size() != 3 || display[0] < 0 || display[0] > 30) throw ProbeError("display must be [z, x, y], z 0..30");
  const double ratio = request.value("ratio", 1.0);
  // The test is negated so that a NaN, for which every comparison is false, would be refused too.
  if (!(ratio > 0 && ratio <= 8)) throw ProbeError("ratio must be above 0 and at most 8");
  // Without an explicit zoom the style zoom is one below the display zoom and never below 0:
  // display 12 gives 11, display 0 gives 0. Style zooms count 512-pixel tiles, display zooms
  // 256-pixel ones.
  const double zoom = request.contains("zoom") ? request["zoom"].get<double>()
                                               : std::max<double>(0, static_cast<double>(display[0] - 1));
  // A real style document is built so that the paint goes through ThemeReader like that of any map
  // style. The source id "dem" has to match the key used for the encodings and rasters below.
  Json style = Json::parse(R"({"version": 8, "sources": {"dem": {"type": "raster-dem"}},
      "layers": [{"id": "hillshade", "type": "hillshade", "source": "dem"}]})");
  style["layers"][0]["paint"] = request.value("paint", Json::object());
  const auto theme = tilevane::ThemeReader().read(style);

  tilevane::DisplayTileData data;
  data.key = tilevane::TileKey(display[0], display[1], display[2]);
  data.demEncodings["dem"] = encodingOf(request);
  // The three request fields fill separate maps: "dem" is the raster for the tile itself, "dems"
  // go in as descendants and "neighbours" as neighbours. They can be combined, and a missing list
  // simply adds nothing.
  if (request.contains("dem")) data.rasters["dem"] = demOf(request["dem"]);
  for (const auto& tile : request.value("dems", Json::array())) data.descendantRasters["dem"].push_back(demOf(tile));
  for (const auto& tile : request.value("neighbours", Json::array())) {
    data.neighbourRasters["dem"].push_back(demOf(tile));
  }
  // The programs are loaded before the slice is recorded, since the recording is what draws the
  // hillshade layer.
  tilevane::HillshadePrograms::load();
  const int layerCount = static_cast<int>(theme->layers().size());
  const auto slice =
      tilevane::TileRasterizer::recordSlice(data, layerCount, true, 0, nullptr, nullptr, ratio, zoom, *theme);
  const QImage image = tilevane::TileRasterizer::toImage(slice.picture, ratio);
  const std::string out = requireField(request, "out").get<std::string>();
  if (!image.save(QString::fromStdString(out), "PNG")) throw ProbeError("cannot write " + out);
  // The PNG is written even when the slice has no picture, so "drew" is what tells a blank result
  // from a drawn one.
  return Json{{"drew", slice.picture != nullptr}, {"size", image.width()}, {"png", out}};
}

// Resolves the light through a style without layers, so that it is read and evaluated at the zoom
// like a map's own light, then fills the colour table and the levels from that same light.
Json extrusionShade(const Json& request) {
  Json style = Json::parse(R"({"version": 8, "sources": {}, "layers": []})");
  // A null light is treated like a missing one: the style gets no "light" key at all.
  if (request.contains("light") && !request["light"].is_null()) style["light"] = request["light"];
  const auto theme = tilevane::ThemeReader().read(style);
  const double zoom = request.value("zoom", 15.0);
  // When the theme has no light a null pointer is passed, which leaves the choice of the light to
  // ExtrusionLight::of.
  const tilevane::ExtrusionLight light =
      tilevane::ExtrusionLight::of(theme->light() ? &*theme->light() : nullptr, zoom);
  const auto colour =
      tilevane::parseCssColor(QString::fromStdString(request.value("color", std::string("#000000"))).toStdU16String());
  if (!colour) throw ProbeError("color must be a CSS colour");
  // Clamps before scaling, so 1.2 becomes 255 and cannot spill into the neighbouring channel when
  // the bytes are packed. Halves round away from zero: 0.5 gives 127.5 and then 128.
  const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  // Packs alpha in the top byte, then red, green and blue; opaque red is 0xFFFF0000.
  const std::uint32_t argb = byte(colour->a) << 24 | byte(colour->r) << 16 | byte(colour->g) << 8 | byte(colour->b);
  // Holds the table of a single colour, one stride long, so the fill below starts at 0.
  std::vector<std::uint32_t> table(tilevane::ExtrusionShading::kTableStride);
  tilevane::ExtrusionShading::fill(table, 0, argb, request.value("lowerKey", 255), request.value("upperKey", 255),
                                   light);
  std::array<std::uint8_t, 256> levels{};
  tilevane::ExtrusionShading::levelsOf(light, levels, request.value("rotation", 0.0));
  return Json{{"light",
               {{"x", light.x}, {"y", light.y}, {"z", light.z}, {"viewport", light.viewport},
                {"intensity", light.intensity}, {"color", {light.red, light.green, light.blue}}}},
              {"table", table},
              {"levels", std::vector<int>(levels.begin(), levels.end())}};
}

// extrusion.frame: prepared vector tiles drawn in perspective.
//   {"op": "extrusion.frame", "style": <document or path>, "source": "<source id>",
//    "tiles": [{"path": "...mvt", "z", "x", "y"}], "camera": {"zoom", "x", "y" (world pixels at the zoom)},
//    "size": [w, h], "ratio": 1, "flat": true, "out": "frame.png"}
//   -> {"size": [w, h] in device pixels, "png": out}
Json extrusionFrame(const Json& request) {
  // A string is taken as the path of a style document, anything else as the document itself.
  const Json style = request["style"].is_string()
                         ? Json::parse(orvanta::probe::readProbeFile(request["style"].get<std::string>()))
                         : requireField(request, "style");
  const auto theme = tilevane::ThemeReader().read(style);
  std::vector<tilevane::PreparedTilePtr> tiles;
  for (const auto& t : requireField(request, "tiles")) {
    auto bytes = orvanta::probe::readProbeFile(requireField(t, "path").get<std::string>());
    // 0x1f 0x8b is the gzip signature. Tiles may be stored compressed or plain, and the size test
    // keeps a body shorter than two bytes from being indexed.
    if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) bytes = tilevane::gunzip(bytes);
    tiles.push_back(tilevane::prepareEveryLayer(
        tilevane::decodeMvt(bytes),
        tilevane::TileKey(t["z"].get<std::int64_t>(), t["x"].get<std::int64_t>(), t["y"].get<std::int64_t>())));
  }
  // The prepared tiles are moved into the scene; the local list must not be used after this.
  const tilevane::testing::PerspectiveScene scene(theme, requireField(request, "source").get<std::string>(),
                                                  std::move(tiles));
  const Json camera = requireField(request, "camera");
  const auto size = requireField(request, "size").get<std::vector<double>>();
  if (size.size() != 2 || !(size[0] >= 1 && size[0] <= 4096 && size[1] >= 1 && size[1] <= 4096)) {
    throw ProbeError("size must be [w, h] within 1..4096");
  }
  const double ratio = request.value("ratio", 1.0);
  if (!(ratio > 0 && ratio <= 4)) throw ProbeError("ratio must be above 0 and at most 4");
  tilevane::ExtrusionFrame frame;
  frame.cameraZoom = requireField(camera, "zoom").get<double>();
  // The camera zoom counts 256-pixel tiles and the style zoom 512-pixel ones, hence one less: 16.5
  // gives 15.5. Below camera zoom 1 it stays at 0.
  frame.styleZoom = std::max(0.0, frame.cameraZoom - 1);
  frame.centre = QPointF(requireField(camera, "x").get<double>(), requireField(camera, "y").get<double>());
  // The centre's height as a fraction of the world, 0 at the top edge and 1 at the bottom. At zoom
  // 1 the world is 512 pixels high, so y = 256 gives 0.5.
  const double worldY = frame.centre.y() / (256 * std::exp2(frame.cameraZoom));
  // The inverse Web Mercator projection, in degrees. A fraction of 0.5 gives atan(sinh(0)) = 0,
  // the equator; 0 gives atan(sinh(pi)), about 85.05 degrees north.
  frame.latitude = std::atan(std::sinh(std::numbers::pi * (1 - 2 * worldY))) * 180 / std::numbers::pi;
  frame.size = QSizeF(size[0], size[1]);
  // Declared before the painter that is constructed with it, so it is destroyed after the painter.
  orvanta::SystemClock clock;
  tilevane::ExtrusionPainter painter(clock);
  const QImage image = scene.draw(painter, frame, ratio, request.value("flat", true));
  const std::string out = requireField(request, "out").get<std::string>();
  if (!image.save(QString::fromStdString(out), "PNG")) throw ProbeError("cannot write " + out);
  return Json{{"size", {image.width(), image.height()}}, {"png", out}};
}

// Constructing these constants at program start ties each op name to its function. The name is
// what requests carry in "op", so renaming one breaks the callers.
const orvanta::probe::ProbeRegistrar kHeatmapRender("heatmap.render", &heatmapRender);
const orvanta::probe::ProbeRegistrar kHillshadeRender("hillshade.render", &hillshadeRender);
const orvanta::probe::ProbeRegistrar kExtrusionShade("extrusion.shade", &extrusionShade);
const orvanta::probe::ProbeRegistrar kExtrusionFrame("extrusion.frame", &extrusionFrame);

}  // namespace
