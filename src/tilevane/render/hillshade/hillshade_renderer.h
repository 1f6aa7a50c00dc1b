#pragma once
// Hillshade layers: which neighbouring DEM tiles a display tile needs, the
// DEM widened by a border from its neighbours, the inputs of the two
// hillshade programs and where each shaded DEM tile lands in the display
// tile. paint() draws a layer's relief into the display tile's canvas as
// images made at the canvas's device resolution, one per DEM tile.
//
//   // when the tile stores are built and the style has DEM sources:
//   HillshadePrograms::load();
//   // per display tile, which neighbours to fetch:
//   for (auto [dx, dy] : HillshadeRenderer::neighboursNeeded(display, demKey)) {
//     if (auto key = HillshadeRenderer::neighbourKey(demKey, dx, dy)) fetch(*key);
//   }
//   // in the layer loop of the tile rasterizer:
//   drew |= HillshadeRenderer::paint(canvas, layer, data, context, pixelScale);
//
// Nothing here fails: a missing encoding, DEM tile or program, a DEM that is
// not square, or an exaggeration of 0 draws nothing; missing neighbours (or
// neighbours of another size) repeat the tile's own edge pixels. UI thread.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QRectF>

#include "tilevane/core/tile_key.h"
#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/hillshade/hillshade_programs.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class HillshadeRenderer {
 public:
  // (dx, dy): a neighbour's column and row offset.
  using Offset = std::pair<int, int>;
  // The neighbour image at an offset, nullptr when there is none.
  using NeighbourLookup = std::function<const QImage*(int dx, int dy)>;

  // The layer's properties evaluated once per paint; every light list holds
  // `lightCount` entries (a short list in the style repeats its last entry).
  struct ShadeParameters {
    int method = 0;  // HillshadePrograms::Method
    double exaggeration = 0.5;
    bool nearest = false;
    int lightCount = 1;
    std::vector<double> directions;  // radians, plus π
    std::vector<double> altitudes;   // radians, 0..π/2
    Color accent;
    std::vector<Color> shadows;
    std::vector<Color> highlights;
  };

  // Where one DEM tile is shaded into a display tile: the drawn rectangle
  // (display-tile units), and the map from a drawing position p inside it to
  // the DEM position (p − rect origin) · scale + offset, 0..1 across the DEM.
  struct Placement {
    QRectF rect;
    QPointF offset;
    double scale = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  // The neighbour of `key` at the same zoom; the column wraps around the
  // world, rows beyond the top or bottom have none.
  static std::optional<TileKey> neighbourKey(const TileKey& key, int dx, int dy);

  // The offsets of the neighbour DEM tiles whose edges the display tile
  // touches: all eight when the DEM is as deep or deeper, only those beside
  // the edges it lies on when it is shallower.
  static std::vector<Offset> neighboursNeeded(const TileKey& display, const TileKey& dem);

  // Draws the layer's relief over the display tile; true when at least one
  // DEM tile was shaded. `pixelScale` is the canvas's device pixels per
  // display-tile unit: the relief is computed for each device pixel.
  static bool paint(Canvas& canvas, HillshadeThemeLayer& layer, const DisplayTileData& data,
                    const EvalContext& context, double pixelScale);

  static ShadeParameters shadeParameters(HillshadeThemeLayer& layer, const EvalContext& context, double exaggeration);

  // The DEM (n × n) with a 2-pixel border ((n + 4)², straight ARGB32): the
  // border comes from the neighbours `lookup` gives when they are n × n,
  // else from the tile's own edge pixels. Empty for a DEM that is not
  // square or smaller than 2 pixels.
  static QImage bordered(const QImage& dem, const NeighbourLookup& lookup);

  static HillshadePrograms::PrepareInputs prepareInputs(const DemEncoding& encoding, int demSide,
                                                        std::int64_t demZoom);

  static Placement placement(const TileKey& dem, const TileKey& display);

  static HillshadePrograms::ShadeInputs shadeInputs(const ShadeParameters& parameters, const Placement& placement,
                                                    const TileKey& dem, int slopeSide);
};

}  // namespace tilevane
