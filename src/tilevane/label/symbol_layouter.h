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
//
// A large tile can be laid out a step at a time (layoutSome): the steps in
// a row give the candidates one layout gives.
#include <cstddef>
#include <functional>
#include <vector>

#include "tilevane/label/symbol_instance.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

// A layout in steps: the candidates so far and where the next step starts.
struct SymbolLayoutSteps {
  std::vector<SymbolInstance> symbols;
  std::size_t layer = 0;    // in the theme's layers
  std::size_t feature = 0;  // in that layer's features
};

class SymbolLayouter {
 public:
  // Candidates by layer in style order, then feature, then anchor.
  // `tileLabels`: the tile-bound label mode (the map layer passes false).
  static std::vector<SymbolInstance> layout(const DisplayTileData& tileData, bool tileLabels, const Theme& theme,
                                            double zoom);
  // Lays out from where `steps` stands until the tile is complete (true) or
  // `stop` says so (false; asked before each feature once one has been laid
  // out in this call, so that every step moves on). An empty `stop` never
  // stops. The tile data and theme must be the same from step to step.
  static bool layoutSome(const DisplayTileData& tileData, bool tileLabels, const Theme& theme, double zoom,
                         SymbolLayoutSteps& steps, const std::function<bool()>& stop);
  // Whether some symbol layer of the theme covers the zoom.
  static bool anySymbolLayerCovers(const Theme& theme, bool tileLabels, double zoom);
  // Tile-bound: minzoom <= zoom < maxzoom. Screen labels: minzoom < zoom + 1
  // and zoom < maxzoom (placement uses zooms up to one level above the
  // tile's). False for NaN.
  static bool covers(const ThemeLayer& layer, bool tileLabels, double zoom);
};

}  // namespace tilevane::labels
