// Draws fuzzed tiles under a fixed style that uses every painter, and a
// fixed tile under fuzzed paint values. The first byte picks the mode and
// how the display tile lies over the source tile.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <string>

#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

namespace {

using tilevane::Json;

// Both modes start from these layers: a fuzzed tile is drawn with them as they stand, the fixed
// tile with their paint numbers replaced. The source "s" and the source layers "a", "b" and "c"
// must match what render() and fixedTile() fill in.
const char* kFixedLayers = R"([
  {"id": "bg", "type": "background", "paint": {"background-color": "#eee"}},
  {"id": "fill", "type": "fill", "source": "s", "source-layer": "a",
   "paint": {"fill-color": ["get", "c"], "fill-outline-color": "red", "fill-translate": [3, 2]},
   "layout": {"fill-sort-key": ["get", "k"]}},
  {"id": "x", "type": "fill-extrusion", "source": "s", "source-layer": "a",
   "paint": {"fill-extrusion-color": ["get", "c"], "fill-extrusion-opacity": 0.5}},
  {"id": "case", "type": "line", "source": "s", "source-layer": "b",
   "paint": {"line-width": ["get", "w"], "line-gap-width": 3, "line-blur": 1}},
  {"id": "dash", "type": "line", "source": "s", "source-layer": "b",
   "layout": {"line-cap": "round", "line-join": "miter"},
   "paint": {"line-dasharray": [0.5, 2], "line-offset": ["get", "o"], "line-width": 2}},
  {"id": "blur", "type": "line", "source": "s", "source-layer": "a", "paint": {"line-width": 6, "line-blur": 4}},
  {"id": "dots", "type": "circle", "source": "s", "source-layer": "c",
   "paint": {"circle-radius": ["get", "r"], "circle-blur": 0.5, "circle-stroke-width": 2}}])";

// Moves the position on by three bytes for each number. With fewer than three left it returns 1
// and stays put, so all later numbers are 1 as well.
double numberAt(std::span<const std::uint8_t> bytes, std::size_t& at) {
  if (at + 3 > bytes.size()) return 1;
  // A sign, a mantissa and a decimal exponent of -8..+20: ordinary and
  // absurd magnitudes alike, always finite.
  const int mantissa = bytes[at] | (bytes[at + 1] << 8);
  const int exponent = static_cast<int>(bytes[at + 2] % 29) - 8;
  // The lowest mantissa bit is the sign and the other 15 are the size. Bytes 0xD0, 0x07 and 10
  // give mantissa 2000, so +1000, and exponent 2: 1000 * 100 / 1000 = 100.
  const double value = (mantissa & 1 ? -1 : 1) * (mantissa >> 1) * std::pow(10.0, exponent) / 1000;
  at += 3;
  return value;
}

// Builds one source layer for each kind of geometry the fixed style draws. Only the first polygon
// has a property, "c"; every other ["get", ...] in the style meets a feature without that
// property.
tilevane::PreparedTilePtr fixedTile() {
  using namespace tilevane;
  auto feature = [](PreparedGeomType type, GeometryParts parts, Json properties) {
    PreparedFeature f;
    f.type = type;
    f.properties = valueFromJson(properties);
    // One box serves all features, as every coordinate below lies within -100 to 4200. Geometry
    // added outside it needs wider bounds.
    f.minX = f.minY = -100;
    f.maxX = f.maxY = 4200;
    f.parts = std::make_shared<GeometryParts>(std::move(parts));
    return f;
  };
  auto tile = std::make_shared<PreparedTile>();
  tile->key = TileKey(10, 500, 300);
  // Each inner list is one ring of flat x, y pairs. The second ring is not wholly inside the
  // first: its corner (1500, 2500) lies beyond the edge that passes x 1875 at that height.
  tile->layers["a"] = std::make_shared<PreparedSourceLayer>(
      "a", 4096,
      std::vector<PreparedFeature>{
          feature(PreparedGeomType::polygon, {{0, 0, 4000, 100, 3000, 4000}, {1000, 1000, 2000, 1500, 1500, 2500}},
                  Json{{"c", "blue"}}),
          feature(PreparedGeomType::polygon, {{-100, -100, 4200, -100, 4200, 4200, -100, 4200}}, Json::object())});
  tile->layers["b"] = std::make_shared<PreparedSourceLayer>(
      "b", 4096,
      std::vector<PreparedFeature>{feature(PreparedGeomType::line, {{0, 2000, 2000, 2100, 2000, 100, 4100, 4000}},
                                           Json::object())});
  tile->layers["c"] = std::make_shared<PreparedSourceLayer>(
      "c", 4096,
      std::vector<PreparedFeature>{feature(PreparedGeomType::point, {{100, 100, 2048, 2048, 4000, 10}}, Json::object())});
  return tile;
}

