#pragma once
// Stand-ins for the viewport-wide overlay painters of the drawing subsystem
// until they land in the map layer: the heatmap painter and the perspective
// extrusion painter draw nothing, and extrusion layout finds nothing to lay
// out (its layer choice is the real one). The layer calls them where it will
// call the real ones, with the offers built as those expect.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QSizeF>

#include "tilevane/core/tile_key.h"
#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/render/tile/tile_extras.h"
#include "tilevane/style/theme.h"

namespace tilevane {

// One display tile's heatmap input for a pass, with the cells that other
// tiles already draw (side × side, null for none).
struct HeatmapOffer {
  HeatmapList heatmap;
  TileKey key;
  int side = 1;
  std::shared_ptr<const std::vector<std::uint8_t>> skip;
};

// What a viewport-wide painter needs of the frame.
struct OverlayFrame {
  QSizeF size;
  double cameraZoom = 0;
  double devicePixelRatio = 1;
  double rotation = 0;  // radians
  double styleZoom = 0;
  double latitude = 0;  // of the view centre
  QPointF origin;       // the camera centre in world pixels at the camera zoom
};

namespace standin {

class HeatmapPainter {
 public:
  using Offers = std::function<std::vector<HeatmapOffer>()>;
  explicit HeatmapPainter(std::function<void()> repaint) : repaint_(std::move(repaint)) {}
  // Draws every visible heatmap layer (nothing here).
  void paint(Canvas& canvas, std::uint64_t version, const Theme& theme, const Offers& offers,
             const OverlayFrame& frame);
  void reset() {}
  void dispose() {}

 private:
  std::function<void()> repaint_;
};

using ExtrusionLayers = std::vector<std::shared_ptr<const FillThemeLayer>>;

class ExtrusionLayouter {
 public:
  // The fill-extrusion layers without a pattern, in theme order.
  static ExtrusionLayers layersOf(const Theme& theme);
  // The tile's layouts (none here: an empty list).
  static ExtrusionList layout(const DisplayTileData& data, const ExtrusionLayers& layers, double styleZoom);
};

class ExtrusionPainter {
 public:
  void paint(Canvas&, std::uint64_t, const ExtrusionLayers&, const StyleLight*, const OverlayFrame&) {}
  void reset() {}
};

}  // namespace standin
}  // namespace tilevane
