#pragma once
// Symbol layout: one display tile's prepared vector data to label
// candidates. For every symbol layer that draws at the tile's zoom it walks
// the features of the layer's source layer, evaluates the label text and
// icon, and makes one candidate per anchor (points, midpoints, centroids or
// anchors spaced along lines). Stateless; never fails on ordinary input: a
// missing source or source layer skips the layer, and degenerate geometry
// gives fewer candidates.
//
//   auto symbols = SymbolLayouter::layout(tileData, false, theme, styleZoom);
#include <vector>

#include "tilevane/label/symbol_instance.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

class SymbolLayouter {
 public:
  // Candidates by layer in style order, then feature, then anchor.
  // `tileLabels`: the tile-bound label mode (the map layer passes false).
  static std::vector<SymbolInstance> layout(const DisplayTileData& tileData, bool tileLabels, const Theme& theme,
                                            double zoom);
  // Whether some symbol layer of the theme covers the zoom.
  static bool anySymbolLayerCovers(const Theme& theme, bool tileLabels, double zoom);
  // Tile-bound: minzoom <= zoom < maxzoom. Screen labels: minzoom < zoom + 1
  // and zoom < maxzoom (placement uses zooms up to one level above the
  // tile's). False for NaN.
  static bool covers(const ThemeLayer& layer, bool tileLabels, double zoom);
};

}  // namespace tilevane::labels
