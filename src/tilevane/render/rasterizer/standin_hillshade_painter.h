#pragma once
// Stand-in for the hillshade painter until elevation tiles are decoded and
// shaded: hillshade layers draw nothing and report so.
#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane {

inline bool standinPaintHillshade(Canvas&, HillshadeThemeLayer&, const DisplayTileData&, const EvalContext&) {
  return false;
}

}  // namespace tilevane
