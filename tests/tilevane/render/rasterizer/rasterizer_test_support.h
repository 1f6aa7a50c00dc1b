/*
 * Builds rasterizer input in memory and reads back what was recorded from it. Coordinates go
 * through makeFeature, tileOf and dataOf, style text through themeOf, and recordAll draws the two
 * together into a picture that commandsOf searches by command type. The fixed names "s" and "l"
 * tie the halves together: a style layer has to name that source and source layer to reach the
 * features.
 */
#pragma once
// Themes from style JSON, hand-made prepared tiles and a recording canvas
// for the rasterizer tests.
#include <memory>
#include <string>
#include <vector>

#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/render/tile/prepared_tile.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

namespace tilevane::testing {

// `layersJson` is spliced in as it stands, so it must be a whole JSON array, brackets included.
inline std::shared_ptr<const Theme> themeOf(const std::string& layersJson) {
  const Json document = Json::parse(R"({"version": 8, "sources": {"s": {"type": "vector"}, "r": {"type": "raster"}},
                                        "layers": )" + layersJson + "}");
  return ThemeReader().read(document);
}

inline PreparedFeature makeFeature(PreparedGeomType type, GeometryParts parts, const Json& properties = Json::object()) {
  PreparedFeature f;
  f.type = type;
  f.properties = valueFromJson(properties);
  // The bounds start inverted so that the first point replaces both ends; a feature without points
  // keeps min 1e30 above max -1e30.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const auto& part : parts) {
    for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
      minX = std::min(minX, part[i]);
      maxX = std::max(maxX, part[i]);
      minY = std::min(minY, part[i + 1]);
      maxY = std::max(maxY, part[i + 1]);
    }
  }
  f.minX = minX, f.minY = minY, f.maxX = maxX, f.maxY = maxY;
  // Moving empties `parts`, so this has to follow the bounds loop.
  f.parts = std::make_shared<GeometryParts>(std::move(parts));
  return f;
}

// One source layer "l" of extent 256 (so source units are display units at
// the same zoom).
// An axis-aligned square polygon feature.
inline PreparedFeature square(float x0, float y0, float x1, float y1, const Json& properties = Json::object()) {
  return makeFeature(PreparedGeomType::polygon, {{x0, y0, x1, y0, x1, y1, x0, y1}}, properties);
}

inline PreparedTilePtr tileOf(const TileKey& key, std::vector<PreparedFeature> features, int extent = 256) {
  auto tile = std::make_shared<PreparedTile>();
  tile->key = key;
  tile->layers["l"] = std::make_shared<PreparedSourceLayer>("l", extent, std::move(features));
  return tile;
}

inline DisplayTileData dataOf(const TileKey& display, PreparedTilePtr tile) {
  DisplayTileData data;
  data.key = display;
  // `display` may differ from the tile's own key: display zoom 8 over a zoom 7 tile of extent 256
  // gives 2 display units per source unit.
  data.sources["s"] = std::move(tile);
  return data;
}

// Every drawing command of a picture, nested pictures flattened.
inline void flatten(const PicturePtr& picture, std::vector<DrawCommand>& out) {
  if (!picture) return;
  for (const auto& c : picture->commands()) {
    if (const auto* nested = std::get_if<cmd::DrawPicture>(&c)) {
      // Recursing in place keeps drawing order; the DrawPicture command itself is not listed.
      flatten(nested->picture, out);
    } else {
      out.push_back(c);
    }
  }
}

template <typename T>
std::vector<T> commandsOf(const PicturePtr& picture) {
  std::vector<DrawCommand> all;
  flatten(picture, all);
  std::vector<T> out;
  for (const auto& c : all) {
    if (const auto* t = std::get_if<T>(&c)) out.push_back(*t);
  }
  return out;
}

// Every layer of the theme in one slice.
inline PicturePtr recordAll(const Theme& theme, const DisplayTileData& data, double zoom, double ratio = 1,
                            PatternResolver* resolver = nullptr) {
  const int n = static_cast<int>(theme.layers().size());
  // Without a yield callback nothing asks the slice to stop early, so layers 0 to n fit in one
  // call.
  return TileRasterizer::recordSlice(data, n, true, 0, nullptr, resolver, ratio, zoom, theme).picture;
}

}  // namespace tilevane::testing
