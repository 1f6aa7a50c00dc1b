#pragma once
// Internal: the drawing state of one fill-extrusion layer in the perspective
// painter: the layouts of every tile it knows, all their faces sorted once by
// height, the faces that passed the last cull, and the vertex batches of the
// current frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/extrusion/extrusion_layouter.h"

namespace tilevane {

// A layout to draw and, when only part of its tile is drawn, a side × side
// grid of the cells other tiles draw (1) over its tile.
struct ExtrusionTileRecord {
  ExtrusionLayoutPtr layout;
  int side = 1;
  std::shared_ptr<const std::vector<std::uint8_t>> skip;
};

class ExtrusionLayerOrder {
 public:
  // The order of the records' layouts (record order); only `layout` is read.
  static std::unique_ptr<ExtrusionLayerOrder> sorted(std::shared_ptr<FillThemeLayer> layer,
                                                     const std::vector<ExtrusionTileRecord>& records);

  // The height bucket of a face: decimetres, nearest, within 0..65535.
  static std::uint16_t bucketOf(const ExtrusionLayout& layout, std::size_t face);

  // Recomputes the visible faces unless the view (centre in world pixels at
  // `zoom`, half extents in the map's orientation) is still inside the last
  // cull area and the zoom grew by less than 0.5; true when it culled.
  bool cull(QPointF origin, double zoom, double halfWidth, double halfHeight);

  void add(VerticesPtr batch) {
    if (batch) vertices.push_back(std::move(batch));
  }
  // Draws the frame's batches, through one layer at `opacity` when below 1.
  void redraw(Canvas& canvas) const;

  std::shared_ptr<FillThemeLayer> layer;
  std::vector<ExtrusionLayoutPtr> layouts;
  // Per entry, in draw order (ascending height): its layout and face.
  std::vector<std::int32_t> entryLayout;
  std::vector<std::int32_t> entryFace;
  // Per layout: placement (view pixels of the tile's top-left corner, view
  // pixels per tile unit), shading table, activity, draw mask, last active.
  std::vector<double> originX, originY, scale;
  std::vector<const std::vector<std::uint32_t>*> tables;
  std::unordered_map<const ExtrusionLayout*, std::size_t> indexOf;
  std::vector<std::uint8_t> active;
  std::vector<std::optional<std::vector<std::uint8_t>>> masks;
  std::vector<double> lastActive;
  // Entry numbers that passed the last cull, in draw order.
  std::vector<std::int32_t> visible;
  std::size_t visibleCount = 0;
  struct Area {
    double left, top, right, bottom, zoom;
  };
  std::optional<Area> cullArea;
  std::vector<VerticesPtr> vertices;
  double opacity = 1;

  static const std::vector<std::uint32_t>& noTable();
};

}  // namespace tilevane
