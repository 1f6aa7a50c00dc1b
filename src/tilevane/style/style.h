#pragma once
// One read style: the theme, the tile sources, the sprites, the glyphs, the
// name and the attributions. A Style owns its providers, its sheet image and
// its glyph source; whoever builds a new Style from the parts of another
// takes over the parts it copies and disposes the ones it leaves behind.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tilevane/style/attribution.h"
#include "tilevane/style/sprite_atlas.h"
#include "tilevane/text/glyph_source.h"
#include "tilevane/style/theme.h"
#include "tilevane/style/tile_sources.h"

namespace tilevane {

struct Style {
  using RasterSources = std::vector<std::pair<std::string, RasterTileSource>>;

  std::shared_ptr<const Theme> theme;
  TileProviders providers;
  RasterSources rasterSources;  // document order
  std::optional<SpriteAtlas> sprites;
  std::shared_ptr<GlyphSource> glyphs;
  std::string name;
  // No two with the same plain text, in order of first appearance.
  std::vector<StyleAttribution> attributions;

  const RasterTileSource* rasterSource(const std::string& sourceId) const;

  // Disposes the vector providers, then the raster sources' providers, drops
  // the sheet image and disposes the glyph source.
  void dispose();
};

}  // namespace tilevane
