#pragma once
// What a vector map layer is made with: the style's theme and sources, the
// sprites and glyphs, the zoom offset from display tiles to data tiles and
// style zoom, the budgets of its caches, fade durations and the label and
// extrusion modes. A layer compares the theme, the sources, the sprites and
// the glyphs of two option sets by identity (a new object is a change) and
// everything else by value.
//
//   VectorLayerOptions options;
//   options.theme = style.theme;
//   options.tileProviders = std::make_shared<const TileProviders>(style.providers);
//   options.rasterCacheBytes = VectorLayerOptions::kAutomaticBudget;
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "tilevane/pipeline/tile_store.h"
#include "tilevane/style/theme.h"
#include "tilevane/style/tile_sources.h"

namespace tilevane {

class SpriteAtlas;
class GlyphSource;

// Labels are laid out per display tile and placed across all tiles on
// screen every frame; the only mode the layer has.
enum class LabelMode { screen };
// Fill-extrusion layers drawn flat inside the tile images, or in perspective
// over the whole view by the extrusion painter.
enum class ExtrusionMode { flat, perspective };
// "LabelMode.screen", "ExtrusionMode.flat" and so on.
std::string toString(LabelMode mode);
std::string toString(ExtrusionMode mode);

using RasterSources = std::map<std::string, RasterTileSource, std::less<>>;

struct VectorLayerOptions {
  // The result cache's budget follows the view's size and pixel ratio.
  static constexpr std::int64_t kAutomaticBudget = -1;

  std::shared_ptr<const Theme> theme;
  std::shared_ptr<const TileProviders> tileProviders;
  // Raster and elevation sources; null for none.
  std::shared_ptr<const RasterSources> rasterSources;
  // Null without sprites (no icons, no fill patterns) or glyphs (no text).
  std::shared_ptr<const SpriteAtlas> sprites;
  std::shared_ptr<const GlyphSource> glyphs;
  // Data tiles and the style zoom are this many levels above display tiles.
  std::int64_t tileOffset = -1;
  // The oldest bytes a disk byte cache would still serve.
  std::chrono::seconds maxAge{std::chrono::hours(24 * 14)};
  // Cost budget of each store's memory cache, in bytes.
  std::int64_t memoryBudget = 12 << 20;
  std::chrono::milliseconds tileFadeDuration{150};
  std::chrono::milliseconds labelFadeDuration{150};
  // The result cache's byte budget; kAutomaticBudget for the automatic one,
  // below 1 (other than that) for no result cache.
  std::int64_t rasterCacheBytes = kAutomaticBudget;
  LabelMode labelMode = LabelMode::screen;
  ExtrusionMode extrusionMode = ExtrusionMode::flat;
  // Enters the result signature and nothing else: layers that differ in it
  // never share finished tiles.
  bool signatureFlag = false;
  // A digest of the style document: a style edited in place on its server
  // keeps its name, version and date (the theme id) but not its digest, so
  // tiles drawn from the old document are not restored for the new one.
  // Empty when unknown.
  std::string styleDigest;
  // Background failures (revalidations); null drops them.
  PipelineLogger logger;
};

}  // namespace tilevane