// Puts the source tile under a display tile chosen by the low two bits of the shape, records the
// layers slice by slice, then composes the slices and turns them into an image.
void render(const tilevane::Theme& theme, const tilevane::PreparedTilePtr& tile, std::uint8_t shape) {
  // The display tile one zoom shallower, the same, one or three deeper.
  static const int kOffsets[] = {-1, 0, 1, 3};
  const int d = kOffsets[shape & 3];
  const tilevane::TileKey& key = tile->key;
  tilevane::DisplayTileData data;
  if (d >= 0) {
    // The shift picks the top left descendant: 10/500/300 with d = 3 becomes 13/4000/2400.
    data.key = tilevane::TileKey(key.z() + d, key.x() << d, key.y() << d);
    data.sources["s"] = tile;
  } else {
    data.key = tilevane::TileKey(key.z() - 1, key.x() >> 1, key.y() >> 1);
    data.descendantSources["s"] = {tile};
  }
  const double ratio = (shape & 4) ? 2 : 1;
  const int layers = static_cast<int>(theme.layers().size());
  std::vector<tilevane::PicturePtr> slices;
  int next = 0;
  // A slice may end before the last layer, so each call resumes where the one before stopped. The
  // loop ends only once nextLayer reaches the layer count, so it must move forward on every call,
  // also when the slice has no picture.
  while (next < layers) {
    auto slice = tilevane::TileRasterizer::recordSlice(data, layers, true, next, [] { return true; }, nullptr, ratio,
                                                       static_cast<double>(data.key.z()) - 1, theme);
    if (slice.picture) slices.push_back(slice.picture);
    next = slice.nextLayer;
  }
  (void)tilevane::TileRasterizer::toImage(tilevane::TileRasterizer::compose(std::move(slices)), ratio);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Bits 0-1 set the zoom offset, bit 2 the pixel ratio and bit 3 the mode.
  const std::uint8_t shape = data[0];
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  static const auto fixedTheme = tilevane::ThemeReader().read(
      Json{{"version", 8}, {"sources", Json::object()}, {"layers", Json::parse(kFixedLayers)}});
  if (shape & 8) {
    tilevane::MvtTile tile;
    // Only decoding may refuse the input. Preparing and drawing stay outside the try, so an
    // exception from either ends the run as a failure.
    try {
      tile = tilevane::decodeMvt(rest);
    } catch (const std::exception&) {
      return 0;
    }
    render(*fixedTheme, tilevane::prepareEveryLayer(tile, tilevane::TileKey(10, 500, 300)), shape);
    return 0;
  }
  // Built once and shared by later inputs, so drawing must leave it unchanged or a failure would
  // depend on the inputs before it.
  static const auto tile = fixedTile();
  std::size_t at = 0;
  // Parsed anew for each input, because the loop below overwrites its values.
  Json paint = Json::parse(kFixedLayers);
  for (auto& layer : paint) {
    if (!layer.contains("paint")) continue;
    for (auto& [name, value] : layer["paint"].items()) {
      // Replaces plain numbers and the entries of number lists, 12 in all, so 36 bytes cover the
      // whole style. Arrays such as ["get", "w"] begin with a string and stay as they are.
      if (value.is_number()) value = numberAt(rest, at);
      if (value.is_array() && !value.empty() && value[0].is_number()) {
        for (auto& entry : value) entry = numberAt(rest, at);
      }
    }
  }
  const auto theme =
      tilevane::ThemeReader().read(Json{{"version", 8}, {"sources", Json::object()}, {"layers", paint}});
  render(*theme, tile, shape);
  return 0;
}
